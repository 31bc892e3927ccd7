// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QSet>
#include <optional>
#include <utility>

#include "frame/startup.h"

namespace glyphveil {
namespace {

// One row of the start-up table, holding its arguments, the stored setting and the expected
// request.
struct StartupCase {
    const char* name;
    QStringList args;
    std::optional<int> noShowMenu;  // the "NoShowMenu" value in the settings, if any
    // Fields that are left out in a row stay empty, which is what the kinds without names or paths
    // expect.
    RunRequest expected;
};

// Without this, gtest would print the case as raw bytes; with it, failures show the row's name.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class DecideRunTest : public ::testing::TestWithParam<StartupCase> {};

// Fake setting and file lookups let DecideRun be checked without touching the disk or a settings
// file.
TEST_P(DecideRunTest, MapsCommandLineToRun) {
    const StartupCase& c = GetParam();
    // These are the only names the fake lookup reports as existing.
    const QSet<QString> existing{"/x/page.htm", "/x/My Files/page.htm", "page.htm"};
    QStringList lookedUp;
    auto readSetting = [&](const QString& section, const QString& entry, int defaultValue) {
        // Only the one key start-up reads may answer; any other name gets its default.
        if (section == "Setting.Menu" && entry == "NoShowMenu" && c.noShowMenu)
            return *c.noShowMenu;
        return defaultValue;
    };
    // Every name DecideRun looks up is recorded, so the test can count lookups below.
    auto findFile = [&](const QString& name) {
        lookedUp << name;
        return existing.contains(name);
    };

    const RunRequest got = DecideRun(c.args, readSetting, findFile);

    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind));
    EXPECT_EQ(got.source, c.expected.source);
    EXPECT_EQ(got.destination, c.expected.destination);
    EXPECT_EQ(got.path, c.expected.path);
    // Switches never probe the file system; a non-switch is looked up exactly once.
    const bool isSwitch = c.expected.kind == RunKind::BatchFix ||
                          c.expected.kind == RunKind::PageEncode ||
                          c.expected.kind == RunKind::Agent || c.expected.kind == RunKind::Help ||
                          c.expected.kind == RunKind::Version;
    EXPECT_EQ(lookedUp.size(), isSwitch ? 0 : 1) << lookedUp.join('|').toStdString();
}

const StartupCase kCases[] = {
    {"NothingNoSettingsOpensLauncher", {}, std::nullopt, {RunKind::Launcher}},
    {"NoShowMenu1OpensMainWindow", {}, 1, {RunKind::MainWindow}},
    {"NoShowMenu0OpensLauncher", {}, 0, {RunKind::Launcher}},
    {"OtherNoShowMenuOpensLauncher", {}, 2, {RunKind::Launcher}},
    {"BatchFixTakesTwoNames", {"/E", "a.htm", "b.htm"}, 0, {RunKind::BatchFix, "a.htm", "b.htm"}},
    {"BatchFixStripsQuotes",
     {"/E", "\"/My Files/a.htm\"", "\"/My Files/b.htm\""},
     std::nullopt,
     {RunKind::BatchFix, "/My Files/a.htm", "/My Files/b.htm"}},
    {"BatchFixAloneGivesEmptyNames", {"/E"}, std::nullopt, {RunKind::BatchFix, "", ""}},
    {"BatchFixWithoutDestination", {"/E", "a.htm"}, std::nullopt, {RunKind::BatchFix, "a.htm", ""}},
    {"PageEncodeIgnoresFurtherWords",
     {"/FE", "a.htm", "b.htm", "c.htm"},
     std::nullopt,
     {RunKind::PageEncode, "a.htm", "b.htm"}},
    {"PageEncodeStripsOneQuoteEachSide",
     {"/FE", "\"a b.htm", "b.htm\""},
     std::nullopt,
     {RunKind::PageEncode, "a b.htm", "b.htm"}},
    {"AgentSwitch", {"/B"}, std::nullopt, {RunKind::Agent}},
    {"AgentIgnoresArguments", {"/B", "page.htm"}, std::nullopt, {RunKind::Agent}},
    {"QuotedExistingFileOpensRiskChecker",
     {"\"/x/page.htm\""},
     0,
     {RunKind::RiskChecker, "", "", "/x/page.htm"}},
    {"SplitPathIsJoinedBySpaces",
     {"/x/My", "Files/page.htm"},
     std::nullopt,
     {RunKind::RiskChecker, "", "", "/x/My Files/page.htm"}},
    {"BareNameFoundOpensRiskChecker",
     {"page.htm"},
     std::nullopt,
     {RunKind::RiskChecker, "", "", "page.htm"}},
    // A name that leads nowhere goes to the risk checker, which says why it
    // can't be read, instead of silently opening another window.
    {"MissingFileOpensRiskCheckerToSaySo",
     {"missing.htm"},
     0,
     {RunKind::RiskChecker, "", "", "missing.htm"}},
    {"LongPathIsNotCut",
     {"/" + QString(300, 'd') + "/page.htm"},
     std::nullopt,
     {RunKind::RiskChecker, "", "", "/" + QString(300, 'd') + "/page.htm"}},
    {"LowerCaseSwitchIsNoSwitch", {"/b"}, std::nullopt, {RunKind::RiskChecker, "", "", "/b"}},
    {"LowerCaseBatchIsNoSwitch",
     {"/fe", "a.htm", "b.htm"},
     0,
     {RunKind::RiskChecker, "", "", "/fe a.htm b.htm"}},
    {"EmptyArgumentOpensLauncher", {""}, 0, {RunKind::Launcher}},
    {"Help", {"--help"}, std::nullopt, {RunKind::Help}},
    {"Version", {"--version", "x"}, std::nullopt, {RunKind::Version}},
};

// The generator turns each row's name into the test's name, so the names must stay valid
// identifiers and unique.
INSTANTIATE_TEST_SUITE_P(CommandLines, DecideRunTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --check and --encode take every following word as their own and need no window.
TEST(DecideRunCheckTest, CommandsTakeEveryFollowingWordAndNeedNoWindow) {
    // Both commands must keep every following word, including a word that would otherwise be a
    // switch.
    const std::pair<const char*, RunKind> commands[] = {{"--check", RunKind::Check},
                                                        {"--encode", RunKind::Encode}};
    for (const auto& [word, kind] : commands) {
        // The fake reader always answers the default and the fake finder says every file exists,
        // so a word mistaken for a file name would show up as the risk checker.
        const RunRequest request = DecideRun(
            {word, "--json", "a b.html", "/E"},
            [](const QString&, const QString&, int d) { return d; },
            [](const QString&) { return true; });
        EXPECT_EQ(request.kind, kind) << word;
        // The arguments come back unchanged, with the space inside "a b.html" kept and "/E" left
        // unparsed.
        EXPECT_EQ(request.arguments, (QStringList{"--json", "a b.html", "/E"})) << word;
        EXPECT_TRUE(RunsWithoutWindows(kind)) << word;
    }
}

// The usage text must name every command-line form and the environment variable.
TEST(UsageTextTest, NamesEveryCommandLineForm) {
    const QString usage = UsageText("glyphveil");
    for (const char* word :
         {"/FE SOURCE DEST", "/E SOURCE DEST", "SOURCE-FOLDER DEST-FOLDER", "--jobs", "--dry-run",
          "/B", "FILE", "--check", "--encode", "--help", "--version", "GLYPHVEIL_RANDOM_SEED"})
        EXPECT_TRUE(usage.contains(word)) << word;
    // The version line starts with the program name, a space and the build's version string.
    EXPECT_TRUE(VersionText("glyphveil").startsWith("glyphveil " GLYPHVEIL_VERSION));
}

}  // namespace
}  // namespace glyphveil
