// SPDX-License-Identifier: MIT
#include "launcher/frm_ver.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/application_look.h"
#include "controls/form_setup.h"
#include "controls/link_label.h"
#include "frame/localised_text.h"
#include "launcher/system_description.h"
#include "launcher/version_info.h"

namespace glyphveil {
namespace {

// Text number of the dialog's title, looked up through LoadText in the current interface language.
constexpr int kTitle = 100;
constexpr int kOk = 80;
constexpr int kDesignWidthTwips = 4875;
constexpr int kIconTwips = 480;

QFrame* Line(QWidget* form, int index, QFrame::Shadow shadow) {
    auto* line = Named(new QFrame(form), ArrayName(QStringLiteral("Lin"), index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}

// Builds one link label in the form's font at 9 points, showing text and leading to target when
// followed.
LinkLabel* Link(QWidget* form, const QString& name, const QString& text, const QString& target) {
    auto* link = Named(new LinkLabel(form), name);
    QFont font = form->font();
    font.setPointSize(9);
    link->SetFont(font);
    link->SetBackStyle(0);
    link->SetText(text);
    link->SetLinks(target);
    return link;
}

}  // namespace

Frmver::Frmver(QWidget* owner) : Frmver(Setup{}, owner) {}

// Setup only chooses where the system description comes from; every other part of the dialog is
// the same for both constructors.
Frmver::Frmver(Setup setup, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Frmver"));
    setModal(true);
    setWindowTitle(LoadText(kTitle));

    auto* image = Named(new QLabel(this), QStringLiteral("Image"));
    const int iconSize = TwipsToPixels(kIconTwips, this);
    image->setPixmap(ApplicationIcon().pixmap(iconSize, iconSize));
    image->setFixedSize(iconSize, iconSize);

    auto* name = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 0));
    // The name and the version line share one label, split by the line break, so the version reads
    // "Version major.minor.revision" under the name.
    name->setText(QStringLiteral("Glyphveil\r\n") + VersionLine(BuildVersion()));
    auto* tagline = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 1));
    tagline->setText(LoadText(903));
    auto* os = Named(new QLabel(this), QStringLiteral("LblOS"));
    os->setWordWrap(true);
    // With a SystemInfo given, that record is described; with none, DescribeSystem() reads the
    // running system.
    os->setText(setup.system ? DescribeSystem(*setup.system) : DescribeSystem());
    // Mouse selection lets the system line be copied out of the dialog.
    os->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QString home = QString::fromLatin1(kHomePage);
    const QString mail = QString::fromLatin1(kMailAddress);
    QString mailTarget = QStringLiteral("mailto:") + mail;
    mailTarget.replace(u'@', QStringLiteral("%40"));
    auto* homeLink =
        Link(this, QStringLiteral("LinkLabel1"), QStringLiteral("HomePage : ") + home, home);
    auto* mailLink =
        Link(this, QStringLiteral("LinkLabel2"), QStringLiteral("E-Mail : ") + mail, mailTarget);

    auto* ok = Named(new QPushButton(LoadText(kOk), this), QStringLiteral("Cmd"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(image, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(name);
    names->addWidget(tagline);
    head->addLayout(names, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* form = new QVBoxLayout(this);
    form->addLayout(head);
    form->addWidget(os);
    form->addWidget(homeLink);
    form->addWidget(mailLink);
    // Sunken rule above the plain one, mirroring the launcher's separator of the same two shadows.
    form->addWidget(Line(this, 1, QFrame::Sunken));
    form->addWidget(Line(this, 0, QFrame::Plain));
    form->setSpacing(TwipsToPixels(60, this));
    form->addLayout(buttons);
    // The layout fixes the dialog at its size hint, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(TwipsToPixels(kDesignWidthTwips, this));
    // The interface font goes on after every child exists, so it reaches them all.
    ApplyInterfaceFont(this);
    // Enter closes (the links take it only once tabbed to); Esc closes
    // through QDialog::reject, like the button.
    ok->setFocus();
}

// The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
void ShowVersionDialog(QWidget* owner) {
    Frmver dialog(owner);
    dialog.exec();
}

}  // namespace glyphveil
