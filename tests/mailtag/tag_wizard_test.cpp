// SPDX-License-Identifier: MIT
// The wizard's rules without a window: page order, checks, closing, paths.
#include <gtest/gtest.h>

#include "engine/engine_options.h"
#include "engine/random_source.h"
#include "mailtag/tag_wizard.h"

namespace glyphveil {
namespace {

// With LinkStyle::Address, PageAfter(kStylePage) jumps to kReadyPage and PageBefore(kReadyPage)
// returns to kStylePage; the other two styles pass through kLinkTextPage in both directions.
TEST(TagWizardRulesTest, TheLinkTextPageIsSkippedBothWaysWhenTheLinkShowsTheAddress) {
    // One choices object is reused, and only its style changes between rounds.
    WizardChoices choices;
    for (LinkStyle style :
         {LinkStyle::Address, LinkStyle::TextWithoutTags, LinkStyle::TextWithTags}) {
        choices.style = style;
        const bool skip = style == LinkStyle::Address;
        EXPECT_EQ(PageAfter(kStylePage, choices), skip ? kReadyPage : kLinkTextPage);
        EXPECT_EQ(PageBefore(kReadyPage, choices), skip ? kStylePage : kLinkTextPage);
        // Assumes the page constants are consecutive integers; every page before the style page
        // simply advances by one, whatever the style.
        for (int page = kWelcomePage; page < kStylePage; ++page)
            EXPECT_EQ(PageAfter(page, choices), page + 1);
    }
}

TEST(TagWizardRulesTest, EachPageRefusesWhatItMisses) {
    // A check that rejects everything, given only to pages that have no check of their own.
    const AddressCheck neverAnAddress = [](const QString&) { return false; };
    const AddressCheck detector = MailAddressDetector();
    struct Case {
        const char* what;
        int page;
        WizardChoices choices;
        PageProblem problem;
    };
    // Builds default choices and applies one change, so each row differs from the defaults only in
    // what it names.
    auto with = [](auto change) {
        WizardChoices c;
        change(c);
        return c;
    };
    // The rows show several rules: saving needs both a folder and a file name; when only showing,
    // an empty folder is fine; "info.example.jp" has no at sign and fails the detector; a link
    // text of one blank counts as text.
    const Case cases[] = {
        {"show only", kOutputPage, with([](WizardChoices&) {}), PageProblem::None},
        {"save, no folder", kOutputPage, with([](WizardChoices& c) {
             c.saveToFile = true;
             c.fileName = "t.html";
         }),
         PageProblem::NoFolder},
        {"save, no name", kOutputPage, with([](WizardChoices& c) {
             c.saveToFile = true;
             c.folder = "/tmp";
         }),
         PageProblem::NoFileName},
        {"show, texts ignored", kOutputPage, with([](WizardChoices& c) { c.folder = ""; }),
         PageProblem::None},
        {"no address", kAddressPage, with([](WizardChoices&) {}), PageProblem::NoAddress},
        {"no at sign", kAddressPage, with([](WizardChoices& c) { c.address = "info.example.jp"; }),
         PageProblem::NotAnAddress},
        {"an address", kAddressPage, with([](WizardChoices& c) { c.address = "info@example.jp"; }),
         PageProblem::None},
        {"no text", kLinkTextPage,
         with([](WizardChoices& c) { c.style = LinkStyle::TextWithTags; }),
         PageProblem::NoLinkText},
        {"a text", kLinkTextPage, with([](WizardChoices& c) {
             c.style = LinkStyle::TextWithoutTags;
             c.linkText = " ";
         }),
         PageProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPage(c.page, c.choices, detector), c.problem) << c.what;
    // The checks of the other pages never run.
    for (int page : {kWelcomePage, kEncodeTypePage, kStylePage, kReadyPage})
        EXPECT_EQ(CheckPage(page, WizardChoices{}, neverAnAddress), PageProblem::None) << page;
    // Of the two address problems, only NotAnAddress is reported as a question.
    EXPECT_TRUE(ProblemIsQuestion(PageProblem::NotAnAddress));
    EXPECT_FALSE(ProblemIsQuestion(PageProblem::NoAddress));
}

TEST(TagWizardRulesTest, ClosingAsksOnlyWhenSomethingWouldBeLost) {
    struct Case {
        bool empty, copied, saved;
        bool asks;
        CloseAction onYes, onNo;
    };
    // An empty tag asks, and Yes closes without remembering; an unkept tag asks, and Yes closes
    // and remembers; a copied or saved tag never asks and closes and remembers on either answer;
    // No keeps the wizard open only when a question was asked.
    const Case cases[] = {
        {true, false, false, true, CloseAction::Close, CloseAction::Stay},
        {false, false, false, true, CloseAction::CloseAndRemember, CloseAction::Stay},
        {false, true, false, false, CloseAction::CloseAndRemember, CloseAction::CloseAndRemember},
        {false, false, true, false, CloseAction::CloseAndRemember, CloseAction::CloseAndRemember},
    };
    for (const Case& c : cases) {
        // A non-empty question text is what means the user is asked.
        EXPECT_EQ(!CloseQuestion(c.empty, c.copied, c.saved).isEmpty(), c.asks);
        EXPECT_EQ(CloseOutcome(c.empty, c.copied, c.saved, true), c.onYes);
        EXPECT_EQ(CloseOutcome(c.empty, c.copied, c.saved, false), c.onNo);
    }
}

TEST(TagWizardRulesTest, SavePathAddsOneSlashAndNoExtension) {
    // A slash is added only when the folder does not already end with one, so "/" gives
    // "/tag.html", and "mail" gets no ".html" added.
    EXPECT_EQ(WizardSavePath("/home/u/www", "mail"), QStringLiteral("/home/u/www/mail"));
    EXPECT_EQ(WizardSavePath("/home/u/www/", "tag.html"), QStringLiteral("/home/u/www/tag.html"));
    EXPECT_EQ(WizardSavePath("/", "tag.html"), QStringLiteral("/tag.html"));
}

TEST(TagWizardRulesTest, OpeningTagHasNoClassAndKeepsTheAddressAsTyped) {
    // The quotes inside the address are not escaped, and the tag carries no class attribute.
    EXPECT_EQ(OpeningMailTag(QStringLiteral("a \"b\"@c")),
              QStringLiteral("<a href=\"mailto:a \"b\"@c\">"));
}

// Reveal on gesture: the tag holds no address in any style; a link that
// shows the address shows the caption instead, one that shows the user's
// text keeps it (as text, or as HTML).
TEST(TagWizardRulesTest, RevealOnGestureHidesTheAddressInEveryStyle) {
    // Each style's expected fragment: the Address style shows a data-reveal-text attribute, plain
    // text is HTML-escaped to &lt;us&gt;, and text with tags keeps its markup.
    const struct {
        LinkStyle style;
        const char* shown;
    } cases[] = {
        {LinkStyle::Address, "data-reveal-text="},
        {LinkStyle::TextWithoutTags, ">Write &lt;us&gt;</a>"},
        {LinkStyle::TextWithTags, "><b>Write</b> <i>us</i></a>"},
    };
    for (const auto& c : cases) {
        WizardChoices choices;
        choices.address = QStringLiteral("taro@example.jp");
        choices.encodeType = kEncodeReveal;
        choices.style = c.style;
        // Markup is used only for TextWithTags, so the escaping check in the plain-text row is
        // meaningful.
        choices.linkText = c.style == LinkStyle::TextWithTags
                               ? QStringLiteral("<b>Write</b> <i>us</i>")
                               : QStringLiteral("Write <us>");
        const QString tag =
            ConvertWizardTag(choices, [] { return std::make_shared<RandomSource>(4); });
        // Checking the domain alone shows that no part of the address after the at sign appears
        // anywhere in the tag.
        EXPECT_FALSE(tag.contains(QStringLiteral("example.jp"))) << tag.toStdString();
        EXPECT_TRUE(tag.contains(QStringLiteral("data-reveal-mail="))) << tag.toStdString();
        EXPECT_TRUE(tag.contains(QLatin1String(c.shown))) << tag.toStdString();
    }
}

}  // namespace
}  // namespace glyphveil
