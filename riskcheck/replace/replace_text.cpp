// SPDX-License-Identifier: MIT
#include "riskcheck/replace/replace_text.h"

#include "frame/u16_text.h"
#include "riskcheck/replace/occurrence_finder.h"

namespace glyphveil {

std::u16string cReplaceText::ReplaceText(std::u16string_view OrgText, std::u16string_view String1,
                                         std::u16string_view String2) const {
    std::u16string result;
    result.reserve(OrgText.size());
    std::size_t copied = 0;
    // ForEach reports ascending, non-overlapping positions, so pos is never before copied, the end
    // of the previous occurrence.
    OccurrenceFinder(String1).ForEach(OrgText, [&](std::size_t pos) {
        result.append(OrgText.substr(copied, pos - copied));
        result.append(String2);
        copied = pos + String1.size();
    });
    // This appends the tail after the last occurrence; it is the whole text when there is no match
    // or String1 is empty.
    result.append(OrgText.substr(copied));
    return result;
}

QString cReplaceText::ReplaceText(const QString& OrgText, const QString& String1,
                                  const QString& String2) const {
    return FromU16(ReplaceText(U16View(OrgText), U16View(String1), U16View(String2)));
}

void UseLineEnd(std::u16string& text, std::u16string_view lineEnd) {
    // Text already in CR LF, or holding no CR LF, is left unchanged.
    if (lineEnd == u"\r\n" || text.find(u"\r\n") == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
         at = text.find(u"\r\n", from)) {
        out.append(text, from, at - from);
        out.append(lineEnd);
        // This skips both units of CR LF; "a\r\nb" with "\n" becomes "a\nb".
        from = at + 2;
    }
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
}

}  // namespace glyphveil
