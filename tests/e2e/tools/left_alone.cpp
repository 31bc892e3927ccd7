// SPDX-License-Identifier: MIT
// Prints, one a line, the addresses of a page that every fix leaves as they
// stand (the page's own data, text used as written): the harvester check
// lists them as such instead of failing on them.
#include <QString>
#include <cstdio>

#include "frame/text_file.h"
#include "platform/core/text_codec.h"
#include "riskcheck/fix/risk_fix.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    glyphveil::TextFileContent content;
    if (!glyphveil::ReadTextFile(QString::fromLocal8Bit(argv[1]), content, nullptr)) return 1;
    for (const std::u16string_view address : glyphveil::AddressesLeftAlone(content.text)) {
        std::string line;
        glyphveil::codec::EncodeUtf8(address, line);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
