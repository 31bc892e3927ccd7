// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "riskcheck/window/dlg_add_risk_check.h"

namespace glyphveil {
namespace {

// Shows the dialog on construction, so the later isVisible checks reflect what a button or close
// did. The accessors look widgets up by object name, so renaming a widget in the dialog makes them
// return null.
struct Dialog {
    Dialog() { dialog.show(); }
    QLineEdit* Box() { return dialog.findChild<QLineEdit*>(QStringLiteral("txtAddData")); }
    QPushButton* Ok() { return dialog.findChild<QPushButton*>(QStringLiteral("Cmd(0)")); }
    QPushButton* Cancel() { return dialog.findChild<QPushButton*>(QStringLiteral("Cmd(1)")); }
    DlgAddRiskCheck dialog;
};

// With an empty box OK starts disabled, yet it is still the default button. Any text enables it,
// and OK hides the dialog and returns the text exactly as typed, spaces included.
TEST(DlgAddRiskCheckTest, OkOnlyWithTextAndTheTextIsTheAnswer) {
    Dialog d;
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("項目名"));
    EXPECT_EQ(d.dialog.findChild<QLabel*>(QStringLiteral("Lbl(0)"))->text(),
              QStringLiteral("追加で修正を行う項目名を入力してください : "));
    EXPECT_FALSE(d.Ok()->isEnabled());
    EXPECT_TRUE(d.Ok()->isDefault());
    d.Box()->setText(QStringLiteral(" a b "));
    EXPECT_TRUE(d.Ok()->isEnabled());
    d.Ok()->click();
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.AddDataStr(), QStringLiteral(" a b "));  // taken as typed
}

TEST(DlgAddRiskCheckTest, CorrectionStartsEnabledAndEveryWayOutButOkEmptiesIt) {
    // Repeats the check once per way out: 0 is Cancel, 1 is close and 2 is reject. Each pass
    // builds a fresh dialog.
    for (int way = 0; way < 3; ++way) {
        Dialog d;
        // A preset value enables OK at once, before anything is typed.
        d.dialog.SetAddDataStr(QStringLiteral("ab@cd.jp"));
        EXPECT_TRUE(d.Ok()->isEnabled());
        if (way == 0) d.Cancel()->click();
        if (way == 1) d.dialog.close();   // the close box
        if (way == 2) d.dialog.reject();  // Esc
        EXPECT_FALSE(d.dialog.isVisible()) << way;
        EXPECT_TRUE(d.dialog.AddDataStr().isEmpty()) << way;
    }
}

// Correcting asks for the corrected text, not for an item to fix in addition.
TEST(DlgAddRiskCheckTest, CorrectionSaysSo) {
    // Runs once with no current value and once with one, because the label text depends on which
    // it is.
    for (const QString& current : {QString(), QStringLiteral("ab@cd.jp")}) {
        QString label;
        // The zero-delay timer fires inside the modal loop that AskRiskCheckItem runs. That is why
        // the lambda finds the dialog as the active modal widget, and rejecting it lets the call
        // return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DlgAddRiskCheck*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            label = dialog->findChild<QLabel*>(QStringLiteral("Lbl(0)"))->text();
            dialog->reject();
        });
        EXPECT_TRUE(AskRiskCheckItem(nullptr, current).isEmpty());
        EXPECT_EQ(label, current.isEmpty()
                             ? QStringLiteral("追加で修正を行う項目名を入力してください : ")
                             : QStringLiteral("修正後の項目名を入力してください : "));
    }
}

}  // namespace
}  // namespace glyphveil
