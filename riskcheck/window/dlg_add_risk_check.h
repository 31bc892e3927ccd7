// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace glyphveil {

// The item dialog of the risk checker: the text of a new item, or the
// corrected text of an existing one. AddDataStr is both the text to correct
// (written before showing) and the answer (read after); an empty answer
// means the user cancelled.
class DlgAddRiskCheck : public QDialog {
    Q_OBJECT

public:
    explicit DlgAddRiskCheck(QWidget* owner = nullptr);

    QString AddDataStr() const;
    void SetAddDataStr(const QString& text);
    // The label asks for the corrected text rather than for an item to
    // fix in addition.
    void SetCorrecting(bool correcting);

    // Cancel, Esc and the close box all end with an empty text.
    void reject() override;

private:
    QLabel* label_;
    QLineEdit* txtAddData_;
    QPushButton* ok_;
};

// Shows the dialog modally over owner with current as its text; returns the
// answer ("" when cancelled).
QString AskRiskCheckItem(QWidget* owner, const QString& current);

}  // namespace glyphveil
