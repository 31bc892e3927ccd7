// SPDX-License-Identifier: MIT
#include "launcher/system_description.h"

#include <gtest/gtest.h>

#include "launcher/version_info.h"
#include "launcher/windows_system_name.h"
#include "tests/support/fake_system_info.h"

namespace glyphveil::test {
namespace {

// Covers three things: VersionLine formats "Version major.minor.revision", ParseVersion splits a
// dotted string into its three numbers, and BuildVersion agrees with the GLYPHVEIL_VERSION macro.
TEST(VersionLineTest, ReadsAsVersionPrintsItAndTheVersionIsTheBuilds) {
    EXPECT_EQ(VersionLine({2, 7, 118}), QStringLiteral("Version 2.7.118"));
    EXPECT_EQ(VersionLine({1, 0, 0}), QStringLiteral("Version 1.0.0"));
    // This concatenation of adjacent literals only compiles because GLYPHVEIL_VERSION expands to a
    // string literal.
    EXPECT_EQ(VersionLine(BuildVersion()), QStringLiteral("Version " GLYPHVEIL_VERSION));
    const ProgramVersion parsed = ParseVersion(QStringLiteral("3.5.9"));
    EXPECT_EQ(parsed.major, 3);
    EXPECT_EQ(parsed.minor, 5);
    EXPECT_EQ(parsed.revision, 9);
    // The same source --version prints from.
    const ProgramVersion build = BuildVersion();
    // Rebuilds the dotted text from the three fields. For example, a build version of {2, 7, 118}
    // must give back exactly the macro's "2.7.118".
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(build.major).arg(build.minor).arg(build.revision),
              QStringLiteral(GLYPHVEIL_VERSION));
}

// The cases show how the name is chosen. PRETTY_NAME wins over NAME. Without it, NAME and VERSION
// are joined by a space. Comment lines are skipped. Single and double quotes are stripped and
// backslash escapes are undone. An empty os-release gives "Linux". An empty kernel release drops
// the " Build: " part, and text without '=' plus no kernel gives an empty string.
TEST(DescribeLinuxSystemTest, NameFromOsReleaseThenTheKernelRelease) {
    struct Case {
        const char* osRelease;
        const char* kernel;
        const char* expected;
    };
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
         "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm) Build: 6.1.0-18-amd64"},
        {"# comment\nNAME=Fedora\nVERSION='39 (Workstation)'\n", "6.5.6",
         "Fedora 39 (Workstation) Build: 6.5.6"},
        {"NAME=\"Say \\\"hi\\\"\"\n", "5.0", "Say \"hi\" Build: 5.0"},
        {"", "6.1.0", "Linux Build: 6.1.0"},
        {"PRETTY_NAME=Alpine\n", "", "Alpine"},
        {"garbage without equals\n", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeLinuxSystem(QString::fromUtf8(c.osRelease), QString::fromUtf8(c.kernel)),
                  QString::fromUtf8(c.expected))
            << c.osRelease;

    FakeSystemInfo fake;
    fake.osRelease = QStringLiteral("PRETTY_NAME=\"Test OS 1\"\n");
    // The kernel release ends in a newline, yet the expected text ends at "9.9.9", so
    // DescribeSystem must trim it before joining.
    fake.kernelRelease = QStringLiteral("9.9.9\n");
    EXPECT_EQ(DescribeSystem(fake), QStringLiteral("Test OS 1 Build: 9.9.9"));
}

// Builds a record on platform 2, the NT line, with the given version numbers and the default
// values for every other field.
WindowsVersionRecord Nt(std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
    WindowsVersionRecord r;
    r.platform = 2;
    r.major = major;
    r.minor = minor;
    r.build = build;
    return r;
}

// Builds a platform-1 record with major version 4, the 95/98/Me line. The service-pack text
// carries the letter that picks the release.
WindowsVersionRecord Nine(std::uint32_t minor, std::uint32_t build, const char* sp) {
    WindowsVersionRecord r;
    r.platform = 1;
    r.major = 4;
    r.minor = minor;
    r.build = build;
    r.servicePack = QString::fromLatin1(sp);
    return r;
}

// Each record is described and compared with the whole expected string, including service pack,
// edition, x64 or Itanium markers and the build number.
TEST(DescribeWindowsSystemTest, TheNamingTable) {
    struct Case {
        WindowsVersionRecord record;
        const char* expected;
    };
    std::vector<Case> cases;
    auto add = [&](WindowsVersionRecord r, const char* expected) {
        cases.push_back({r, expected});
    };

    WindowsVersionRecord seven = Nt(6, 1, 7601);
    seven.editionType = 3;
    seven.wow64 = true;
    seven.servicePack = QStringLiteral("Service Pack 1");
    // Version 6.1 with edition type 3 gives Home Premium. wow64 adds "x64", and the service pack
    // text follows in parentheses.
    add(seven, "Windows 7 Home Premium x64 Edition (Service Pack 1) Build: 7601");
    WindowsVersionRecord sevenPro = Nt(6, 1, 7600);
    sevenPro.editionType = 48;  // professional: not in the table
    add(sevenPro, "Windows 2008 R2 later Build: 7600");
    WindowsVersionRecord vistaServer = Nt(6, 0, 6001);
    vistaServer.editionType = 7;
    add(vistaServer, "Windows Server 2008 Standard Edition Build: 6001");
    vistaServer.wow64 = true;
    add(vistaServer, "Windows Server 2008 Standard x64 Edition Build: 6001");
    WindowsVersionRecord homeServer = Nt(6, 0, 6002);
    homeServer.editionType = 19;
    add(homeServer, "Windows Home Server Build: 6002");
    // Versions that no table row names fall through to the generic texts: 6.2 gives "Windows 7
    // Later" and 10.0 gives "Windows Vista later".
    add(Nt(6, 2, 9200), "Windows 7 Later Build: 9200");
    add(Nt(10, 0, 19045), "Windows Vista later Build: 19045");

    WindowsVersionRecord xp = Nt(5, 1, 2600);
    xp.servicePack = QStringLiteral("Service Pack 3");
    add(xp, "Windows XP Professional (Service Pack 3) Build: 2600");
    WindowsVersionRecord xpHome = Nt(5, 1, 2600);
    // Suite mask 0x200 turns XP Professional into Home Edition. Setting mediaCenter on that same
    // record then gives Media Center Edition, so Media Center is checked before Home.
    xpHome.suiteMask = 0x200;
    add(xpHome, "Windows XP Home Edition Build: 2600");
    xpHome.mediaCenter = 1;
    add(xpHome, "Windows XP Media Center Edition Build: 2600");
    WindowsVersionRecord xpServer = Nt(5, 1, 2600);
    // Product type 3 on version 5.1 gives the Server 2003 text, not an XP name.
    xpServer.productType = 3;
    add(xpServer, "Windows Server 2003 Build: 2600");
    WindowsVersionRecord xp64 = Nt(5, 2, 3790);
    add(xp64, "Windows XP Professional x64 Edition Build: 3790");
    WindowsVersionRecord server2003 = Nt(5, 2, 3790);
    server2003.productType = 3;
    server2003.suiteMask = 0x2 | 0x80;  // enterprise is asked first on 32 bits
    add(server2003, "Windows Server 2003 Enterprise Edition Build: 3790");
    server2003.processorArchitecture = 9;  // datacenter first on x64
    server2003.serverR2 = 1;
    add(server2003, "Windows Server 2003 R2 Datacenter x64 Edition Build: 3790");
    // Architecture 6 with R2 cleared gives the Itanium wording for the same datacenter record.
    server2003.processorArchitecture = 6;
    server2003.serverR2 = 0;
    add(server2003, "Windows Server 2003 Datacenter Edition for Itanium-based Systems Build: 3790");
    WindowsVersionRecord w2000 = Nt(5, 0, 2195);
    w2000.productType = 2;
    w2000.suiteMask = 0x2;
    add(w2000, "Windows 2000 Advanced Server Build: 2195");
    // A 5.x minor beyond the named ones gives the catch-all "Windows 2003 later".
    add(Nt(5, 3, 4000), "Windows 2003 later Build: 4000");

    WindowsVersionRecord nt4 = Nt(4, 0, 1381);
    // Without the extended read, an NT 4 record is named only "Windows NT" plus its service pack.
    nt4.extendedRead = false;
    nt4.servicePack = QStringLiteral("Service Pack 5");
    add(nt4, "Windows NT (Service Pack 5) Build: 1381");
    WindowsVersionRecord nt4Server = Nt(4, 0, 1381);
    nt4Server.productType = 3;
    nt4Server.suiteMask = 0x10;
    add(nt4Server, "Windows NT Server 4.00 Terminal Server Edition Build: 1381");

    // Minor 0 is 95, 10 is 98 and 90 is Me. On 95, " A" gives Service Pack 1, " b" gives OSR 2.0
    // and " C" gives OSR 2.5, while " B" leaves the name empty.
    add(Nine(0, 950, " A"), "Windows 95 (Service Pack 1) Build: 950");
    add(Nine(0, 1111, " b"), "Windows 95 (OSR 2.0) Build: 1111");
    add(Nine(0, 1214, " B"), " Build: 1214");
    // The 9x build number is only the low 16 bits: 0x04000457 keeps 0x0457, which is 1111, so the
    // text ends "Build: 1111".
    add(Nine(0, 0x04000457, " C"), "Windows 95 (OSR 2.5) Build: 1111");
    add(Nine(10, 1998, " A"), "Windows 98 (Service Pack 1) Build: 1998");
    add(Nine(10, 2222, ""), "Windows 98 Second Edition Build: 2222");
    add(Nine(90, 3000, ""), "Windows Me Build: 3000");

    // A record that was never read, or one on any other platform value such as 3, yields an empty
    // description.
    WindowsVersionRecord unread;
    unread.basicRead = false;
    add(unread, "");
    WindowsVersionRecord otherPlatform = Nt(5, 1, 2600);
    otherPlatform.platform = 3;
    add(otherPlatform, "");

    for (const Case& c : cases)
        EXPECT_EQ(DescribeWindowsSystem(c.record), QString::fromLatin1(c.expected));
    // The low word 0xFFFF read as signed 16 bits is -1. The high word 0x0001 is dropped.
    EXPECT_EQ(SignedLowWord(0x0001FFFFu), -1);
}

}  // namespace
}  // namespace glyphveil::test
