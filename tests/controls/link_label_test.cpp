// SPDX-License-Identifier: MIT
#include "controls/link_label.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/fake_services.h"

namespace glyphveil::test {
namespace {

// Each test gets a fresh control with text set and shown. fakes_ is declared before link_, so the
// fakes exist before the control is built and outlive it, because members are built in declaration
// order and destroyed in reverse.
class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        link_.SetText(QStringLiteral("HomePage : https://glyphveil.example/"));
        link_.show();
    }
    // findChild returns nullptr when there is no child named "Label1". Mouse clicks go to this
    // inner label rather than to the LinkLabel itself.
    QLabel* Label() { return link_.findChild<QLabel*>(QStringLiteral("Label1")); }
    void ClickLabel() { QTest::mouseClick(Label(), Qt::LeftButton); }

    InstalledFakes fakes_;
    LinkLabel link_;
};

// The LinkClicked handler records how many links the opener held when it ran. "opened 1" shows the
// link was opened before LinkClicked, and "click" coming second shows Click follows LinkClicked.
TEST_F(LinkLabelTest, AClickOpensTheLinkThenRaisesLinkClickedThenClick) {
    link_.SetLinks(QStringLiteral("mailto:glyphveil%40example.org"));
    QStringList order;
    QObject::connect(&link_, &LinkLabel::LinkClicked, [&](int*) {
        order << QStringLiteral("opened %1").arg(fakes_.opener.opened.size());
    });
    QObject::connect(&link_, &LinkLabel::Click, [&] { order << QStringLiteral("click"); });
    ClickLabel();
    EXPECT_EQ(fakes_.opener.opened, QStringList{QStringLiteral("mailto:glyphveil%40example.org")});
    EXPECT_EQ(order, (QStringList{QStringLiteral("opened 1"), QStringLiteral("click")}));

    // Enter and Space do the same from the keyboard.
    link_.setFocus();
    // Return and Space each open the link again, so one mouse click plus two keys gives 3 opened
    // entries.
    QTest::keyClick(&link_, Qt::Key_Return);
    QTest::keyClick(&link_, Qt::Key_Space);
    EXPECT_EQ(fakes_.opener.opened.size(), 3);
}

// SetLinks is never called here. The click still raises LinkClicked and Click once each, but the
// opener receives nothing.
TEST_F(LinkLabelTest, WithoutLinkNothingOpensButTheEventsCome) {
    QSignalSpy linkClicked(&link_, &LinkLabel::LinkClicked);
    QSignalSpy click(&link_, &LinkLabel::Click);
    ClickLabel();
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
    EXPECT_EQ(linkClicked.count(), 1);
    EXPECT_EQ(click.count(), 1);
}

// LinkClicked passes an int* the handler may set. A nonzero value stops Click, but the opener
// already holds the link, so opening happens before the signal.
TEST_F(LinkLabelTest, CancelInLinkClickedSuppressesClickButTheLinkIsAlreadyOpen) {
    link_.SetLinks(QStringLiteral("https://glyphveil.example/"));
    QObject::connect(&link_, &LinkLabel::LinkClicked, [](int* cancel) { *cancel = 1; });
    QSignalSpy click(&link_, &LinkLabel::Click);
    ClickLabel();
    EXPECT_EQ(fakes_.opener.opened.size(), 1);
    EXPECT_EQ(click.count(), 0);
}

// SetFont with underline off still reads back underlined, on the control and on its inner label.
// SetForeColor is ignored: ForeColor stays black and the label keeps the default blue, and only
// SetLinkColor changes it. ActiveLinkColor defaults to red.
TEST_F(LinkLabelTest, AlwaysUnderlinedAndColouredByLinkColor) {
    QFont plain = link_.font();
    plain.setUnderline(false);
    link_.SetFont(plain);
    EXPECT_TRUE(link_.Font().underline());
    EXPECT_TRUE(Label()->font().underline());

    EXPECT_EQ(Label()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    link_.SetForeColor(Qt::green);
    EXPECT_EQ(link_.ForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(Label()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    link_.SetLinkColor(Qt::darkMagenta);
    EXPECT_EQ(Label()->palette().color(QPalette::WindowText), QColor(Qt::darkMagenta));
    EXPECT_EQ(link_.ActiveLinkColor(), QColor(Qt::red));

    // Resizing the control resizes the inner label to the same size.
    link_.resize(300, 40);
    EXPECT_EQ(Label()->size(), QSize(300, 40));
}

// The button sits before the link in the tab order, so one Tab moves focus from the button into
// the link.
TEST_F(LinkLabelTest, TabbingToTheLinkShowsAFocusFrameAndLeavingItRemovesIt) {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("OK"), &window);
    auto* link = new LinkLabel(&window);
    link->SetText(QStringLiteral("E-Mail : glyphveil@example.org"));
    link->SetBackStyle(0);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(before);
    column->addWidget(link);
    window.show();
    // Keyboard focus moves only inside the active window, so the test waits for activation before
    // pressing keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    // This unfocused image is the baseline for both later comparisons.
    const QImage plain = link->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    const QImage focused = link->grab().toImage();
    EXPECT_NE(focused, plain) << "no focus mark";
    // The mark runs around the text: the corners are drawn, in the text colour.
    EXPECT_EQ(focused.pixelColor(0, 0), link->LinkColor());

    // Tabbing away must restore the unfocused pixels exactly, so the focus mark leaves nothing
    // behind.
    QTest::keyClick(link, Qt::Key_Tab);
    EXPECT_FALSE(link->hasFocus());
    EXPECT_EQ(link->grab().toImage(), plain);
}

}  // namespace
}  // namespace glyphveil::test
