// SPDX-License-Identifier: MIT
// Mail-send tags put into the main window.
#include <QLineEdit>

#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "mailtag/mail_tag.h"
#include "mainwindow/main_conversion.h"

namespace glyphveil::test {
namespace {

// The class adds the two helpers that these tag tests share to the main window fixture.
class FrmMainTagsTest : public MainWindowTest {
protected:
    // Storing EncodeType 0 before opening makes the converted tags use decimal entities, such as
    // the &#109; checked below.
    void OpenDecimal() {
        Store(QStringLiteral("EncodeType"), QStringLiteral("0"));
        Open();
    }
    // The expected result is built with the same options that the tag action ticks in the window:
    // tags kept, quoted values converted, and no no-script text.
    static QString TagConverted(const QString& tag) {
        MainConversionOptions options;
        options.noConvertHtmlTag = true;
        options.convertInQuotes = true;
        return ConvertMainText(options, tag, QString());
    }
};

TEST_F(FrmMainTagsTest, SimpleTagReplacesTheSourceAndIsConvertedWithTagsKept) {
    OpenDecimal();
    Text1()->setPlainText(QStringLiteral("replaced without a question"));
    // The fake input box answers with queued text. A trigger with nothing queued acts as a
    // cancelled prompt.
    fakes_.messages.typed.push_back(QStringLiteral("me@example.jp"));
    Item(QStringLiteral("MHtmlSub(0)"))->trigger();

    ASSERT_EQ(fakes_.messages.inputs.size(), 1u);
    const FakeMessageBoxes::Input& input = fakes_.messages.inputs[0];
    EXPECT_EQ(input.prompt, QStringLiteral("送信先のメールアドレスを入力してください。"));
    EXPECT_EQ(input.title, QStringLiteral("Glyphveil"));
    EXPECT_TRUE(input.defaultText.isEmpty());
    // The prompt must be owned by the main window and must start with no default address.
    EXPECT_EQ(input.owner, window_.get());

    const QString tag =
        MakeMailTag(QStringLiteral("me@example.jp"), QStringLiteral("me@example.jp"));
    // The simple tag uses the typed address as both the link target and the shown text.
    EXPECT_EQ(BoxText(Text1()), tag);
    EXPECT_TRUE(Check(0)->isChecked());
    EXPECT_TRUE(Check(1)->isChecked());
    EXPECT_TRUE(Check(1)->isEnabled());
    EXPECT_EQ(BoxText(Text2()), TagConverted(tag));
    // The tag itself stays readable, while the quoted link value is coded in decimal from its
    // first character.
    EXPECT_TRUE(BoxText(Text2()).startsWith(QStringLiteral("<a href=\"&#109;")));
    // A successful tag shows no message box.
    EXPECT_TRUE(fakes_.messages.boxes.empty());
}

TEST_F(FrmMainTagsTest, CancelledOrEmptyAddressChangesNothing) {
    OpenDecimal();
    Text1()->setPlainText(QStringLiteral("kept"));
    Item(QStringLiteral("MHtmlSub(0)"))->trigger();  // cancelled
    fakes_.messages.typed.push_back(QString());
    Item(QStringLiteral("MHtmlSub(0)"))->trigger();  // empty
    // Both triggers must ask for an address, yet neither a cancel nor an empty answer touches the
    // source box or Check(0).
    EXPECT_EQ(fakes_.messages.inputs.size(), 2u);
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("kept"));
    EXPECT_FALSE(Check(0)->isChecked());
}

// Even with real-time conversion stored on, a tag made without the automatic mark must leave the
// result box empty. Cmd(0) stays enabled so the user can convert by hand.
TEST_F(FrmMainTagsTest, WithoutTheAutomaticMarkTheResultEndsEmptyEvenInRealTime) {
    Store(QStringLiteral("RealTimeEncoding"), QStringLiteral("1"));
    Store(QStringLiteral("MakeTag.AutoEncoding"), QStringLiteral("False"));
    OpenDecimal();
    fakes_.messages.typed.push_back(QStringLiteral("a@b"));
    Item(QStringLiteral("MHtmlSub(0)"))->trigger();
    EXPECT_EQ(BoxText(Text1()), MakeMailTag(QStringLiteral("a@b"), QStringLiteral("a@b")));
    EXPECT_TRUE(BoxText(Text2()).isEmpty());
    EXPECT_TRUE(Cmd(0)->isEnabled());

    // The mark flips with each choice.
    Item(QStringLiteral("MHtmlSub(3)"))->trigger();
    EXPECT_TRUE(Item(QStringLiteral("MHtmlSub(3)"))->isChecked());
}

// The answer is registered before trigger() because the dialog is modal, and trigger() does not
// return until the dialog closes.
TEST_F(FrmMainTagsTest, DetailedTagComesFromTheDialog) {
    OpenDecimal();
    WhenModalShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("FrmMailAddr"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtSendAddr"))
            ->setText(QStringLiteral("a@b"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtShowText"))
            ->setText(QStringLiteral("お問い合わせ"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtStyle"))->setText(QStringLiteral("mail"));
        // In the dialog, Cmd(0) accepts the entries and Cmd(1), used in the second answer, cancels
        // them.
        dialog->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    });
    Item(QStringLiteral("MHtmlSub(1)"))->trigger();
    const QString tag =
        MakeMailTag(QStringLiteral("a@b"), QStringLiteral("お問い合わせ"), QStringLiteral("mail"));
    EXPECT_EQ(BoxText(Text1()), tag);
    // The detailed tag is converted with the same options as the simple one.
    EXPECT_EQ(BoxText(Text2()), TagConverted(tag));

    // Cancelled: nothing changes, and the next dialog starts empty.
    Text1()->setPlainText(QStringLiteral("kept"));
    WhenModalShown([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("txtSendAddr"))->text().isEmpty());
        dialog->findChild<QLineEdit*>(QStringLiteral("txtSendAddr"))
            ->setText(QStringLiteral("x@y"));
        dialog->findChild<QPushButton*>(QStringLiteral("Cmd(1)"))->click();
    });
    Item(QStringLiteral("MHtmlSub(1)"))->trigger();
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("kept"));
}

}  // namespace
}  // namespace glyphveil::test
