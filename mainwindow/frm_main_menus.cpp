// SPDX-License-Identifier: MIT
// The main window's menu bar and the commands only the menus give.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "frame/background_task.h"
#include "controls/common_dlg.h"
#include "frame/help_file.h"
#include "controls/result_box.h"
#include "controls/text_box.h"
#include "desktop/execute.h"
#include "frame/box_text_file.h"
#include "frame/localised_text.h"
#include "frame/text_file.h"
#include "frame/u16_text.h"
#include "mailtag/ask_mail_tag.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_window_links.h"
#include "mainwindow/menu_shortcut_guard.h"
#include "platform/core/clipboard.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// The file dialogs, their filter and the file error box, in the interface's
// language. The save dialog says that it saves.
constexpr int kFileDialogTitle = 102;
constexpr int kFileDialogFilter = 103;
constexpr int kFileErrorTitle = 90;
constexpr int kSaveDialogTitle = 105;
// Refusals of a drop, in the interface's language.
constexpr int kOneFileOnly = 196;
constexpr int kNoFolders = 197;

QMenu* Menu(const QString& name, QMenuBar* bar, QWidget* owner) {
    auto* menu = Named(new QMenu(owner), name);
    bar->addMenu(menu);
    return menu;
}

QAction* Item(QMenu* menu, const QString& base, int index, const QKeySequence& shortcut = {}) {
    QAction* item = Named(menu->addAction(QString()), ArrayName(base, index));
    item->setShortcut(shortcut);
    return item;
}

void Separator(QMenu* menu, const QString& base, int index) {
    Named(menu->addSeparator(), ArrayName(base, index));
}

// An item that opens another task's window: usable once start-up has linked
// that window in.
QAction* LinkedItem(QMenu* menu, const QString& base, int index,
                    MainWindowLinks::Opener MainWindowLinks::*opener, QWidget* owner,
                    const QKeySequence& shortcut = {}) {
    QAction* item = Item(menu, base, index, shortcut);
    item->setEnabled(static_cast<bool>(CurrentMainWindowLinks().*opener));
    QObject::connect(item, &QAction::triggered, owner, [owner, opener] {
        // Copied: the window opened may change the links while it runs.
        const MainWindowLinks::Opener open = CurrentMainWindowLinks().*opener;
        if (open) open(owner);
    });
    return item;
}

}  // namespace

void FrmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    const QString file = QStringLiteral("CFile");
    QMenu* fileMenu = Menu(QStringLiteral("MFile"), bar, this);
    QAction* launcherItem = Item(fileMenu, file, 0, QKeySequence(Qt::CTRL | Qt::Key_N));
    launcherItem->setEnabled(static_cast<bool>(CurrentMainWindowLinks().openLauncher));
    connect(launcherItem, &QAction::triggered, this, &FrmMain::BackToLauncher);
    Separator(fileMenu, file, 1);
    QAction* openItem = Item(fileMenu, file, 2, QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openItem, &QAction::triggered, this, &FrmMain::OpenTextFile);
    saveItem_ = Item(fileMenu, file, 3, QKeySequence(Qt::CTRL | Qt::Key_A));
    saveItem_->setEnabled(false);
    connect(saveItem_, &QAction::triggered, this, &FrmMain::SaveConvertedText);
    Separator(fileMenu, file, 4);
    LinkedItem(fileMenu, file, 5, &MainWindowLinks::openTagWizard, this);
    LinkedItem(fileMenu, file, 6, &MainWindowLinks::openRiskChecker, this);
    LinkedItem(fileMenu, file, 7, &MainWindowLinks::openPageEncoding, this);
    Separator(fileMenu, file, 9);
    QAction* quitItem = Item(fileMenu, file, 10, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitItem, &QAction::triggered, this, &QWidget::close);

    const QString edit = QStringLiteral("CEdit");
    editMenu_ = Menu(QStringLiteral("MEdit"), bar, this);
    convertItem_ = Item(editMenu_, edit, 0, QKeySequence(Qt::CTRL | Qt::Key_S));
    convertItem_->setEnabled(false);
    connect(convertItem_, &QAction::triggered, this, &FrmMain::Convert);
    pasteItem_ = Item(editMenu_, edit, 1, QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(pasteItem_, &QAction::triggered, this, &FrmMain::PasteSourceText);
    // Usable only while there is a result: copying nothing must not wipe the
    // user's clipboard, and with the item off Ctrl+C copies in the box.
    copyItem_ = Item(editMenu_, edit, 2, QKeySequence(Qt::CTRL | Qt::Key_C));
    copyItem_->setEnabled(false);
    connect(copyItem_, &QAction::triggered, this, &FrmMain::Copy);
    Separator(editMenu_, edit, 3);
    previewItem_ = Item(editMenu_, edit, 4);
    previewItem_->setEnabled(false);
    connect(previewItem_, &QAction::triggered, this, &FrmMain::Preview);
    connect(editMenu_, &QMenu::aboutToShow, this, &FrmMain::OnEditMenuOpening);

    const QString html = QStringLiteral("MHtmlSub");
    QMenu* htmlMenu = Menu(QStringLiteral("MHtml"), bar, this);
    connect(Item(htmlMenu, html, 0), &QAction::triggered, this, &FrmMain::MakeSimpleMailTag);
    connect(Item(htmlMenu, html, 1), &QAction::triggered, this, &FrmMain::MakeDetailedMailTag);
    Separator(htmlMenu, html, 2);
    autoConvertItem_ = Item(htmlMenu, html, 3);
    autoConvertItem_->setCheckable(true);  // each choice flips the mark

    QMenu* configMenu = Menu(QStringLiteral("MConfig"), bar, this);
    LinkedItem(configMenu, QStringLiteral("MConfigSub"), 0, &MainWindowLinks::openSettings, this);

    const QString help = QStringLiteral("CHelp");
    QMenu* helpMenu = Menu(QStringLiteral("Mhelp"), bar, this);
    helpItem_ = Item(helpMenu, help, 0, QKeySequence(Qt::Key_F1));
    connect(helpItem_, &QAction::triggered, this, &FrmMain::OpenHelp);
    Separator(helpMenu, help, 1);
    LinkedItem(helpMenu, help, 3, &MainWindowLinks::openVersion, this);

    // The menus' keys win over the text boxes' own copy, paste and select-all.
    auto* guard = new MenuShortcutGuard(
        {saveItem_, pasteItem_, copyItem_, convertItem_, openItem, launcherItem, quitItem}, this);
    for (QPlainTextEdit* box : {sourceBox_, static_cast<QPlainTextEdit*>(resultBox_), noScriptBox_})
        box->installEventFilter(guard);
}

void FrmMain::OnEditMenuOpening() {
    pasteItem_->setEnabled(CurrentServices().clipboard->HasText());
}

void FrmMain::PasteSourceText() {
    Clipboard& clipboard = *CurrentServices().clipboard;
    if (clipboard.HasText()) ReplaceSourceText(clipboard.GetText());
}

void FrmMain::ShowFileError(const QString& description) {
    CurrentServices().messages->Show(this, description, MsgIcon::Warning, MsgButtons::Ok,
                                     LoadText(kFileErrorTitle));
}

void FrmMain::LoadSourceFile(const QString& path) {
    // Read and decoded off the window's thread: a file of megabytes takes a
    // good part of a second. The file asked for last wins; meanwhile the box
    // takes no typing, which the file would overwrite.
    struct Read {
        bool ok = false;
        QString text;
        QString error;
    };
    DropSourceRead();
    const quint64 read = ++sourceRead_;
    readingSource_ = true;
    sourceBox_->setReadOnly(true);
    OnResultStateChanged();
    fileReader_->Run(
        [path] {
            Read r;
            r.ok = ReadTextFileForBox(path, r.text, &r.error);
            return r;
        },
        [this, read](const Read& r) {
            if (read != sourceRead_) return;
            DropSourceRead();
            if (r.ok) {
                ReplaceSourceText(r.text);
                return;
            }
            OnResultStateChanged();
            ShowFileError(r.error);
        });
}

void FrmMain::OpenTextFile() {
    cCommonDlg dialog;
    dialog.SetForm(this);
    dialog.DialogTitle = LoadText(kFileDialogTitle);
    dialog.SetFilter(LoadText(kFileDialogFilter));
    dialog.ShowOpen();
    if (dialog.Filename.isEmpty()) return;
    LoadSourceFile(dialog.Filename);
}

void FrmMain::OpenDroppedFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    MessageBoxes& messages = *CurrentServices().messages;
    if (paths.size() > 1) {
        messages.Show(this, LoadText(kOneFileOnly), MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    if (QFileInfo(paths.first()).isDir()) {
        messages.Show(this, LoadText(kNoFolders), MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    LoadSourceFile(paths.first());
}

void FrmMain::SaveConvertedText() {
    if (DeferUntilResultIsCurrent(&FrmMain::SaveConvertedText)) return;
    cCommonDlg dialog;
    dialog.SetForm(this);
    dialog.DialogTitle = LoadText(kSaveDialogTitle);
    dialog.SetFilter(LoadText(kFileDialogFilter));
    dialog.ShowSave();
    if (dialog.Filename.isEmpty()) return;
    const QString result = resultBox_->Result();
    QString error;
    if (!WriteTextFile(dialog.Filename, U16View(result), TextEncoding::Utf8, &error))
        ShowFileError(error);
}

void FrmMain::OpenHelp() {
    // The guide goes to the web browser only; without one the user hears why
    // nothing opened.
    constexpr int kNoBrowserForHelp = 870;
    if (!OpenDocument(HelpFilePath(setup_.programFolder)))
        statusLine_->setText(LoadText(kNoBrowserForHelp));
}

void FrmMain::BackToLauncher() {
    const MainWindowLinks::Opener openLauncher = CurrentMainWindowLinks().openLauncher;
    if (!openLauncher) return;
    if (!sourceBox_->document()->isEmpty() || !resultBox_->document()->isEmpty()) {
        const MsgAnswer answer = CurrentServices().messages->Show(
            this, LoadText(101), MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) return;
    }
    // The launcher comes up first, so that closing the last window does not
    // end the program on the way back.
    openLauncher(nullptr);
    close();
}

void FrmMain::MakeSimpleMailTag() {
    const QString tag = AskSimpleMailTag(this);
    if (!tag.isEmpty()) InsertMailTag(tag);
}

void FrmMain::MakeDetailedMailTag() {
    const QString tag = AskDetailedMailTag(this);
    if (!tag.isEmpty()) InsertMailTag(tag);
}

}  // namespace glyphveil
