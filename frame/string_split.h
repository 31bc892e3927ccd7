// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// Text before the first CR LF; rest gets the text after it (empty without one).
QString SplitLine(const QString& text, QString& rest);
std::u16string_view SplitLine(std::u16string_view text, std::u16string_view& rest);
// First argument of a command-line text; rest gets what follows.
QString SplitArgument(const QString& text, QString& rest);
// Removes one double quote at the start and one at the end, where present.
QString StripQuotes(const QString& s);

}  // namespace glyphveil
