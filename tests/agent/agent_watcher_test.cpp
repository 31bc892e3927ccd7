// SPDX-License-Identifier: MIT
#include "agent/agent_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "frame/ini_control.h"
#include "tests/agent/fake_agent.h"
#include "tests/support/fake_platform.h"

namespace glyphveil::test {
namespace {

// kMail and kOther hold an '@', which the counting watcher's detector takes for an address; kPlain
// has none.
const QString kMail = QStringLiteral("write to taro@example.jp");
const QString kOther = QStringLiteral("or hanako@example.com");
const QString kPlain = QStringLiteral("no address here");

// One step of a scenario.
struct Step {
    // The scenario loop maps each kind to one call: Copy and CopyNothing change the clipboard,
    // Tick fires the timer, Yes and No answer 0 and 1, Auto and Manual set auto conversion, Enable
    // and Disable switch the timer.
    enum Kind { Copy, CopyNothing, Tick, Yes, No, Auto, Manual, Enable, Disable } kind;
    QString text;
};
Step Copy(const QString& text) { return {Step::Copy, text}; }
const Step kNothing{Step::CopyNothing, {}};
const Step kTick{Step::Tick, {}};
const Step kYes{Step::Yes, {}};
const Step kNo{Step::No, {}};
const Step kAuto{Step::Auto, {}};
const Step kManual{Step::Manual, {}};
const Step kDisable{Step::Disable, {}};
const Step kEnable{Step::Enable, {}};

// Wraps the text so a converted clipboard is told apart from the original, e.g. "abc" becomes
// "<code>abc>".
QString Converted(const QString& text) { return QStringLiteral("<code>") + text + u'>'; }

// The fields are filled positionally by the table in Scenarios, so their order must match it.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    // What holds at the end.
    std::optional<QString> clipboard;
    bool promptShown;
    // shows and hides count every prompt shown and hidden over the whole scenario, not just at its
    // end.
    int shows;
    int hides;
    // Counts calls of the converter, so a double conversion shows as 2 even where the clipboard
    // looks right.
    int conversions;
    // Expected value of LastText(); an empty QString where the watcher never took a text.
    QString lastText;
};

// Example: "the same text after an image asks again" copies kMail, ticks (shows 1), answers no
// (hides 1), empties the clipboard and ticks, then copies kMail again and ticks, so the prompt
// comes back: shows 2, hides 1, still shown.
std::vector<Scenario> Scenarios() {
    return {
        {"yes converts and the next ticks do nothing",
         {Copy(kMail), kTick, kYes, kTick, kTick},
         Converted(kMail),
         false,
         1,
         1,
         1,
         Converted(kMail)},
        {"prompt stays while the clipboard keeps the text",
         {Copy(kMail), kTick, kTick, kTick},
         kMail,
         true,
         1,
         0,
         0,
         kMail},
        {"no leaves the clipboard and asks nothing again for the same text",
         {Copy(kMail), kTick, kNo, kTick, Copy(kMail), kTick},
         kMail,
         false,
         1,
         1,
         0,
         kMail},
        {"the same text after an image asks again",
         {Copy(kMail), kTick, kNo, kNothing, kTick, Copy(kMail), kTick},
         kMail,
         true,
         2,
         1,
         0,
         kMail},
        {"another text drops the prompt, the tick after examines it",
         {Copy(kMail), kTick, Copy(kOther), kTick},
         kOther,
         false,
         1,
         1,
         0,
         kMail},
        {"...and shows a prompt for it",
         {Copy(kMail), kTick, Copy(kOther), kTick, kTick},
         kOther,
         true,
         2,
         1,
         0,
         kOther},
        {"an emptied clipboard drops the prompt without converting",
         {Copy(kMail), kTick, kNothing, kTick, kTick},
         std::nullopt,
         false,
         1,
         1,
         0,
         QString()},
        {"yes leaves a text copied while the prompt is up",
         {Copy(kMail), kTick, Copy(kOther), kYes},
         kOther,
         false,
         1,
         1,
         0,
         kMail},
        {"yes leaves a text over the limit copied while the prompt is up",
         {Copy(kMail), kTick, Copy(kMail + QString(AgentWatcher::kMaxTextLength, u'x')), kYes},
         kMail + QString(AgentWatcher::kMaxTextLength, u'x'),
         false,
         1,
         1,
         0,
         kMail},
        {"yes leaves a text copied after the agent was switched off",
         {Copy(kMail), kTick, kDisable, Copy(kOther), kTick, kYes},
         kOther,
         false,
         1,
         1,
         0,
         kMail},
        {"yes leaves an emptied clipboard",
         {Copy(kMail), kTick, kNothing, kYes},
         std::nullopt,
         false,
         1,
         1,
         0,
         kMail},
        {"a text without an address never asks",
         {Copy(kPlain), kTick, kTick},
         kPlain,
         false,
         0,
         0,
         0,
         kPlain},
        {"always-convert converts at once, once",
         {kAuto, Copy(kMail), kTick, kTick, kTick},
         Converted(kMail),
         false,
         0,
         0,
         1,
         Converted(kMail)},
        {"always-convert leaves a text without an address",
         {kAuto, Copy(kPlain), kTick},
         kPlain,
         false,
         0,
         0,
         0,
         kPlain},
        {"always-convert keeps the last text over an empty clipboard",
         {kAuto, Copy(kPlain), kTick, kNothing, kTick},
         std::nullopt,
         false,
         0,
         0,
         0,
         kPlain},
        {"always-convert leaves an unanswered prompt up",
         {Copy(kMail), kTick, kAuto, kTick, kTick},
         kMail,
         true,
         1,
         0,
         0,
         kMail},
        {"...even when another text comes",
         {Copy(kMail), kTick, kAuto, Copy(kOther), kTick},
         Converted(kOther),
         true,
         1,
         0,
         1,
         Converted(kOther)},
        {"...and its yes then doesn't convert the converted text again",
         {Copy(kMail), kTick, kAuto, Copy(kOther), kTick, kYes, kTick},
         Converted(kOther),
         false,
         1,
         1,
         1,
         Converted(kOther)},
        {"a disabled agent does nothing",
         {kDisable, Copy(kMail), kTick, kTick},
         kMail,
         false,
         0,
         0,
         0,
         QString()},
        {"disabling keeps a prompt up until it is answered",
         {Copy(kMail), kTick, kDisable, Copy(kOther), kTick, kTick},
         kOther,
         true,
         1,
         0,
         0,
         kMail},
        {"enabling again resumes",
         {kDisable, Copy(kMail), kTick, kEnable, kTick},
         kMail,
         true,
         1,
         0,
         0,
         kMail},
        {"leaving always-convert over an empty clipboard forgets the last text",
         {Copy(kMail), kTick, kNo, kAuto, kNothing, kTick, kManual, kTick, Copy(kMail), kTick},
         kMail,
         true,
         2,
         1,
         0,
         kMail},
        {"a text over the limit is left alone",
         {Copy(kMail + QString(AgentWatcher::kMaxTextLength, u'x')), kTick, kTick},
         kMail + QString(AgentWatcher::kMaxTextLength, u'x'),
         false,
         0,
         0,
         0,
         QString()},
        {"a second yes is no answer",
         {Copy(kMail), kTick, kYes, kYes},
         Converted(kMail),
         false,
         1,
         1,
         1,
         Converted(kMail)},
    };
}

// Runs every scenario twice: reading the clipboard every second, and reading
// it only after change notices (as on X11). The outcomes must not differ.
class AgentWatcherTest : public ::testing::TestWithParam<bool> {
protected:
    // Each test gets its own temporary folder, so the settings file does not exist until a test
    // writes it.
    void SetUp() override { settings.INIFilename = dir.filePath(QStringLiteral("glyphveil.ini")); }

    // A watcher that counts its conversions and takes any '@' for an address.
    std::unique_ptr<AgentWatcher> CountingWatcher(FakeClipboard& clipboard, FakePrompt& prompt,
                                                  FakePollTimer& timer, int& conversions) {
        // The converter lambda captures conversions by reference, so that int must outlive the
        // returned watcher, as it does in every test here.
        return std::make_unique<AgentWatcher>(
            clipboard, prompt, timer, settings,
            [&conversions](const QString& text) {
                ++conversions;
                return Converted(text);
            },
            [](const QString& text) { return text.contains(u'@'); });
    }

    // Declared before settings so the folder exists by the time SetUp points the settings file
    // into it.
    QTemporaryDir dir;
    cIniControl settings;
};

TEST_P(AgentWatcherTest, Scenarios) {
    // False reads the clipboard every tick; true reads it only after ClipboardChanged.
    const bool notices = GetParam();
    for (const Scenario& scenario : Scenarios()) {
        SCOPED_TRACE(scenario.name);
        FakeClipboard clipboard;
        FakePrompt prompt;
        FakePollTimer timer;
        int conversions = 0;
        // Fresh fakes per scenario keep the show, hide and write counts from leaking between
        // scenarios.
        const auto made = CountingWatcher(clipboard, prompt, timer, conversions);
        AgentWatcher& watcher = *made;
        // Load comes first; the assert then checks that it left the timer enabled with no settings
        // file.
        watcher.Load();
        watcher.UseChangeNotices(notices);
        ASSERT_TRUE(timer.enabled);
        // Gives the watcher its starting look while the clipboard is empty, so the first Copy step
        // is a new text.
        timer.Fire();  // the look at start, at an empty clipboard
        for (const Step& step : scenario.steps) {
            // Counting the watcher's own writes and clears lets the loop send a change notice
            // after them too, as a real platform does.
            const int writesBefore = clipboard.writes + clipboard.clears;
            bool changed = false;
            switch (step.kind) {
                case Step::Copy:
                    clipboard.text = step.text;
                    changed = true;
                    break;
                case Step::CopyNothing:
                    clipboard.text.reset();
                    changed = true;
                    break;
                case Step::Tick:
                    timer.Fire();
                    break;
                case Step::Yes:
                    watcher.Answer(0);
                    break;
                case Step::No:
                    watcher.Answer(1);
                    break;
                case Step::Auto:
                    watcher.SetAutoConvert(true);
                    break;
                case Step::Manual:
                    watcher.SetAutoConvert(false);
                    break;
                case Step::Enable:
                    watcher.SetTimerEnabled(true);
                    break;
                case Step::Disable:
                    watcher.SetTimerEnabled(false);
                    break;
            }
            // The platform announces every new owner, our own writes included.
            if (changed || clipboard.writes + clipboard.clears != writesBefore)
                watcher.ClipboardChanged();
        }
        // Only the end state is checked, after the last step.
        EXPECT_EQ(clipboard.text, scenario.clipboard);
        EXPECT_EQ(watcher.PromptShown(), scenario.promptShown);
        EXPECT_EQ(prompt.shows, scenario.shows);
        EXPECT_EQ(prompt.hides, scenario.hides);
        EXPECT_EQ(conversions, scenario.conversions);
        EXPECT_EQ(watcher.LastText(), scenario.lastText);
    }
}

// Runs every scenario once with false (reading every tick) and once with true (reading on notice).
INSTANTIATE_TEST_SUITE_P(ReadEveryTickAndOnNotice, AgentWatcherTest, ::testing::Bool());

// The text present at Load is never examined, even after three ticks. Then kOther and kMail are
// copied in turn: auto conversion converts both (2), while asking shows one prompt, because the
// tick that sees kMail only drops the kOther prompt.
TEST_F(AgentWatcherTest, TheTextOnTheClipboardAtStartIsNeverExamined) {
    for (const bool autoConvert : {false, true}) {
        SCOPED_TRACE(autoConvert ? "always convert" : "asking");
        // Written before Load so the new watcher reads the mode from the file.
        settings.WriteINI("Setting.Agent", "AutoConvert", autoConvert ? "True" : "False");
        FakeClipboard clipboard;
        clipboard.text = kMail;
        FakePrompt prompt;
        FakePollTimer timer;
        int conversions = 0;
        const auto watcher = CountingWatcher(clipboard, prompt, timer, conversions);
        watcher->Load();
        for (int i = 0; i < 3; ++i) timer.Fire();
        EXPECT_EQ(clipboard.text, kMail);
        EXPECT_EQ(prompt.shows + conversions, 0);
        // The next copy is new, even of the same text after another one.
        clipboard.text = kOther;
        timer.Fire();
        clipboard.text = kMail;
        timer.Fire();
        EXPECT_EQ(autoConvert ? conversions : prompt.shows, autoConvert ? 2 : 1);
    }
}

// A long text is looked at and converted by a worker: the tick returns at
// once, and a text copied before the worker is done is never replaced.
TEST_F(AgentWatcherTest, ALongTextIsConvertedOffTheTickAndOnlyWhileStillOnTheClipboard) {
    // processEvents in waitForWorker needs an application object; one is made only when none
    // exists yet, and the unique_ptr deletes it when the test ends.
    int argc = 1;
    char name[] = "agent_watcher_test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    const auto waitForWorker = [](const AgentWatcher& watcher) {
        QElapsedTimer clock;
        clock.start();
        // Polls events in 10 ms slices for up to a minute; if the worker is still busy, the
        // expectation after the loop fails.
        while (watcher.Busy() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(watcher.Busy());
    };
    // kMail plus kAtOnceUpTo extra characters puts the text over the at-once length, so it goes to
    // the worker.
    const QString longMail = kMail + QString(AgentWatcher::kAtOnceUpTo, u'x');
    const struct {
        const char* what;
        bool autoConvert;
        bool copyMeanwhile;
    } cases[] = {{"always convert", true, false},
                 {"always convert, another copy meanwhile", true, true},
                 {"asking, yes", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.WriteINI("Setting.Agent", "AutoConvert", c.autoConvert ? "True" : "False");
        FakeClipboard clipboard;
        FakePrompt prompt;
        FakePollTimer timer;
        int conversions = 0;
        const auto watcher = CountingWatcher(clipboard, prompt, timer, conversions);
        watcher->Load();
        timer.Fire();
        clipboard.text = longMail;
        timer.Fire();
        // The tick has returned while the worker still runs.
        EXPECT_TRUE(watcher->Busy());
        // This copy lands before the worker finishes, so the expected end text is kOther,
        // untouched.
        if (c.copyMeanwhile) clipboard.text = kOther;
        waitForWorker(*watcher);
        // When asking, the worker ends in a prompt; after yes the clipboard still holds the long
        // text until a second worker run replaces it.
        if (!c.autoConvert) {
            ASSERT_EQ(prompt.shows, 1);
            watcher->Answer(0);
            EXPECT_EQ(clipboard.text, longMail);
            waitForWorker(*watcher);
        }
        EXPECT_EQ(clipboard.text, c.copyMeanwhile ? kOther : Converted(longMail));
    }
}

// With change notices, sixty idle ticks read the clipboard once, at start; one notice then costs a
// single read over the next two ticks.
TEST_F(AgentWatcherTest, IdleTicksReadTheClipboardOnlyAfterANotice) {
    FakeClipboard clipboard;
    clipboard.text = kPlain;
    FakePrompt prompt;
    FakePollTimer timer;
    // Built without a converter or detector, unlike CountingWatcher.
    AgentWatcher watcher(clipboard, prompt, timer, settings);
    watcher.Load();
    watcher.UseChangeNotices(true);
    for (int i = 0; i < 60; ++i) timer.Fire();
    EXPECT_EQ(watcher.Reads(), 1);
    watcher.ClipboardChanged();
    timer.Fire();
    timer.Fire();
    EXPECT_EQ(watcher.Reads(), 2);
}

// Unload writes Enabled and AutoConvert as "True"/"False", and Load also accepts "1"/"0".
TEST_F(AgentWatcherTest, LoadAndUnloadUseTheAgentsKeys) {
    FakeClipboard clipboard;
    FakePrompt prompt;
    FakePollTimer timer;
    {
        AgentWatcher watcher(clipboard, prompt, timer, settings);
        watcher.Load();  // no settings file: enabled, asking
        EXPECT_TRUE(watcher.TimerEnabled());
        EXPECT_FALSE(watcher.AutoConvert());
        watcher.SetTimerEnabled(false);
        watcher.SetAutoConvert(true);
        // Unload reports success for the settings it wrote.
        EXPECT_TRUE(watcher.Unload());
    }
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "Enabled", "?"), "False");
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "AutoConvert", "?"), "True");

    settings.WriteINI("Setting.Agent", "Enabled", "1");
    settings.WriteINI("Setting.Agent", "AutoConvert", "0");
    AgentWatcher again(clipboard, prompt, timer, settings);
    again.Load();
    EXPECT_TRUE(again.TimerEnabled());
    EXPECT_FALSE(again.AutoConvert());
}

// The watcher converts with the Setting.Agent keys and ignores Setting.Main. Keys written after
// Load still take effect at the next conversion.
TEST_F(AgentWatcherTest, ConvertsWithItsOwnKeysAndReadsThemAfresh) {
    FakeClipboard clipboard;
    FakePrompt prompt;
    FakePollTimer timer;
    AgentWatcher watcher(clipboard, prompt, timer, settings);
    watcher.Load();
    // Auto conversion, so no prompt is ever shown (checked at the end).
    watcher.SetAutoConvert(true);
    // The starting look, at an empty clipboard, so the copy of kMail counts as new.
    timer.Fire();
    // What the main window writes when it closes is its own business.
    settings.WriteINI("Setting.Main", "EncodeType", "1");
    settings.WriteINI("Setting.Main", "UseHexCode", "2");
    clipboard.text = kMail;
    timer.Fire();
    ASSERT_TRUE(clipboard.text.has_value());
    // No keys: JavaScript output (EncodeType 3).
    EXPECT_TRUE(clipboard.text->contains(u"document.write")) << clipboard.text->toStdString();
    EXPECT_FALSE(clipboard.text->contains(u"taro@example.jp"));

    // With EncodeType 0 and UseHexCode 0 the output holds "&#" and no document.write.
    settings.WriteINI("Setting.Agent", "EncodeType", "0");
    settings.WriteINI("Setting.Agent", "UseHexCode", "0");
    clipboard.text = kOther;
    timer.Fire();
    EXPECT_FALSE(clipboard.text->contains(u"document.write"));
    EXPECT_TRUE(clipboard.text->contains(u"&#")) << clipboard.text->toStdString();
    EXPECT_EQ(prompt.shows, 0);
}

}  // namespace
}  // namespace glyphveil::test
