// SPDX-License-Identifier: MIT
#include "platform/core/web_browser.h"

#include <gtest/gtest.h>

#include <QMap>

namespace glyphveil {
namespace {

// A system with the given $BROWSER, default handlers, desktop entries and
// programs on PATH.
struct FakeSystem {
    // Returned for whatever variable name is asked for; the lambda ignores the name.
    QString browserVariable;
    QMap<QString, QString> defaults;  // MIME type -> entry
    QMap<QString, QString> execs;     // entry -> Exec value
    // Lookup strips any directory from the program asked for and answers /usr/bin/<name>, or an
    // empty string if the name is not listed.
    QStringList programs;             // names found on PATH (in /usr/bin)

    // The four callables capture this, so the FakeSystem must outlive the returned BrowserLookup.
    // The test uses it at once inside the loop.
    BrowserLookup Lookup() const {
        return {
            [this](const char*) { return browserVariable; },
            [this](const QString& type) { return defaults.value(type); },
            [this](const QString& entry) { return execs.value(entry); },
            [this](const QString& program) {
                // section(u'/', -1) takes the text after the last slash, so "/opt/g v/glyphveil"
                // is looked up as "glyphveil".
                const QString name = program.section(u'/', -1);
                return programs.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
            },
        };
    }
};

const QString kPage = QStringLiteral("file:///tmp/pvw1.htm");

// The cases cover several rules. Our own desktop entry is skipped whatever its name, and then
// x-scheme-handler entries or x-www-browser are tried. $BROWSER comes first, with its
// ':'-separated choices tried in order, a missing program skipped and %s replaced by the page.
TEST(FindWebBrowser, TakesTheDesktopsBrowserAndNeverThisProgram) {
    struct Case {
        const char* name;
        FakeSystem system;
        std::optional<BrowserCommand> expected;
    };
    const Case cases[] = {
        {"https handler",
         {{},
          {{"x-scheme-handler/https", "firefox-esr.desktop"}},
          {{"firefox-esr.desktop", "/usr/lib/firefox-esr/firefox-esr %u"}},
          {"firefox-esr"}},
         BrowserCommand{"/usr/bin/firefox-esr", {kPage}}},
        {"HTML files handled by us, https by a browser",
         {{},
          {{"text/html", "glyphveil.desktop"}, {"x-scheme-handler/http", "chromium.desktop"}},
          {{"glyphveil.desktop", "glyphveil %f"}, {"chromium.desktop", "chromium --new-window %U"}},
          {"glyphveil", "chromium"}},
         BrowserCommand{"/usr/bin/chromium", {"--new-window", kPage}}},
        {"only we are set up, x-www-browser exists",
         {{},
          {{"text/html", "glyphveil.desktop"}},
          {{"glyphveil.desktop", "glyphveil %f"}},
          {"glyphveil", "x-www-browser"}},
         BrowserCommand{"/usr/bin/x-www-browser", {kPage}}},
        {"an entry of another name that runs us",
         {{},
          {{"text/html", "my-tool.desktop"}},
          {{"my-tool.desktop", "\"/opt/g v/glyphveil\" %u"}},
          {"glyphveil"}},
         std::nullopt},
        {"$BROWSER wins, with %s and a missing first choice",
         {"nosuch:w3m -T text/html %s",
          {{"x-scheme-handler/https", "firefox.desktop"}},
          {{"firefox.desktop", "firefox %u"}},
          {"w3m", "firefox"}},
         BrowserCommand{"/usr/bin/w3m", {"-T", "text/html", kPage}}},
        {"$BROWSER naming us is passed over",
         {"glyphveil", {}, {}, {"glyphveil", "x-www-browser"}},
         BrowserCommand{"/usr/bin/x-www-browser", {kPage}}},
        {"no browser at all", {{}, {}, {}, {"glyphveil"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindWebBrowser(kPage, c.system.Lookup()), c.expected);
    }
}

// "P" stands for the page. Only the first of %u, %U, %f or %F becomes the page; later ones and %i,
// %c are dropped. %% becomes '%', double quotes group words, a backslash escapes a quote, and an
// empty Exec gives an empty list.
TEST(ExpandDesktopExec, QuotingAndFieldCodes) {
    const struct {
        const char* exec;
        QStringList expected;
    } cases[] = {
        {"firefox %u", {"firefox", "P"}},
        {"\"/opt/My Browser/run\" --x %U %i %c", {"/opt/My Browser/run", "--x", "P"}},
        {"browser \"a \\\"q\\\" b\"", {"browser", "a \"q\" b", "P"}},
        {"tool --rate=100%% %f %F", {"tool", "--rate=100%", "P"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandDesktopExec(c.exec, "P"), c.expected) << c.exec;
}

}  // namespace
}  // namespace glyphveil
