// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace glyphveil {

// Opens the mail-send tag wizard. Modal: over owner, returning when it has
// closed. Modeless: on its own (pass a null owner when the caller closes
// itself next, as the launcher does), deleted once closed.
void OpenTagWizard(QWidget* owner, bool modal);

}  // namespace glyphveil
