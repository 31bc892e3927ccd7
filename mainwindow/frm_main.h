// SPDX-License-Identifier: MIT
#pragma once
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "controls/form_setup.h"
#include "mainwindow/main_conversion.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace glyphveil {

class BackgroundConversion;
class BackgroundTask;
class ResultBox;
class RFrame;
struct ShownLines;
class SlicedBoxFill;

// The window in which any text is converted: the source box, the options and
// output type, the result box ready to copy or preview, and the menus that
// open and save text files, make mail-send tags and lead to the other tasks.
// Every control carries its design name as objectName ("Text1", "Cmd(0)",
// "CFile(3)", ...). Its options are read from the settings when it opens and
// written back when it closes; the texts themselves are never kept.
class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    struct Setup {
        QString programFolder;           // where the help document is looked for; "" = AppFolder()
        RandomSourceMaker randomSource;  // for each conversion; empty = seeded from the clock
        // Sources up to this many characters are converted on the window's
        // thread (done within a frame); longer ones by the background worker.
        qsizetype convertAtOnceUpTo = 2048;
    };

    explicit FrmMain(QWidget* parent = nullptr);
    explicit FrmMain(Setup setup, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The window's commands; buttons and menu items call these.
    void Convert();
    void Clear();
    void Copy();
    void Preview();
    void ToggleNoScriptFrame();
    void OpenTextFile();
    // Loads the one file of a drop into the source box as Open does; more
    // than one file, or a folder, is refused with a message.
    void OpenDroppedFiles(const QStringList& paths);
    void SaveConvertedText();
    void PasteSourceText();
    void OpenHelp();
    void BackToLauncher();
    void MakeSimpleMailTag();
    void MakeDetailedMailTag();
    // Puts a mail-send tag into the source box with the options that keep its
    // markup readable, and converts it when the automatic mark is set.
    void InsertMailTag(const QString& tag);

    // The result box shows the conversion of the source as it was last
    // asked for: no conversion is under way and the result box is filled.
    bool IsResultCurrent() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void CaptionControls();
    void BindSettings();
    void FitWindowSize();

    void OnSourceChanged();
    void OnResultChanged();
    void OnNoConvertTagToggled();
    void OnOutputTypeChosen(int index);
    void OnEditMenuOpening();

    MainConversionOptions CurrentOptions() const;
    void ShowResult(std::shared_ptr<const ShownLines> result);
    void ShowFileError(const QString& description);
    void LoadSourceFile(const QString& path);
    void ReplaceSourceText(const QString& text);
    // Stops waiting for a file still being read for the source box.
    void DropSourceRead();

    // Conversions off the window's thread and filling the boxes in slices
    // (frm_main_background.cpp).
    void SetUpBackgroundWork();
    void StartConversion(const QString& noScriptText);
    void DropResult();
    // A long text is still being read or going into the source box (the
    // status line says so); it counts as changed once it is all in.
    bool IsSourceArriving();
    void OnResultStateChanged();
    // True when the command has to wait for the current result; it then runs
    // once that result is shown.
    bool DeferUntilResultIsCurrent(void (FrmMain::*command)());

    Setup setup_;
    SettingsBinding settings_;

    QLabel* lblSource_ = nullptr;              // lbl(0)
    QPlainTextEdit* sourceBox_ = nullptr;      // Text1
    QLabel* lblResult_ = nullptr;              // lbl(1)
    ResultBox* resultBox_ = nullptr;           // Text2, read-only
    RFrame* noScriptFrame_ = nullptr;          // NoScriptFrame
    QPlainTextEdit* noScriptBox_ = nullptr;    // txtNoScript
    QPushButton* noScriptButton_ = nullptr;    // CmdNoScript
    QCheckBox* noConvertTagBox_ = nullptr;     // Check(0)
    QCheckBox* convertInQuotesBox_ = nullptr;  // Check(1)
    QCheckBox* insertBrBox_ = nullptr;         // Check(2)
    QCheckBox* convertTwoByteBox_ = nullptr;   // Check(3)
    QCheckBox* realTimeBox_ = nullptr;         // Check(4)
    QLabel* lblOutputType_ = nullptr;          // lbl(2)
    QLabel* lblCode_ = nullptr;                // lbl(4)
    QComboBox* numberFormList_ = nullptr;      // CboCode
    QComboBox* outputTypeList_ = nullptr;      // Combo
    QPushButton* convertButton_ = nullptr;     // Cmd(0)
    QPushButton* clearButton_ = nullptr;       // Cmd(1)
    QPushButton* copyButton_ = nullptr;        // Cmd(2)
    QPushButton* previewButton_ = nullptr;     // Cmd(3)
    QLabel* statusLine_ = nullptr;             // lbl(3)

    QMenu* editMenu_ = nullptr;
    QAction* saveItem_ = nullptr;         // CFile(3)
    QAction* convertItem_ = nullptr;      // CEdit(0)
    QAction* pasteItem_ = nullptr;        // CEdit(1)
    QAction* copyItem_ = nullptr;         // CEdit(2)
    QAction* previewItem_ = nullptr;      // CEdit(4)
    QAction* autoConvertItem_ = nullptr;  // MHtmlSub(3)
    QAction* helpItem_ = nullptr;         // CHelp(0)

    BackgroundConversion* conversion_ = nullptr;
    SlicedBoxFill* sourceFill_ = nullptr;
    BackgroundTask* fileReader_ = nullptr;
    quint64 sourceRead_ = 0;      // the latest file read asked for
    bool readingSource_ = false;  // a file for the source box is being read
    SlicedBoxFill* resultFill_ = nullptr;
    void (FrmMain::*afterResult_)() = nullptr;  // a command waiting for the result
};

}  // namespace glyphveil
