// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// Replaces every occurrence of String1 in OrgText by String2, left to right,
// without overlap, exact comparison; the replacement is never searched again.
class cReplaceText {
public:
    std::u16string ReplaceText(std::u16string_view OrgText, std::u16string_view String1,
                               std::u16string_view String2) const;
    QString ReplaceText(const QString& OrgText, const QString& String1,
                        const QString& String2) const;
};

// text with each CR LF written as lineEnd instead. The script blocks a
// conversion writes break their lines with CR LF; a page whose lines end in
// LF or a lone CR gets its own line end in them, so it keeps one kind.
void UseLineEnd(std::u16string& text, std::u16string_view lineEnd);

}  // namespace glyphveil
