// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

class FontDatabase;
class cIniControl;

// The interface font every window applies when it opens, or "" to keep the
// fonts the windows are built with. Chosen on the first call and kept for the process (an
// empty answer is not kept, so the next call tries again).
QString GetSystemFontName();

// Drops the kept choice; the next GetSystemFontName() chooses again.
void ForgetSystemFontName();

// The choice itself: "UseFontName" (Setting.Main) unless "ForcedUseSystemFont"
// is true; otherwise the desktop's general font when it can show Japanese,
// else an installed Japanese font (well-known ones first). Forced, the
// desktop's general font whatever it is.
QString ChooseInterfaceFont(const cIniControl& settings, FontDatabase& fonts);

}  // namespace glyphveil
