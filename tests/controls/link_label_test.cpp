// SPDX-License-Identifier: MIT
#include "controls/link_label.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/fake_services.h"

namespace glyphveil::test {
namespace {

class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        link_.SetText(QStringLiteral("HomePage : https://glyphveil.example/"));
        link_.show();
    }
    QLabel* Label() { return link_.findChild<QLabel*>(QStringLiteral("Label1")); }
    void ClickLabel() { QTest::mouseClick(Label(), Qt::LeftButton); }

    InstalledFakes fakes_;
    LinkLabel link_;
};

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
    QTest::keyClick(&link_, Qt::Key_Return);
    QTest::keyClick(&link_, Qt::Key_Space);
    EXPECT_EQ(fakes_.opener.opened.size(), 3);
}

TEST_F(LinkLabelTest, WithoutLinkNothingOpensButTheEventsCome) {
    QSignalSpy linkClicked(&link_, &LinkLabel::LinkClicked);
    QSignalSpy click(&link_, &LinkLabel::Click);
    ClickLabel();
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
    EXPECT_EQ(linkClicked.count(), 1);
    EXPECT_EQ(click.count(), 1);
}

TEST_F(LinkLabelTest, CancelInLinkClickedSuppressesClickButTheLinkIsAlreadyOpen) {
    link_.SetLinks(QStringLiteral("https://glyphveil.example/"));
    QObject::connect(&link_, &LinkLabel::LinkClicked, [](int* cancel) { *cancel = 1; });
    QSignalSpy click(&link_, &LinkLabel::Click);
    ClickLabel();
    EXPECT_EQ(fakes_.opener.opened.size(), 1);
    EXPECT_EQ(click.count(), 0);
}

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

    link_.resize(300, 40);
    EXPECT_EQ(Label()->size(), QSize(300, 40));
}

}  // namespace
}  // namespace glyphveil::test
