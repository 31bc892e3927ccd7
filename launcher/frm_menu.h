// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>

#include "controls/form_setup.h"
#include "launcher/launcher_links.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace glyphveil {

// The task launcher: which work to do (make a mail-send tag, convert any
// text, check a page for risks, encode a whole page, help, about, version,
// settings), the interface language for the windows opened after it, and
// whether it shows at start-up. A task starts by Enter, OK or a double-click,
// never by moving through the list. A work window opens without blocking and
// closes the launcher; the about, version and settings dialogs open modally
// over it. Every way of closing it stores the check box and the language.
class FrmMenu : public QDialog {
    Q_OBJECT

public:
    // The tasks, in the list's order.
    enum Task {
        TagWizard,
        MainWindow,
        RiskChecker,
        PageEncoding,
        Help,
        About,
        Version,
        Settings,
        TaskCount,
    };

    struct Setup {
        QString programFolder;  // where the help document is looked for; "" = AppFolder()
    };

    explicit FrmMenu(QWidget* parent = nullptr);
    explicit FrmMenu(Setup setup, QWidget* parent = nullptr);

    // OK's command and the list's double-click.
    void StartSelected();
    void StartByDoubleClick();

    void done(int result) override;

private:
    void OnLanguageChosen(int index);
    void OnSelectionChanged();
    void ShowDescription();
    // The first row from `from` on (wrapping) whose task can be chosen; -1 when none.
    int FirstEnabledRow(int from) const;
    void FillTasks();
    void FitToTexts();
    bool HasWindow(int task) const;
    int SelectedTask() const;
    // The text shown for a task (its description, and the settings task a
    // note on the clipboard agent where it applies).
    QString Description(int task) const;
    void Start(int task);
    void ShowHelp();
    void ShowSelectionMessage();

    Setup setup_;
    LauncherLinks links_;
    SettingsBinding settings_;
    QLabel* lblTitle_;        // Lbl(1)
    QListWidget* list_;       // List
    QLabel* lblDescription_;  // Lbl(0)
    QComboBox* cbo_;          // Cbo
    QCheckBox* chk_;          // Chk
    QPushButton* ok_;         // Cmd(0)
    QPushButton* cancel_;     // Cmd(1)
    bool saved_ = false;
};

// Opens a launcher without blocking; it deletes itself when it closes.
FrmMenu* ShowLauncher();

}  // namespace glyphveil
