// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "controls/form_setup.h"
#include "mailtag/tag_wizard.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace glyphveil {

class RFrame;

// The mail-send tag wizard: nine pages on top of one another (PicFrame(0) to
// PicFrame(8)) ask how to output the tag, the address, the output type, what
// the link shows and its text, then convert the tag and show it for copying
// and preview, saved to a file when the user asked for one. The output type
// chosen becomes the default when a finished wizard closes; nothing else is
// stored.
class BackgroundTask;

class FrmCreMA : public QDialog {
    Q_OBJECT

public:
    struct Setup {
        // Where the folder picker starts when no folder is typed or was
        // picked before; "" = the user's documents folder (or home).
        QString defaultFolder;
        WizardRandomMaker randomSource;  // for the conversion; empty = seeded from the clock
    };

    explicit FrmCreMA(QWidget* owner = nullptr);
    explicit FrmCreMA(Setup setup, QWidget* owner = nullptr);
    ~FrmCreMA() override;

    int PageIndex() const { return pageIndex_; }

    // The buttons' commands.
    void Next();
    void Back();
    void Copy();
    void Preview();
    void BrowseDestination();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Esc is the cancel button: it does what cancel does, and nothing where
    // cancel is disabled.
    void reject() override;

private:
    void BuildPages();
    QWidget* BuildOutputPage();
    QWidget* BuildAddressPage();
    QWidget* BuildEncodeTypePage();
    QWidget* BuildStylePage();
    QWidget* BuildLinkTextPage();
    QWidget* BuildResultPage();

    void ShowPage(int page);
    void FocusFirstField(int page);
    WizardChoices Choices() const;
    LinkStyle ChosenStyle() const;
    // A problem's box; true when the page may be left (a question answered Yes).
    bool Accepts(PageProblem problem);
    void Create();
    // The rest of creation, once the tag is made.
    void Created(const WizardChoices& choices, const QString& tag);
    void SaveResult(const QString& text);
    // Back from the result page after a failed save: the tag is made again
    // once the user has changed where it goes.
    void BackFromResult();
    bool MayClose();

    Setup setup_;
    SettingsBinding settings_;
    AddressCheck isAddress_;  // made on first use, kept for the window's life
    int pageIndex_ = kWelcomePage;
    bool creating_ = false;
    WizardOutcome outcome_;              // what became of the tag on the result page
    BackgroundTask* creator_ = nullptr;  // makes a tag around a long text
    bool closeAllowed_ = false;

    QStackedWidget* pages_ = nullptr;
    std::array<QPushButton*, 3> cmd_{};     // back, next, cancel
    std::array<QRadioButton*, 2> opt01_{};  // show / save
    RFrame* frame0_ = nullptr;
    QLineEdit* txtFolder_ = nullptr;    // Txt(0)
    QLineEdit* txtFileName_ = nullptr;  // Txt(1)
    QLineEdit* txt02_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* lbl21_ = nullptr;
    std::array<QRadioButton*, 3> opt03_{};
    QLabel* img03_ = nullptr;
    QPlainTextEdit* txt04_ = nullptr;
    QLabel* lbl17_ = nullptr;
    QPlainTextEdit* txt07_ = nullptr;
    QLabel* lbl18_ = nullptr;
};

}  // namespace glyphveil
