// SPDX-License-Identifier: MIT
#include "about/frm_tutrial.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/form_setup.h"
#include "frame/localised_text.h"

namespace glyphveil {
namespace {

// The dialog's starting size and the OK button's least width, in twips; TwipsSize and
// TwipsToPixels turn them into pixels for this widget.
constexpr int kWidthTwips = 6495;
constexpr int kHeightTwips = 3705;
constexpr int kButtonWidthTwips = 1215;

// Text ids handed to LoadText: the caption (also used as the heading), the explanation and the OK
// button's label.
constexpr int kTitle = 904;
constexpr int kText = 905;
constexpr int kOk = 80;

// One line of a sunken separator.
QFrame* Line(const QString& name, QPalette::ColorRole role, QWidget* parent) {
    // Without autoFillBackground the frame paints no background, and the Window colour set below
    // would never show.
    auto* line = Named(new QFrame(parent), name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The colour of the given role becomes the fill colour, so a Dark line above a Light one draws
    // the groove.
    palette.setColor(QPalette::Window, palette.color(role));
    line->setPalette(palette);
    return line;
}

}  // namespace

// Loaded afresh on every call; nothing is cached.
QString TutorialText() { return LoadText(kText); }

// CustomizeWindowHint turns off the default decorations, so only the title bar and the close
// button are shown.
FrmTutrial::FrmTutrial(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmTutrial"));
    const QString title = LoadText(kTitle);
    setWindowTitle(title);

    auto* heading = Named(new QLabel(title, this), QStringLiteral("lbl"));
    QFont larger = heading->font();
    larger.setBold(true);
    // The heading is half again as large as the dialog's font, for example 10 pt becomes 15 pt.
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    heading->setFont(larger);

    auto* text = Named(new QPlainTextEdit(this), QStringLiteral("Txt"));
    text->setReadOnly(true);
    // Read-only, but mouse and keyboard selection stay on so the text can still be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setPlainText(TutorialText());

    auto* ok = Named(new QPushButton(LoadText(kOk), this), ArrayName(QStringLiteral("Cmd"), 0));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    ok->setMinimumWidth(TwipsToPixels(kButtonWidthTwips, this));
    // Esc closes the dialog as OK does: there is nothing to cancel.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QVBoxLayout(this);
    form->addWidget(heading);
    // Stretch 1 gives the text all the extra height when the dialog is resized.
    form->addWidget(text, 1);
    auto* separator = new QVBoxLayout;
    // No spacing, so the two one-pixel lines touch and form a two-pixel groove.
    separator->setSpacing(0);
    separator->addWidget(Line(ArrayName(QStringLiteral("Lin"), 0), QPalette::Dark, this));
    separator->addWidget(Line(ArrayName(QStringLiteral("Lin"), 1), QPalette::Light, this));
    form->addLayout(separator);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    form->addLayout(buttons);

    // This runs after every child exists, so all of them get the interface font.
    ApplyInterfaceFont(this);
    resize(TwipsSize(kWidthTwips, kHeightTwips, this));
    ok->setFocus();
}

void ShowAboutDialog(QWidget* owner) {
    // Guarded: an owner torn down during exec() takes the dialog along.
    const QPointer<FrmTutrial> dialog = new FrmTutrial(owner);
    dialog->exec();
    // The QPointer is null if the owner already deleted the dialog, and deleting a null pointer
    // does nothing.
    delete dialog.data();
}

}  // namespace glyphveil
