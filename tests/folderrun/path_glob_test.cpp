// SPDX-License-Identifier: MIT
#include "folderrun/path_glob.h"

#include <gtest/gtest.h>

#include "folderrun/folder_options.h"

namespace glyphveil {
namespace {

// Each case pairs a glob with a slash-separated path. A glob with no '/' is tried against every
// name in the path, and a plain name also matches everything below a folder of that name. '*' and
// '?' stop at '/', while '**' crosses it.
TEST(PathGlobTest, MatchesNamesPathsAndFolders) {
    const struct {
        const char* glob;
        const char* path;
        bool matches;
    } cases[] = {
        {"*.html", "index.html", true},
        {"*.html", "blog/2024/post.html", true},  // no '/': any name of the path
        {"*.html", "index.htm", false},
        {"drafts", "drafts/a.html", true},  // a folder takes everything below it
        {"drafts", "blog/drafts/a.html", true},
        {"drafts", "drafts-old/a.html", false},
        {"blog/*.html", "blog/a.html", true},
        {"blog/*.html", "blog/2024/a.html", false},  // '*' stays within one name
        {"blog/*.html", "x/blog/a.html", false},     // with '/': from the start
        {"blog/**.html", "blog/2024/a.html", true},
        {"**/private/*", "a/b/private/c.html", true},
        {"**/private/*", "private/c.html", true},
        {"page?.html", "page1.html", true},
        {"page?.html", "page/.html", false},
        {"[!a]*.html", "b.html", true},
        {"[!a]*.html", "a.html", false},
        {"./site/", "site/x.html", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathGlob(c.glob).Matches(c.path), c.matches) << c.glob << " ~ " << c.path;
}

// Options and their values may come before, between or after the two positional names. Reading
// options stops at "--".
TEST(FolderOptionsTest, ReadsOptionsAnywhereAndStopsAtDoubleDash) {
    const FolderOptionsParse p =
        ParseFolderOptions({"--jobs", "3", "src", "--include=*.html", "--exclude", "drafts",
                            "--include", "a/**", "dst", "--dry-run", "--", "--json"});
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.options.source, "src");
    EXPECT_EQ(p.options.destination, "dst");
    EXPECT_EQ(p.options.jobs, 3);
    // Repeated include patterns collect in the order given, whether written as "--include=x" or as
    // a separate argument.
    EXPECT_EQ(p.options.include, (QStringList{"*.html", "a/**"}));
    EXPECT_EQ(p.options.exclude, QStringList{"drafts"});
    EXPECT_TRUE(p.options.dryRun);
    EXPECT_FALSE(p.options.json);  // after "--" a name (a third one, ignored)
    EXPECT_TRUE(p.options.folderOptionGiven);

    // Two names with no option leave folderOptionGiven false.
    EXPECT_FALSE(ParseFolderOptions({"a.html", "b.html"}).options.folderOptionGiven);
    // Each list here is malformed: a missing count, a zero or non-numeric job count, a value given
    // to a flag, or an empty pattern. Each must give a non-empty error.
    for (const QStringList& bad :
         {QStringList{"--jobs"}, QStringList{"--jobs", "0"}, QStringList{"--jobs=x"},
          QStringList{"--json=1"}, QStringList{"--include", ""}})
        EXPECT_FALSE(ParseFolderOptions(bad).error.isEmpty()) << bad.join(' ').toStdString();
    // An option the parser does not know is collected in unknown for the caller.
    EXPECT_EQ(ParseFolderOptions({"src", "dst", "--fast"}).unknown, QStringList{"--fast"});
}

}  // namespace
}  // namespace glyphveil
