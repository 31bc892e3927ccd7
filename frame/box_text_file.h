// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// Reads a text file the user picked (or dropped) to show in a text box,
// through the page reader, so a page is decoded as a browser decodes it (its
// mark, else its own <meta charset> or XML declaration, else its bytes), and
// a byte that is no part of a character shows as U+FFFD, as a browser shows
// it. Two differences from the page a person opening a file expects: a lone
// LF ends a line too (the norm for files made on Linux), so the box holds
// CR LF line ends whatever the file's; and a mark (U+FEFF) is dropped, which
// no one typed. Only a regular file is read: a named pipe, a device or a
// folder is refused before any read, because reading one would block the
// window or never end. Returns false with a readable *error ("<file>: <reason>").
bool ReadTextFileForBox(const QString& fileName, QString& text, QString* error);

// The line-end half on bytes: every LF not preceded by CR becomes CR LF. Safe
// for UTF-8 and code page 932, whose multi-byte characters never hold 0x0A.
std::string LoneLineFeedsToCrLf(std::string_view bytes);

}  // namespace glyphveil
