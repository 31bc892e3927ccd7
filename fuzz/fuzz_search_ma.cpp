// SPDX-License-Identifier: MIT
// The detector on arbitrary UTF-16 text: it must never fail, and every address
// it reports must stand in the text, hold exactly one '@' with address
// characters on both sides and nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "riskcheck/detect/search_ma.h"

namespace {

bool IsAddressChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u'_';
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);

    std::u16string list = u"kept\r\n";
    glyphveil::cSearchMA().SearchMailAddress(text, list);
    Check(list.compare(0, 6, u"kept\r\n") == 0);

    std::size_t searchFrom = 0;  // addresses come in the order of their at signs
    for (std::size_t pos = 6; pos < list.size();) {
        const std::size_t end = list.find(u"\r\n", pos);
        Check(end != std::u16string::npos);
        const std::u16string address = list.substr(pos, end - pos);
        const std::size_t at = address.find(u'@');
        Check(at != std::u16string::npos && at > 0 && at + 1 < address.size());
        Check(address.find(u'@', at + 1) == std::u16string::npos);
        for (std::size_t i = 0; i < address.size(); ++i)
            Check(i == at || IsAddressChar(address[i]));
        const std::size_t found = text.find(address, searchFrom);
        Check(found != std::u16string::npos);
        searchFrom = found + address.size();
        pos = end + 2;
    }
    return 0;
}
