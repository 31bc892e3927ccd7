// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls/form_setup.h"
#include "frame/localised_text.h"
#include "mailtag/ask_mail_tag.h"
#include "mailtag/frm_mail_addr.h"
#include "mailtag/mail_tag.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

// Drives the mail-address dialog FrmMailAddr through its child widgets, looked up by object name,
// and checks several things: its texts in both languages, its fixed layout, when Continue is
// enabled, the tag it hands back, and what Cancel or the close box leave behind. Each Dialog shows
// a newly built form, and its finders mark the test failed when a named child is absent. Tests
// that switch the language save the global setting first and restore it at the end. The last two
// tests call the ask-mail-tag entry points: the simple one answers through faked input prompts,
// the detailed one answers the modal dialog from a timer that fires inside its event loop.
struct Dialog {
    Dialog() { form.show(); }
    template <typename T>
    T* Find(const char* name) {
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void; the streamed name tells which child was not found.
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* Address() { return Find<QLineEdit>("txtSendAddr"); }
    QLineEdit* LinkText() { return Find<QLineEdit>("txtShowText"); }
    QLineEdit* Style() { return Find<QLineEdit>("txtStyle"); }
    // Object names follow an indexed pattern: Chk(0) is the show-address box, Cmd(0) is Continue
    // and Cmd(1) is Cancel.
    QCheckBox* ShowAddress() { return Find<QCheckBox>("Chk(0)"); }
    QPushButton* Continue() { return Find<QPushButton>("Cmd(0)"); }
    QPushButton* Cancel() { return Find<QPushButton>("Cmd(1)"); }

    // Built before the constructor body runs, so show() acts on a finished form.
    FrmMailAddr form;
};

TEST(FrmMailAddrTest, TextsInEitherLanguage) {
    // Saved here and restored at the end, so later tests see the language that was set before this
    // one.
    const bool wasJapanese = UseJapanese();
    struct Texts {
        bool japanese;
        const char16_t* title;
        const char16_t* labels[3];
        const char16_t* showAddress;
        const char16_t* buttons[2];
    };
    const Texts cases[] = {
        {true,
         u"詳細な指定を行ったメール送信タグ",
         {u"送信先(&T):", u"リンクに表示するテキスト(&X):", u"表示に適用するスタイル名(&Y):"},
         u"送信先を表示する(&S)",
         {u"続行(&O)", u"キャンセル(&C)"}},
        {false,
         u"Send-Mail Tag with Details",
         {u"&To:", u"Link te&xt:", u"St&yle class name:"},
         u"&Show the address as the link text",
         {u"C&ontinue", u"&Cancel"}},
    };
    for (const Texts& c : cases) {
        SetUseJapanese(c.japanese);
        // A new Dialog per case, built after the language is set, so each case gets a form made
        // under that setting.
        Dialog d;
        EXPECT_EQ(d.form.windowTitle(), QString::fromUtf16(c.title));
        const char* const labels[] = {"Lbl(0)", "Lbl(1)", "Lbl(2)"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.Find<QLabel>(labels[i])->text(), QString::fromUtf16(c.labels[i]));
        EXPECT_EQ(d.ShowAddress()->text(), QString::fromUtf16(c.showAddress));
        EXPECT_EQ(d.Continue()->text(), QString::fromUtf16(c.buttons[0]));
        EXPECT_EQ(d.Cancel()->text(), QString::fromUtf16(c.buttons[1]));
        // Being the default button, Continue is what Enter activates.
        EXPECT_TRUE(d.Continue()->isDefault());
        EXPECT_FALSE(d.form.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(d.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    }
    SetUseJapanese(wasJapanese);
}

TEST(FrmMailAddrTest, NothingIsCutAndTheDesignWidthIsKept) {
    Dialog d;
    // Lets pending show and layout events run, so the sizes read below are the laid-out ones.
    QApplication::processEvents();
    const int width = d.form.width();
    // The design width of 4800 twips, converted to pixels for this form's screen, is a lower
    // bound.
    EXPECT_GE(width, TwipsToPixels(4800, &d.form));
    // The title with room for the title bar's buttons.
    EXPECT_GE(width, d.form.fontMetrics().horizontalAdvance(d.form.windowTitle()));
    for (QWidget* child : d.form.findChildren<QWidget*>()) {
        // Hidden children are skipped, since their geometry is not laid out.
        if (!child->isVisible()) continue;
        EXPECT_GE(child->width(), child->minimumSizeHint().width())
            << child->objectName().toStdString();
        EXPECT_GE(child->height(), child->minimumSizeHint().height())
            << child->objectName().toStdString();
    }
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(d.form.minimumSize(), d.form.maximumSize());  // a fixed size
}

TEST(FrmMailAddrTest, ContinueNeedsAnAddressAndALinkText) {
    struct Case {
        const char* address;
        const char* linkText;
        bool showAddress;
        bool enabled;
    };
    // Continue needs an address plus either a link text or the show-address box: ("a@b", "", true)
    // is enabled because the address stands in for the text, while ("", "text", false) is not.
    const Case cases[] = {
        {"", "", false, false},    {"", "text", false, false},   {"", "", true, false},
        {"a@b", "", false, false}, {"a@b", "text", false, true}, {"a@b", "", true, true},
    };
    Dialog d;
    // The fields start empty, so Continue starts disabled.
    EXPECT_FALSE(d.Continue()->isEnabled()) << "on opening";
    for (const Case& c : cases) {
        d.Address()->setText(QString::fromLatin1(c.address));
        d.LinkText()->setText(QString::fromLatin1(c.linkText));
        // Clicking, not setChecked, goes through the same path as a user; the box's state carries
        // over from the previous row, so it is clicked only when it differs.
        if (d.ShowAddress()->isChecked() != c.showAddress) d.ShowAddress()->click();
        EXPECT_EQ(d.Continue()->isEnabled(), c.enabled)
            << c.address << "|" << c.linkText << "|" << c.showAddress;
    }
}

TEST(FrmMailAddrTest, ShowingTheAddressDisablesTheLinkTextButKeepsIt) {
    Dialog d;
    d.Address()->setText(QStringLiteral("a@b"));
    d.LinkText()->setText(QStringLiteral("kept"));
    // Checking the box disables the link-text field but leaves "kept" in it, and the tag then uses
    // the address as its link text.
    d.ShowAddress()->click();
    EXPECT_FALSE(d.LinkText()->isEnabled());
    EXPECT_EQ(d.LinkText()->text(), QStringLiteral("kept"));
    d.Continue()->click();
    EXPECT_EQ(d.form.MailTag(), MakeMailTag(QStringLiteral("a@b"), QStringLiteral("a@b")));
    // Continue hides the form rather than destroying it, so the same form can be shown again
    // below.
    EXPECT_FALSE(d.form.isVisible());

    d.form.show();
    d.ShowAddress()->click();
    EXPECT_TRUE(d.LinkText()->isEnabled());
    // A style of one blank is not treated as empty: it reaches MakeMailTag as " ".
    d.Style()->setText(QStringLiteral(" "));
    d.Continue()->click();
    EXPECT_EQ(d.form.MailTag(),
              MakeMailTag(QStringLiteral("a@b"), QStringLiteral("kept"), QStringLiteral(" ")));
}

TEST(FrmMailAddrTest, CancelAndTheCloseBoxGiveNoTag) {
    Dialog d;
    d.Address()->setText(QStringLiteral("a@b"));
    d.ShowAddress()->click();
    d.Continue()->click();
    // ASSERT, because the Cancel check below means nothing without a tag to clear.
    ASSERT_FALSE(d.form.MailTag().isEmpty());
    d.form.show();
    d.Cancel()->click();
    EXPECT_TRUE(d.form.MailTag().isEmpty());
    EXPECT_FALSE(d.form.isVisible());

    // A separate dialog that never had Continue pressed, so closing it cannot leave an earlier tag
    // behind.
    Dialog fresh;
    fresh.Address()->setText(QStringLiteral("a@b"));
    fresh.form.close();
    EXPECT_FALSE(fresh.form.isVisible());
    EXPECT_TRUE(fresh.form.MailTag().isEmpty());
}

TEST(AskMailTagTest, SimpleTagAsksForTheAddress) {
    const bool wasJapanese = UseJapanese();
    // English is forced so that the prompt can be compared with its English text.
    SetUseJapanese(false);
    test::InstalledFakes fakes;
    // The fake answers prompts in order: an address, then an empty string; the third call has no
    // queued answer, yet all three calls are recorded in inputs.
    fakes.messages.typed = {QStringLiteral("me@example.jp"), QString()};
    EXPECT_EQ(AskSimpleMailTag(nullptr),
              MakeMailTag(QStringLiteral("me@example.jp"), QStringLiteral("me@example.jp")));
    EXPECT_EQ(AskSimpleMailTag(nullptr), QString());
    EXPECT_EQ(AskSimpleMailTag(nullptr), QString());  // cancelled
    ASSERT_EQ(fakes.messages.inputs.size(), 3u);
    EXPECT_EQ(fakes.messages.inputs[0].prompt,
              QStringLiteral("Please enter the recipient's mail address."));
    EXPECT_EQ(fakes.messages.inputs[0].title, QStringLiteral("Glyphveil"));
    SetUseJapanese(wasJapanese);
}

TEST(AskMailTagTest, DetailedTagRunsTheDialogModally) {
    QWidget owner;
    owner.show();
    // Never hang on a dialog left open by a failed step.
    QTimer guard;
    // After five seconds this closes any modal widget still open, so a failed step inside the
    // lambda cannot leave the modal loop waiting forever.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    guard.start(5000);
    // A zero-delay timer fires only when an event loop runs, which here is the modal loop inside
    // AskDetailedMailTag, so the dialog is already active.
    QTimer::singleShot(0, [&owner] {
        auto* dialog = qobject_cast<FrmMailAddr*>(QApplication::activeModalWidget());
        // ASSERT in a lambda returns only from the lambda; the guard timer is what ends the dialog
        // if this fails.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtSendAddr"))
            ->setText(QStringLiteral("a@b"));
        dialog->findChild<QCheckBox*>(QStringLiteral("Chk(0)"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    });
    EXPECT_EQ(AskDetailedMailTag(&owner),
              MakeMailTag(QStringLiteral("a@b"), QStringLiteral("a@b")));
    // findChildren searches recursively, so an empty result means no FrmMailAddr remains anywhere
    // under the owner once the call returns.
    EXPECT_TRUE(owner.findChildren<FrmMailAddr*>().isEmpty()) << "the dialog outlived its answer";
}

}  // namespace
}  // namespace glyphveil
