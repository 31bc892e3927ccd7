// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace glyphveil {

// The detailed mail-send tag: destination, link text (or the destination
// itself) and a style class.
// Continue builds MailTag and hides the dialog; cancel empties MailTag and
// hides it; the close box only hides it.
class FrmMailAddr : public QDialog {
    Q_OBJECT

public:
    explicit FrmMailAddr(QWidget* owner = nullptr);

    // The tag built by continue, or "".
    QString MailTag() const { return mailTag_; }

private:
    void FitSize();
    void UpdateContinue();
    void OnShowAddressClicked();
    void OnContinue();
    void OnCancel();

    QLineEdit* txtSendAddr_;
    QLineEdit* txtShowText_;
    QCheckBox* chkShowAddress_;
    QLineEdit* txtStyle_;
    QPushButton* cmdContinue_;
    QString mailTag_;
};

}  // namespace glyphveil
