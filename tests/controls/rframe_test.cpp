// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/rframe.h"

namespace glyphveil {
namespace {

// A form with a text box outside the frame (focused first) and a check box
// inside it, shown and active so that access keys reach it.
class RFrameFormTest : public ::testing::Test {
protected:
    // The line edit comes first and the frame holds the check box. Focus starts outside, so a key
    // that moves it into the frame shows.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form_);
        outside_ = new QLineEdit(&form_);
        frame_ = new RFrame(QStringLiteral("RFrame1"), &form_);
        inside_ = new QCheckBox(QStringLiteral("option"), frame_);
        (new QVBoxLayout(frame_))->addWidget(inside_);
        layout->addWidget(outside_);
        layout->addWidget(frame_);
        form_.show();
        // Alt access keys reach only the active window, hence activation and the wait.
        QApplication::setActiveWindow(&form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
        outside_->setFocus();
        ASSERT_TRUE(outside_->hasFocus());
    }

    QWidget form_;
    QLineEdit* outside_ = nullptr;
    RFrame* frame_ = nullptr;
    QCheckBox* inside_ = nullptr;
};

TEST_F(RFrameFormTest, AccessKeyInCaptionMovesFocusIntoTheFrame) {
    // Caption returns the ampersand as given. Alt+D then focuses the check box inside the frame,
    // not the frame itself.
    frame_->SetCaption(QStringLiteral("既定の出力設定(&D)"));
    EXPECT_EQ(frame_->Caption(), QStringLiteral("既定の出力設定(&D)"));
    QTest::keyClick(&form_, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(inside_->hasFocus());
}

// Without an ampersand, Alt+D leaves focus in the line edit.
TEST_F(RFrameFormTest, CaptionWithoutAmpersandHasNoAccessKey) {
    frame_->SetCaption(QStringLiteral("Default output"));
    QTest::keyClick(&form_, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(outside_->hasFocus());
    // A new caption drops the old key.
    frame_->SetCaption(QStringLiteral("&Default"));
    // After "&Default" is replaced by "Other", Alt+D does nothing, so the earlier key was removed.
    frame_->SetCaption(QStringLiteral("Other"));
    QTest::keyClick(&form_, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(outside_->hasFocus());
}

// The constructor sets both objectName and the caption to the given name. The font comes from the
// parent form, which the point size 15 shows. ClipControls is on and Appearance and BorderStyle
// are 1. The colours come from the palette's Button and ButtonText roles.
TEST(RFrameTest, NewFrameIsCaptionedWithItsNameAndKeepsItsProperties) {
    QWidget form;
    QFont formFont = form.font();
    formFont.setPointSize(15);
    form.setFont(formFont);
    RFrame frame(QStringLiteral("NoScriptFrame"), &form);

    EXPECT_EQ(frame.objectName(), QStringLiteral("NoScriptFrame"));
    EXPECT_EQ(frame.Caption(), QStringLiteral("NoScriptFrame"));
    EXPECT_EQ(frame.Font().pointSize(), 15);  // the hosting form's font
    EXPECT_TRUE(frame.ClipControls());
    EXPECT_EQ(frame.Appearance(), 1);
    EXPECT_EQ(frame.BorderStyle(), 1);
    EXPECT_EQ(frame.BackColor(), frame.palette().color(QPalette::Button));
    EXPECT_EQ(frame.ForeColor(), frame.palette().color(QPalette::ButtonText));

    // The stored properties answer by their names too.
    ASSERT_TRUE(frame.setProperty("ClipControls", false));
    // QObject::setProperty returns true only for declared properties, so these names are real
    // properties, not dynamic ones.
    ASSERT_TRUE(frame.setProperty("Appearance", 0));
    ASSERT_TRUE(frame.setProperty("BackColor", QColor(Qt::yellow)));
    EXPECT_FALSE(frame.ClipControls());
    EXPECT_EQ(frame.Appearance(), 0);
    EXPECT_EQ(frame.BackColor(), QColor(Qt::yellow));
    // Setting BackColor also sets the palette's Window role and turns on autoFillBackground, so
    // the colour is actually painted.
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_TRUE(frame.autoFillBackground());
}

}  // namespace
}  // namespace glyphveil
