// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWidget;

namespace glyphveil {

// The quick tag: asks for the address in the input box (text 251, titled
// Glyphveil) and returns its tag with the address as link text, or "" when
// the answer is empty or the user cancelled.
QString AskSimpleMailTag(QWidget* owner);

// The detailed tag: FrmMailAddr, modal over owner and made anew each time;
// its MailTag ("" when cancelled or closed).
QString AskDetailedMailTag(QWidget* owner);

}  // namespace glyphveil
