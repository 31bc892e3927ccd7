// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The help document beside the executable (programFolder ends in '/').
QString HelpFilePath(const QString& programFolder);

// A file name as a launch command line: in double quotes when it holds a
// space or a comma, else unchanged (a quoted name with a space is quoted again).
QString QuoteFileNameForLaunch(const QString& fileName);

}  // namespace glyphveil
