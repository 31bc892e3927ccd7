// SPDX-License-Identifier: MIT
#include "riskcheck/replace_text.h"

#include "frame/u16_text.h"
#include "riskcheck/occurrence_finder.h"

namespace glyphveil {

std::u16string cReplaceText::ReplaceText(std::u16string_view OrgText, std::u16string_view String1,
                                         std::u16string_view String2) const {
    std::u16string result;
    result.reserve(OrgText.size());
    std::size_t copied = 0;
    // Positions come in ascending order without overlap, so the copy before each replacement never
    // goes back.
    OccurrenceFinder(String1).ForEach(OrgText, [&](std::size_t pos) {
        result.append(OrgText.substr(copied, pos - copied));
        result.append(String2);
        copied = pos + String1.size();
    });
    // This appends the rest after the last occurrence, or the whole text when nothing matched.
    result.append(OrgText.substr(copied));
    return result;
}

QString cReplaceText::ReplaceText(const QString& OrgText, const QString& String1,
                                  const QString& String2) const {
    // Converts through views and builds the QString from the result.
    return QString::fromStdU16String(
        ReplaceText(U16View(OrgText), U16View(String1), U16View(String2)));
}

}  // namespace glyphveil
