// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// The one mail-address detector: appends each address found, followed by
// CR LF, to ResultBuffer (in the order of their at signs, duplicates kept).
class cSearchMA {
public:
    void SearchMailAddress(std::u16string_view strText, std::u16string& ResultBuffer) const;
    void SearchMailAddress(const QString& strText, QString& ResultBuffer) const;
};

}  // namespace glyphveil
