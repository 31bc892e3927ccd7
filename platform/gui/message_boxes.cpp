// SPDX-License-Identifier: MIT
#include "platform/gui/message_boxes.h"

namespace glyphveil {
namespace {

// An empty title, whether left out or passed as "", becomes kApplicationTitle; any other title is
// kept exactly as given.
QString TitleOrDefault(const QString& title) {
    return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}

}  // namespace

// The title is filled in before the call reaches DoShow, so the implementation gets the title the
// box will actually show.
MsgAnswer MessageBoxes::Show(QWidget* owner, const QString& text, MsgIcon icon, MsgButtons buttons,
                             const QString& title) {
    return DoShow(owner, text, icon, buttons, TitleOrDefault(title));
}

QString MessageBoxes::InputBox(QWidget* owner, const QString& prompt, const QString& title,
                               const QString& defaultText) {
    return DoInputBox(owner, prompt, TitleOrDefault(title), defaultText);
}

}  // namespace glyphveil
