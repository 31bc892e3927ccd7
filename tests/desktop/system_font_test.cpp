// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/ini_control.h"
#include "desktop/system_font.h"
#include "tests/support/fake_services.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil {
namespace {

using test::InstalledFakes;

// A private settings file (the process-wide one, pointed elsewhere).
class SystemFontTest : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so settings_ already points into dir_ when its validity
    // is checked here; the cached name is dropped so each test's first GetSystemFontName chooses
    // afresh.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ForgetSystemFontName();
    }
    // Forgetting again keeps a name chosen from this test's fake fonts from being returned to
    // whatever runs next in the process.
    void TearDown() override { ForgetSystemFontName(); }
    // Writes one key into the setting::kMain section; because ASSERT_TRUE sits in a helper
    // returning void, a failed write ends only this helper and the test body goes on with the
    // failure recorded.
    static void Set(const char* key, const QString& value) {
        ASSERT_TRUE(Settings().WriteINI(setting::kMain, QString::fromLatin1(key), value));
    }

    // Declaration order matters: dir_ must be built before settings_ takes its path, and
    // destruction runs in reverse, so the settings file is released before the temporary folder
    // goes.
    QTemporaryDir dir_;
    ScopedSettingsFile settings_{dir_.path()};
    InstalledFakes fakes_;
};

// Each case starts from a removed settings file and freshly assigned font lists, so no key or font
// from an earlier case is seen.
TEST_F(SystemFontTest, ChoosesBySettingsAndInstalledFonts) {
    const QStringList japanese = {QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                                  QStringLiteral("Noto Sans CJK JP")};
    // An empty expected means no font was chosen at all.
    struct Case {
        const char* what;
        QString forced;  // "" leaves the key out
        QString useFontName;
        QString general;
        QStringList japanese;
        QString expected;
    };
    // The cases fix the order of choice. A forced key of "True" or a non-zero number gives the
    // general font whatever it is. Otherwise a non-empty UseFontName wins. Otherwise the general
    // font is taken if it is in the Japanese list, matched without regard to case and returned as
    // the list spells it. Otherwise a proportional member of the VL or IPA pair comes first, then
    // a best-known Japanese font, then the list's first entry. "0" counts as not forced.
    const Case cases[] = {
        {"general font that shows Japanese",
         {},
         {},
         QStringLiteral("VL Gothic"),
         japanese,
         QStringLiteral("VL Gothic")},
        {"found without regard to case, in the database's spelling",
         {},
         {},
         QStringLiteral("vl gothic"),
         japanese,
         QStringLiteral("VL Gothic")},
        {"general font without Japanese: the best known Japanese one",
         {},
         {},
         QStringLiteral("DejaVu Sans"),
         japanese,
         QStringLiteral("Noto Sans CJK JP")},
        {"only unknown Japanese fonts: the first",
         {},
         {},
         QStringLiteral("DejaVu Sans"),
         {QStringLiteral("Kochi Mincho"), QStringLiteral("Other JP")},
         QStringLiteral("Kochi Mincho")},
        {"no Japanese font at all", {}, {}, QStringLiteral("DejaVu Sans"), {}, {}},
        {"the VL pair: the proportional one",
         {},
         {},
         QStringLiteral("DejaVu Sans"),
         {QStringLiteral("VL Gothic"), QStringLiteral("VL PGothic")},
         QStringLiteral("VL PGothic")},
        {"the IPA pair: the proportional one",
         {},
         {},
         QStringLiteral("DejaVu Sans"),
         {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")},
         QStringLiteral("IPAPGothic")},
        {"a fixed-width family only when no proportional one is there",
         {},
         {},
         QStringLiteral("DejaVu Sans"),
         {QStringLiteral("Kochi Gothic"), QStringLiteral("VL Gothic")},
         QStringLiteral("VL Gothic")},
        {"UseFontName wins", QStringLiteral("False"), QStringLiteral("My Font"),
         QStringLiteral("VL Gothic"), japanese, QStringLiteral("My Font")},
        {"forced: the general font whatever it is", QStringLiteral("True"),
         QStringLiteral("My Font"), QStringLiteral("DejaVu Sans"), japanese,
         QStringLiteral("DejaVu Sans")},
        {"forced by a non-zero number", QStringLiteral("1"), QStringLiteral("My Font"),
         QStringLiteral("Terminal"), japanese, QStringLiteral("Terminal")},
        {"0 is not forced", QStringLiteral("0"), QStringLiteral("My Font"),
         QStringLiteral("Terminal"), japanese, QStringLiteral("My Font")},
    };
    for (const Case& c : cases) {
        // Removing the whole file clears every key, including ones a previous case wrote that this
        // case leaves out.
        QFile::remove(Settings().INIFilename);
        if (!c.forced.isEmpty()) Set("ForcedUseSystemFont", c.forced);
        if (!c.useFontName.isEmpty()) Set("UseFontName", c.useFontName);
        fakes_.fonts.general = c.general;
        fakes_.fonts.japanese = c.japanese;
        EXPECT_EQ(ChooseInterfaceFont(Settings(), fakes_.fonts), c.expected) << c.what;
    }
}

// The first non-empty choice is cached. A later UseFontName is not seen, and the fake fonts are
// not queried again (the query count stays the same), until ForgetSystemFontName drops the cached
// name.
TEST_F(SystemFontTest, FirstChoiceIsKeptForTheProcess) {
    fakes_.fonts.general = QStringLiteral("VL Gothic");
    fakes_.fonts.japanese = {QStringLiteral("VL Gothic")};
    EXPECT_EQ(GetSystemFontName(), QStringLiteral("VL Gothic"));

    Set("UseFontName", QStringLiteral("Changed Later"));
    const int queries = fakes_.fonts.queries;
    EXPECT_EQ(GetSystemFontName(), QStringLiteral("VL Gothic"));
    EXPECT_EQ(fakes_.fonts.queries, queries);

    ForgetSystemFontName();
    EXPECT_EQ(GetSystemFontName(), QStringLiteral("Changed Later"));
}

// An empty choice is not cached: once the Japanese list gains IPAGothic, the next call chooses
// again and finds it.
TEST_F(SystemFontTest, EmptyChoiceIsNotKept) {
    fakes_.fonts.general = QStringLiteral("DejaVu Sans");
    EXPECT_EQ(GetSystemFontName(), QString());
    fakes_.fonts.japanese = {QStringLiteral("IPAGothic")};
    EXPECT_EQ(GetSystemFontName(), QStringLiteral("IPAGothic"));
}

}  // namespace
}  // namespace glyphveil
