// SPDX-License-Identifier: MIT
#include "launcher/windows_system_name.h"

namespace glyphveil {
namespace {

// Single bits tested in suiteMask through Has; several may be set at once.
constexpr std::uint16_t kEnterprise = 0x2;
constexpr std::uint16_t kTerminal = 0x10;
constexpr std::uint16_t kEmbedded = 0x40;
constexpr std::uint16_t kDatacenter = 0x80;
constexpr std::uint16_t kPersonal = 0x200;
constexpr std::uint16_t kBlade = 0x400;
// Values compared against processorArchitecture, not bit masks.
constexpr int kIa64 = 6;
constexpr int kX64 = 9;

bool Has(const WindowsVersionRecord& r, std::uint16_t bit) { return (r.suiteMask & bit) != 0; }

QString Windows9xName(const WindowsVersionRecord& r) {
    const QString sp = r.servicePack.toUpper();
    // Only the low 16 bits of build count here, read as signed: 0x040A07CE gives 1998 and 0xFFFF
    // gives -1.
    const int build = SignedLowWord(r.build);
    if (r.major == 4 && r.minor == 0) {
        // The service-pack text is compared with its leading space, after upper-casing, so " a"
        // matches " A".
        if (sp == u" A") return QStringLiteral("Windows 95 (Service Pack 1)");
        if (sp == u" B") {
            if (build == 1111) return QStringLiteral("Windows 95 (OSR 2.0)");
            if (build == 1212) return QStringLiteral("Windows 95 (OSR 2.1)");
            // An " B" record with any build other than 1111 or 1212 gives an empty name, and the
            // description becomes just " Build: N".
            return {};
        }
        if (sp == u" C") return QStringLiteral("Windows 95 (OSR 2.5)");
        return QStringLiteral("Windows 95");
    }
    if (r.major == 4 && r.minor == 10) {
        if (build == 1998 && sp == u" A") return QStringLiteral("Windows 98 (Service Pack 1)");
        if (build == 2222) return QStringLiteral("Windows 98 Second Edition");
        return QStringLiteral("Windows 98");
    }
    if (r.major == 4 && r.minor == 90) return QStringLiteral("Windows Me");
    return {};
}

// Windows Vista and 7: the edition from the product type.
QString Major6Name(const WindowsVersionRecord& r) {
    // Any minor version above 1 returns this text at once, before the edition type is looked at.
    if (r.minor > 1) return QStringLiteral("Windows 7 Later");
    const bool seven = r.minor == 1;
    const QString base = seven ? QStringLiteral("Windows 7") : QStringLiteral("Windows Vista");
    const QString server =
        seven ? QStringLiteral("Windows Server 2008 R2") : QStringLiteral("Windows Server 2008");
    // On a wow64 record the word " Edition" is left out because NtName then appends " x64
    // Edition": edition type 7 gives "Windows Server 2008 Standard x64 Edition" with wow64 and
    // "Windows Server 2008 Standard Edition" without.
    const QString serverEdition = r.wow64 ? QString() : QStringLiteral(" Edition");
    switch (r.editionType) {
        case 1:
            return base + QStringLiteral(" Ultimate");
        case 2:
            return base + QStringLiteral(" Home Basic");
        case 3:
            return base + QStringLiteral(" Home Premium");
        case 4:
            return base + QStringLiteral(" Enterprise");
        case 5:
            return base + QStringLiteral(" Home Basic N");
        case 6:
            return base + QStringLiteral(" Business");
        case 11:
            return base + QStringLiteral(" Starter");
        case 16:
            return base + QStringLiteral(" Business N");
        case 26:
            return base + QStringLiteral(" Home Premium N");
        case 27:
            return base + QStringLiteral(" Enterprise N");
        case 28:
            return base + QStringLiteral(" Ultimate N");
        // Edition type 19 gives the same text for both minor versions, with no base name.
        case 19:
            return QStringLiteral("Windows Home Server");
        case 7:
        case 13:
        case 36:
        case 40:
            return server + QStringLiteral(" Standard") + serverEdition;
        case 8:
        case 12:
        case 37:
        case 39:
            return server + QStringLiteral(" DataCenter") + serverEdition;
        case 10:
        case 14:
        case 15:
        case 38:
        case 41:
            return server + QStringLiteral(" Enterprise") + serverEdition;
        case 17:
        case 29:
            return server + QStringLiteral(" Web Server") + serverEdition;
        case 18:
            return server + QStringLiteral(" Cluster Server") + serverEdition;
        // Any edition type not listed falls back to a "later" text rather than to the base name.
        default:
            return seven ? QStringLiteral("Windows 2008 R2 later")
                         : QStringLiteral("Windows 2008 later");
    }
}

QString Windows2000Name(const WindowsVersionRecord& r) {
    QString name = QStringLiteral("Windows 2000");
    if (r.productType == 1) return name + QStringLiteral(" Professional");
    // Product types 2 and 3 share the server names; the Datacenter bit is tested before the
    // Enterprise bit, so a record with both reads DataCenter.
    if (r.productType == 2 || r.productType == 3) {
        if (Has(r, kDatacenter)) return name + QStringLiteral(" DataCenter Server");
        if (Has(r, kEnterprise)) return name + QStringLiteral(" Advanced Server");
        return name + QStringLiteral(" Server");
    }
    return name;
}

QString WindowsXpName(const WindowsVersionRecord& r) {
    const QString name = QStringLiteral("Windows XP");
    // The Personal bit decides before the product type does, so a home record never reaches the
    // Professional branches.
    if (Has(r, kPersonal)) {
        if (r.mediaCenter != 0) return name + QStringLiteral(" Media Center Edition");
        if (r.starter != 0) return name + QStringLiteral(" Starter Edition");
        return name + QStringLiteral(" Home Edition");
    }
    // Within product type 1, the architecture is tested first, then the Embedded bit, then the
    // tablet flag, then the media-center flag; the first match wins.
    if (r.productType == 1) {
        if (r.processorArchitecture == kIa64) return name + QStringLiteral(" 64-Bit Edition");
        if (r.processorArchitecture == kX64)
            return name + QStringLiteral(" Professional x64 Edition");
        if (Has(r, kEmbedded)) return name + QStringLiteral(" Embedded");
        if (r.tabletPc != 0) return name + QStringLiteral(" Tablet PC Edition");
        if (r.mediaCenter != 0) return name + QStringLiteral(" Media Center Edition");
        return name + QStringLiteral(" Professional");
    }
    // Product type 3 on 5.1 is named as a server; product type 2 falls through to the plain
    // "Windows XP".
    if (r.productType == 3) return QStringLiteral("Windows Server 2003");
    return name;
}

QString Server2003Name(const WindowsVersionRecord& r) {
    // A workstation product type on 5.2 is the 64-bit XP, named without any server text.
    if (r.productType == 1) return QStringLiteral("Windows XP Professional x64 Edition");
    QString name = QStringLiteral("Windows Server 2003");
    // The R2 mark is added before an edition, so it lands in the middle: "Windows Server 2003 R2
    // Enterprise x64 Edition".
    if (r.serverR2 == 1) name += QStringLiteral(" R2");
    if (r.processorArchitecture == kIa64) {
        if (Has(r, kDatacenter))
            return name + QStringLiteral(" Datacenter Edition for Itanium-based Systems");
        if (Has(r, kEnterprise))
            return name + QStringLiteral(" Enterprise Edition for Itanium-based Systems");
        return name;
    }
    // A wow64 record takes the x64 names even when its own architecture value is not kX64.
    if (r.processorArchitecture == kX64 || r.wow64) {
        if (Has(r, kDatacenter)) return name + QStringLiteral(" Datacenter x64 Edition");
        if (Has(r, kEnterprise)) return name + QStringLiteral(" Enterprise x64 Edition");
        if (Has(r, kBlade)) return name + QStringLiteral(" Web x64 Edition");
        return name + QStringLiteral(" Standard x64 Edition");
    }
    // On this 32-bit path, Enterprise is tested before Datacenter, the reverse of the x64 path
    // above, so a record with both bits reads Enterprise here.
    if (Has(r, kEnterprise)) return name + QStringLiteral(" Enterprise Edition");
    if (Has(r, kDatacenter)) return name + QStringLiteral(" Datacenter Edition");
    if (Has(r, kBlade)) return name + QStringLiteral(" Web Edition");
    return name + QStringLiteral(" Standard Edition");
}

QString OldNtName(const WindowsVersionRecord& r) {
    // Without the extended read there is no product type to go on, so no version number or edition
    // is added.
    if (!r.extendedRead) return QStringLiteral("Windows NT");
    const bool server = r.productType == 2 || r.productType == 3;
    QString name = r.productType == 1 ? QStringLiteral("Windows NT Workstation ")
                   : server           ? QStringLiteral("Windows NT Server ")
                                      : QStringLiteral("Windows NT ");
    // The minor version is padded to two digits: 4.0 gives "4.00", 3.51 stays "3.51".
    name += QString::number(r.major) + u'.' +
            (QStringLiteral("00") + QString::number(r.minor)).right(2);
    if (server && Has(r, kTerminal)) name += QStringLiteral(" Terminal Server Edition");
    return name;
}

QString NtName(const WindowsVersionRecord& r) {
    // Every major version above 6 gives the same fixed text, whatever its minor version.
    if (r.major > 6) return QStringLiteral("Windows Vista later");
    if (r.major == 6) {
        QString name = Major6Name(r);
        // Client and server names alike get the x64 suffix on a wow64 record, for example "Windows
        // 7 Ultimate x64 Edition".
        if (r.wow64) name += QStringLiteral(" x64 Edition");
        return name;
    }
    if (r.major == 5) {
        if (r.minor == 0) return Windows2000Name(r);
        if (r.minor == 1) return WindowsXpName(r);
        if (r.minor == 2) return Server2003Name(r);
        return QStringLiteral("Windows 2003 later");
    }
    return OldNtName(r);
}

}  // namespace

// Masks to the low 16 bits and reinterprets them as int16_t, so values of 0x8000 and up come out
// negative.
int SignedLowWord(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

QString DescribeWindowsSystem(const WindowsVersionRecord& record) {
    // Nothing is described unless the basic read succeeded; platforms other than 1 and 2 also give
    // an empty string.
    if (!record.basicRead) return {};
    if (record.platform == 1)
        return Windows9xName(record) + QStringLiteral(" Build: ") +
               QString::number(SignedLowWord(record.build));
    if (record.platform != 2) return {};
    QString result = NtName(record);
    // On NT the service-pack text goes in as read, inside parentheses, and the build is printed
    // whole: for example "Windows XP Professional (Service Pack 3) Build: 2600".
    if (!record.servicePack.isEmpty()) result += QStringLiteral(" (") + record.servicePack + u')';
    return result + QStringLiteral(" Build: ") + QString::number(record.build);
}

}  // namespace glyphveil
