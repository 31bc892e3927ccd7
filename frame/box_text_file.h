// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// Reads a text file the user picked (or dropped) to show in a text box. It is
// decoded as ReadTextFile does, with two differences that a person opening a
// file expects: a lone LF ends a line too (the norm for files made on Linux),
// so empty lines at the start and the break after the last line go whatever
// the file's line ends; a UTF-16 file loses its mark (U+FEFF), which no one
// typed; and only a regular file is read. A named pipe, a
// device or a folder is refused before any read, because reading one would
// block the window or never end. Returns false with a readable *error
// ("<file>: <reason>").
bool ReadTextFileForBox(const QString& fileName, QString& text, QString* error);

// The line-end half on bytes: every LF not preceded by CR becomes CR LF. Safe
// for UTF-8 and code page 932, whose multi-byte characters never hold 0x0A.
std::string LoneLineFeedsToCrLf(std::string_view bytes);

}  // namespace glyphveil
