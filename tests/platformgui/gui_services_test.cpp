// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/gui/clipboard.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

TEST(ServicesTest, QtImplementationsUntilFakesAreInstalledForAScope) {
    EXPECT_EQ(CurrentServices().clipboard, QtServices().clipboard);
    {
        test::FakeMessageBoxes messages;
        Services partial;
        partial.messages = &messages;
        ScopedServices scope(partial);
        EXPECT_EQ(CurrentServices().messages, &messages);
        EXPECT_EQ(CurrentServices().opener, QtServices().opener);  // not given: kept
        {
            test::InstalledFakes fakes;
            EXPECT_EQ(CurrentServices().messages, &fakes.messages);
        }
        EXPECT_EQ(CurrentServices().messages, &messages);
    }
    EXPECT_EQ(CurrentServices().messages, QtServices().messages);
}

TEST(ServicesTest, BoxesWithoutATitleAreTitledGlyphveil) {
    test::FakeMessageBoxes boxes;
    boxes.answers = {MsgAnswer::Yes};
    boxes.typed = {QStringLiteral("a@example.com")};

    EXPECT_EQ(boxes.Show(nullptr, QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo),
              MsgAnswer::Yes);
    EXPECT_EQ(boxes.Show(nullptr, QStringLiteral("!"), MsgIcon::Warning, MsgButtons::Ok,
                         QStringLiteral("エラーが発生しました")),
              MsgAnswer::Ok);
    EXPECT_EQ(boxes.InputBox(nullptr, QStringLiteral("address?")), QStringLiteral("a@example.com"));
    EXPECT_EQ(boxes.InputBox(nullptr, QStringLiteral("again?"), QStringLiteral("T")), QString());

    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Glyphveil"));
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("エラーが発生しました"));
    ASSERT_EQ(boxes.inputs.size(), 2u);
    EXPECT_EQ(boxes.inputs[0].title, QStringLiteral("Glyphveil"));
    EXPECT_EQ(boxes.inputs[1].title, QStringLiteral("T"));
    EXPECT_EQ(boxes.unansweredQuestions, 0);
}

TEST(QtClipboardTest, HoldsPlainText) {
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText(QStringLiteral("メール a@example.com")));
    EXPECT_TRUE(clipboard.HasText());
    EXPECT_EQ(clipboard.GetText(), QStringLiteral("メール a@example.com"));
    clipboard.Clear();
    EXPECT_FALSE(clipboard.HasText());
}

TEST(QtDocumentOpenerTest, RecognisesAddressesAndRefusesMissingFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/", true}, {"mailto:a@example.com", true},
        {"file:///tmp/x.htm", true},    {"/tmp/x.htm", false},
        {"C:/x.htm", false},            {"page.htm", false},
        {"1a:b", false},                {"", false},
    };
    for (const auto& [target, url] : cases)
        EXPECT_EQ(LooksLikeUrl(QString::fromLatin1(target)), url) << target;

    // Nothing is handed to the desktop for a file that isn't there.
    QtDocumentOpener opener;
    EXPECT_FALSE(opener.Open(QStringLiteral("/no/such/folder/page.htm")));
    EXPECT_FALSE(opener.Open(QString()));
}

}  // namespace
}  // namespace glyphveil
