// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>

namespace glyphveil {

// What the program is for, in a fixed Japanese text (the same in both
// languages) that can be read, selected and scrolled but not edited, and an
// OK button that Enter and Esc press too. It reads and writes no settings.
class FrmTutrial : public QDialog {
    Q_OBJECT

public:
    explicit FrmTutrial(QWidget* owner = nullptr);
};

// The explanation, each line ended by CR LF.
QString TutorialText();

// FrmTutrial, modal over owner.
void ShowAboutDialog(QWidget* owner);

}  // namespace glyphveil
