// SPDX-License-Identifier: MIT
#include "riskcheck/replace_text.h"

#include "riskcheck/occurrence_finder.h"

namespace glyphveil {

std::u16string cReplaceText::ReplaceText(std::u16string_view OrgText, std::u16string_view String1,
                                         std::u16string_view String2) const {
    std::u16string result;
    result.reserve(OrgText.size());
    std::size_t copied = 0;
    OccurrenceFinder(String1).ForEach(OrgText, [&](std::size_t pos) {
        result.append(OrgText.substr(copied, pos - copied));
        result.append(String2);
        copied = pos + String1.size();
    });
    result.append(OrgText.substr(copied));
    return result;
}

QString cReplaceText::ReplaceText(const QString& OrgText, const QString& String1,
                                  const QString& String2) const {
    const auto view = [](const QString& s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                   static_cast<std::size_t>(s.size()));
    };
    return QString::fromStdU16String(ReplaceText(view(OrgText), view(String1), view(String2)));
}

}  // namespace glyphveil
