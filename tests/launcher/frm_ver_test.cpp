// SPDX-License-Identifier: MIT
#include "launcher/frm_ver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/link_label.h"
#include "frame/localised_text.h"
#include "launcher/version_info.h"
#include "tests/support/fake_services.h"
#include "tests/support/fake_system_info.h"

namespace glyphveil::test {
namespace {

// SetUp records the current language choice so TearDown can put it back, and fills the fake system
// info that the dialog reads for its OS line.
class FrmverTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasJapanese_ = UseJapanese();
        // With this os-release text and kernel release, the OS label is expected to read "Debian
        // GNU/Linux 12 (bookworm) Build: 6.1.0-18-amd64", which is PRETTY_NAME without its quotes
        // followed by " Build: " and the kernel release.
        system_.osRelease = QStringLiteral("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        system_.kernelRelease = QStringLiteral("6.1.0-18-amd64");
    }
    void TearDown() override { SetUseJapanese(wasJapanese_); }

    // Builds the dialog over the fixture's fake system info and shows it, so that visibility
    // checks and key clicks reach a live window.
    std::unique_ptr<Frmver> Open() {
        auto dialog = std::make_unique<Frmver>(Frmver::Setup{&system_});
        dialog->show();
        return dialog;
    }
    // Looks a child up by objectName. A missing child fails the test but still returns null, so
    // the caller's dereference is the next thing to go wrong.
    template <typename T>
    static T* Find(QWidget* form, const char* name) {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    InstalledFakes fakes_;
    FakeSystemInfo system_;
    bool wasJapanese_ = false;
};

TEST_F(FrmverTest, ShowsNameVersionAndSystemInTheLanguage) {
    // Each round switches the language first and then opens a fresh dialog, and checks the title,
    // name line, OS line and button text in that language.
    for (bool japanese : {true, false}) {
        SetUseJapanese(japanese);
        auto dialog = Open();
        EXPECT_EQ(dialog->windowTitle(), japanese ? QStringLiteral("バージョン情報")
                                                  : QStringLiteral("Version Information"));
        EXPECT_EQ(Find<QLabel>(dialog.get(), "Lbl(0)")->text(),
                  QStringLiteral("Glyphveil\r\n") + VersionLine(BuildVersion()));
        EXPECT_EQ(Find<QLabel>(dialog.get(), "LblOS")->text(),
                  QStringLiteral("Debian GNU/Linux 12 (bookworm) Build: 6.1.0-18-amd64"));
        EXPECT_EQ(Find<QPushButton>(dialog.get(), "Cmd")->text(), LoadText(80));
        EXPECT_FALSE(Find<QLabel>(dialog.get(), "Lbl(1)")->text().isEmpty());
    }
}

// Clicking each link hands its target to the fake opener in order. The address is expected as a
// mailto target with '@' percent-encoded as %40.
TEST_F(FrmverTest, LinksLeadToTheProjectsPageAndAddress) {
    auto dialog = Open();
    auto* home = Find<LinkLabel>(dialog.get(), "LinkLabel1");
    auto* mail = Find<LinkLabel>(dialog.get(), "LinkLabel2");
    EXPECT_EQ(home->Text(), QStringLiteral("HomePage : https://glyphveil.example/"));
    EXPECT_EQ(mail->Text(), QStringLiteral("E-Mail : glyphveil@example.org"));
    home->PerformClick();
    mail->PerformClick();
    EXPECT_EQ(fakes_.opener.opened,
              (QStringList{QStringLiteral("https://glyphveil.example/"),
                           QStringLiteral("mailto:glyphveil%40example.org")}));
}

TEST_F(FrmverTest, WithoutABrowserOrMailProgramTheLinksSaySo) {
    auto dialog = Open();
    // Set only after the dialog is open, so the failure applies to the key presses below and not
    // to construction.
    fakes_.opener.succeed = false;
    for (const char* name : {"LinkLabel1", "LinkLabel2"}) {
        auto* link = Find<LinkLabel>(dialog.get(), name);
        // Cleared for each link, so the size check counts only the box raised by that link.
        fakes_.messages.boxes.clear();
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        ASSERT_EQ(fakes_.messages.boxes.size(), 1u) << name;
        // The expected text is message 871 with the link's own target put in for %1. The box must
        // be owned by the dialog, and the dialog stays open.
        EXPECT_EQ(fakes_.messages.boxes[0].text, LoadText(871).arg(link->Links()));
        EXPECT_EQ(fakes_.messages.boxes[0].owner, dialog.get());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(FrmverTest, OkEnterAndEscapeClose) {
    // A key value of 0 means clicking the OK button with the mouse. The other two values are
    // Return and Escape sent to the dialog itself, and all three must hide it.
    for (int key : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        auto dialog = Open();
        if (key == 0)
            QTest::mouseClick(Find<QPushButton>(dialog.get(), "Cmd"), Qt::LeftButton);
        else
            QTest::keyClick(dialog.get(), static_cast<Qt::Key>(key));
        EXPECT_FALSE(dialog->isVisible()) << key;
    }
}

}  // namespace
}  // namespace glyphveil::test
