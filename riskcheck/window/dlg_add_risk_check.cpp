// SPDX-License-Identifier: MIT
#include "riskcheck/window/dlg_add_risk_check.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/form_setup.h"
#include "frame/localised_text.h"

namespace glyphveil {

// OK starts disabled and is enabled only while the box holds text, so accepting never gives an
// empty answer, and an empty answer can stand for a cancel.
DlgAddRiskCheck::DlgAddRiskCheck(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("DlgAddRiskCheck"));
    setWindowTitle(LoadText(1086));
    setModal(true);

    // Kept in label_ so SetCorrecting can change the prompt after construction.
    auto* label = label_ =
        Named(new QLabel(LoadText(1087), this), ArrayName(QStringLiteral("Lbl"), 0));
    txtAddData_ = Named(new QLineEdit(this), QStringLiteral("txtAddData"));
    label->setBuddy(txtAddData_);
    ok_ = Named(new QPushButton(LoadText(80), this), ArrayName(QStringLiteral("Cmd"), 0));
    auto* cancel = Named(new QPushButton(LoadText(81), this), ArrayName(QStringLiteral("Cmd"), 1));
    ok_->setDefault(true);
    // Without this, Cancel would become the default button while it has focus and take Enter from
    // OK.
    cancel->setAutoDefault(false);
    ok_->setMinimumWidth(TwipsToPixels(1215, this));
    cancel->setMinimumWidth(TwipsToPixels(1215, this));

    auto* form = new QVBoxLayout(this);
    form->addWidget(label);
    form->addWidget(txtAddData_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    form->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    form->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(TwipsToPixels(5400, this));

    connect(txtAddData_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgAddRiskCheck::reject);
    // The box starts empty and no textChanged has fired yet; a later SetAddDataStr with text
    // enables OK through the connection above.
    ok_->setEnabled(false);
    ApplyInterfaceFont(this);
}

QString DlgAddRiskCheck::AddDataStr() const { return txtAddData_->text(); }

void DlgAddRiskCheck::SetAddDataStr(const QString& text) { txtAddData_->setText(text); }

void DlgAddRiskCheck::SetCorrecting(bool correcting) {
    label_->setText(LoadText(correcting ? 741 : 1087));
}

void DlgAddRiskCheck::reject() {
    txtAddData_->clear();
    QDialog::reject();
}

// The label switches to the correcting prompt only when current is non-empty. The result of exec
// is ignored, because reject clears the box and the returned text alone tells an accept from a
// cancel.
QString AskRiskCheckItem(QWidget* owner, const QString& current) {
    DlgAddRiskCheck dialog(owner);
    if (!current.isEmpty()) {
        dialog.SetCorrecting(true);
        dialog.SetAddDataStr(current);
    }
    dialog.exec();
    return dialog.AddDataStr();
}

}  // namespace glyphveil
