// SPDX-License-Identifier: MIT
#include <QInputDialog>
#include <QMessageBox>

#include "platform/gui/message_boxes.h"

namespace glyphveil {
namespace {

// Warning and Question map to their Qt icons; Information, and any value outside the enum, falls
// through to QMessageBox::Information.
QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

MsgAnswer QtMessageBoxes::DoShow(QWidget* owner, const QString& text, MsgIcon icon,
                                 MsgButtons buttons, const QString& title) {
    // Built with no buttons, so each branch below sets exactly the ones it needs.
    QMessageBox box(QtIcon(icon), title, text, QMessageBox::NoButton, owner);
    if (buttons == MsgButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // An OK box answers Ok however it was closed, since the result of exec is not looked at.
        return MsgAnswer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window counts as No: anything but a click on Yes answers No.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MsgAnswer::Yes : MsgAnswer::No;
}

QString QtMessageBoxes::DoInputBox(QWidget* owner, const QString& prompt, const QString& title,
                                   const QString& defaultText) {
    QInputDialog dialog(owner);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Cancel and an accepted empty entry both give an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace glyphveil
