// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace glyphveil {

// The one mail-address detector: appends each address found, followed by
// CR LF, to ResultBuffer (in the order of their at signs, duplicates kept).
class cSearchMA {
public:
    void SearchMailAddress(std::u16string_view strText, std::u16string& ResultBuffer) const;
    void SearchMailAddress(const QString& strText, QString& ResultBuffer) const;
};

// The addresses SearchMailAddress lists, in the same order, as views into
// text (which must outlive them): a page's occurrences without a copy of each.
std::vector<std::u16string_view> FindMailAddresses(std::u16string_view text);

}  // namespace glyphveil
