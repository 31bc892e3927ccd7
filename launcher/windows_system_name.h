// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstdint>

namespace glyphveil {

// What a Windows build reads about the running system: the basic and the
// extended version record, the processor architecture and a few system
// metrics. Kept as plain data so the naming rules can be tested anywhere.
struct WindowsVersionRecord {
    bool basicRead = true;     // false: the version could not be read at all
    bool extendedRead = true;  // the extended record (suite mask, product type)
    int platform = 2;          // 1 the Windows 9x line, 2 the NT line
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    QString servicePack;  // the record's text up to its first NUL
    std::uint16_t suiteMask = 0;
    int productType = 1;            // 1 workstation, 2 domain controller, 3 server
    int editionType = 0;            // the product type of a major-6 system (GetProductInfo)
    int processorArchitecture = 0;  // 6 IA-64, 9 x64
    bool wow64 = false;             // a 32-bit process on 64-bit Windows
    int mediaCenter = 0;            // system metrics
    int starter = 0;
    int tabletPc = 0;
    int serverR2 = 0;
};

// The one-line description of a Windows system, e.g. "Windows XP
// Professional (Service Pack 3) Build: 2600"; empty when the version could
// not be read or the platform is neither line.
QString DescribeWindowsSystem(const WindowsVersionRecord& record);

// The low 16 bits of a 32-bit value as a signed 16-bit number.
int SignedLowWord(std::uint32_t value);

}  // namespace glyphveil
