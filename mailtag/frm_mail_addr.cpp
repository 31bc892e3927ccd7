// SPDX-License-Identifier: MIT
#include "mailtag/frm_mail_addr.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/form_setup.h"
#include "frame/localised_text.h"
#include "mailtag/mail_tag.h"

namespace glyphveil {
namespace {

constexpr int kDesignWidthTwips = 4800;
constexpr int kButtonWidthTwips = 1215;
// Room beside the title for the window manager's icon and buttons, in lines.
constexpr int kTitleBarExtraLines = 6;

QLabel* CaptionFor(QWidget* field, int index, const QString& text, QWidget* form) {
    auto* label = Named(new QLabel(text, form), ArrayName(QStringLiteral("Lbl"), index));
    label->setBuddy(field);
    return label;
}

}  // namespace

FrmMailAddr::FrmMailAddr(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmMailAddr"));
    setWindowTitle(LoadText(930));
    setModal(true);

    txtSendAddr_ = Named(new QLineEdit(this), QStringLiteral("txtSendAddr"));
    txtShowText_ = Named(new QLineEdit(this), QStringLiteral("txtShowText"));
    chkShowAddress_ =
        Named(new QCheckBox(LoadText(931), this), ArrayName(QStringLiteral("Chk"), 0));
    txtStyle_ = Named(new QLineEdit(this), QStringLiteral("txtStyle"));
    cmdContinue_ = Named(new QPushButton(LoadText(932), this), ArrayName(QStringLiteral("Cmd"), 0));
    auto* cmdCancel =
        Named(new QPushButton(LoadText(81), this), ArrayName(QStringLiteral("Cmd"), 1));
    cmdContinue_->setDefault(true);
    cmdContinue_->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);
    cmdContinue_->setMinimumWidth(TwipsToPixels(kButtonWidthTwips, this));
    cmdCancel->setMinimumWidth(TwipsToPixels(kButtonWidthTwips, this));

    auto* form = new QVBoxLayout(this);
    form->addWidget(CaptionFor(txtSendAddr_, 0, LoadText(933), this));
    form->addWidget(txtSendAddr_);
    form->addWidget(CaptionFor(txtShowText_, 1, LoadText(934), this));
    form->addWidget(txtShowText_);
    form->addWidget(chkShowAddress_);
    form->addWidget(CaptionFor(txtStyle_, 2, LoadText(935), this));
    form->addWidget(txtStyle_);
    form->addSpacing(TwipsToPixels(120, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue_);
    buttons->addWidget(cmdCancel);
    form->addLayout(buttons);

    connect(txtSendAddr_, &QLineEdit::textChanged, this, &FrmMailAddr::UpdateContinue);
    connect(txtShowText_, &QLineEdit::textChanged, this, &FrmMailAddr::UpdateContinue);
    connect(chkShowAddress_, &QCheckBox::toggled, this, &FrmMailAddr::OnShowAddressClicked);
    connect(cmdContinue_, &QPushButton::clicked, this, &FrmMailAddr::OnContinue);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmMailAddr::OnCancel);

    ApplyInterfaceFont(this);
    UpdateContinue();
    FitSize();
}

void FrmMailAddr::FitSize() {
    // A fixed size (nothing in it stretches), at its laid-out width or what
    // this desktop's fonts need for the fields' captions and for the title with the title
    // bar's buttons beside it, whichever is widest. (A fixed-size layout
    // constraint would shrink it to the captions and cut the title.)
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int titleWidth =
        metrics.horizontalAdvance(windowTitle()) + kTitleBarExtraLines * metrics.height();
    const QSize needed = layout()->sizeHint();
    const int width =
        std::max({TwipsToPixels(kDesignWidthTwips, this), needed.width(), titleWidth});
    setFixedSize(width,
                 layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : needed.height());
}

void FrmMailAddr::UpdateContinue() {
    cmdContinue_->setEnabled(!txtSendAddr_->text().isEmpty() &&
                             (chkShowAddress_->isChecked() || !txtShowText_->text().isEmpty()));
}

void FrmMailAddr::OnShowAddressClicked() {
    // The link text box keeps what it holds: clearing the tick brings it back.
    txtShowText_->setEnabled(!chkShowAddress_->isChecked());
    UpdateContinue();
}

void FrmMailAddr::OnContinue() {
    const QString address = txtSendAddr_->text();
    const QString linkText = chkShowAddress_->isChecked() ? address : txtShowText_->text();
    mailTag_ = MakeMailTag(address, linkText, txtStyle_->text());
    accept();
}

void FrmMailAddr::OnCancel() {
    mailTag_.clear();
    reject();
}

}  // namespace glyphveil
