// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The help document's name.
inline constexpr auto kHelpFileName = "Tessaron.html";

// The help document for a program in programFolder (ending in '/'): the one
// beside the executable (a build folder, a portable copy) when it exists,
// else the one in the installed data folder (<prefix>/share/glyphveil/ for a
// program in <prefix>/bin/) when that exists, else the path beside the
// executable, which FindFile then reports missing.
QString HelpFilePath(const QString& programFolder);

}  // namespace glyphveil
