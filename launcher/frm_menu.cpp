// SPDX-License-Identifier: MIT
#include "launcher/frm_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/screen_placement.h"
#include "frame/help_file.h"
#include "desktop/execute.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

constexpr int kTitle = 300;
constexpr int kInstruction = 301;
constexpr int kFirstDescription = 302;
constexpr int kDontShow = 303;
constexpr int kChooseWork = 304;
constexpr int kCancelToQuit = 305;
constexpr int kNoHelpFile = 306;
constexpr int kOk = 80;
constexpr int kCancel = 81;
constexpr int kLanguages = 900;  // one text per language, Japanese first
constexpr int kLanguageList = 902;
constexpr int kDesignWidthTwips = 7095;
constexpr int kDesignHeightTwips = 2865;
constexpr int kListWidthTwips = 2535;

// Per task: its name in the list and the description its selection shows.
struct TaskTexts {
    int name;
    int description;
};
constexpr TaskTexts kTasks[FrmMenu::TaskCount] = {
    {311, 331},
    {312, 332},
    {313, 333},
    {600, 611},
    {314, 334},
    {315, kFirstDescription},
    {316, kFirstDescription},
    {317, 337},
};

QFrame* Line(QWidget* form, int index, QFrame::Shadow shadow) {
    auto* line = Named(new QFrame(form), ArrayName(QStringLiteral("Lin"), index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}

}  // namespace

FrmMenu::FrmMenu(QWidget* parent) : FrmMenu(Setup{}, parent) {}

FrmMenu::FrmMenu(Setup setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(std::move(setup)),
      links_(CurrentLauncherLinks()) {
    if (setup_.programFolder.isEmpty()) setup_.programFolder = AppFolder();
    setObjectName(QStringLiteral("FrmMenu"));

    lblTitle_ = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 1));
    QFont titleFont = lblTitle_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblTitle_->setFont(titleFont);
    list_ = Named(new QListWidget(this), QStringLiteral("List"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    lblDescription_ = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 0));
    lblDescription_->setWordWrap(true);
    lblDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cbo_ = Named(new QComboBox(this), QStringLiteral("Cbo"));
    cbo_->addItem(QString());
    cbo_->addItem(QString());
    chk_ = Named(new QCheckBox(this), QStringLiteral("Chk"));
    ok_ = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 0));
    cancel_ = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 1));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(lblDescription_, 1);
    right->addWidget(cbo_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_);
    middle->addLayout(right, 1);
    auto* separator = new QVBoxLayout;
    separator->setSpacing(0);
    separator->addWidget(Line(this, 0, QFrame::Sunken));
    separator->addWidget(Line(this, 1, QFrame::Plain));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chk_);
    bottom->addStretch();
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    auto* form = new QVBoxLayout(this);
    form->addWidget(lblTitle_);
    form->addLayout(middle, 1);
    form->addLayout(separator);
    form->addLayout(bottom);

    connect(cbo_, &QComboBox::currentIndexChanged, this, &FrmMenu::OnLanguageChosen);
    connect(list_, &QListWidget::itemSelectionChanged, this, &FrmMenu::OnSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, &FrmMenu::StartByDoubleClick);
    connect(ok_, &QPushButton::clicked, this, &FrmMenu::StartSelected);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The launcher speaks Japanese until the stored language says otherwise.
    SetUseJapanese(true);
    settings_.BindCheck(chk_, SettingKey::NoShowMenu, SettingReader::Launcher);
    settings_.BindIndex(cbo_, SettingKey::Language, SettingReader::Launcher);
    settings_.Load();
    // Index 0 is the combo's start value, so loading it raised no change.
    OnLanguageChosen(cbo_->currentIndex());
    ApplyInterfaceFont(this);
    FitToTexts();  // again, in the interface font
    list_->setFocus();
}

void FrmMenu::OnLanguageChosen(int index) {
    SetUseJapanese(index == 0);
    SetCaption(this, LoadText(kTitle));
    lblTitle_->setText(LoadText(kInstruction));
    lblDescription_->setText(LoadText(kFirstDescription));
    chk_->setText(LoadText(kDontShow));
    for (int i = 0; i < cbo_->count(); ++i) cbo_->setItemText(i, LoadText(kLanguages + i));
    cbo_->setAccessibleName(LoadText(kLanguageList));
    ok_->setText(LoadText(kOk));
    cancel_->setText(LoadText(kCancel));
    FillTasks();
    FitToTexts();
}

bool FrmMenu::HasWindow(int task) const {
    switch (task) {
        case TagWizard:
            return static_cast<bool>(links_.openTagWizard);
        case MainWindow:
            return static_cast<bool>(links_.openMainWindow);
        case RiskChecker:
            return static_cast<bool>(links_.openRiskChecker);
        case PageEncoding:
            return static_cast<bool>(links_.openPageEncoding);
        case About:
            return static_cast<bool>(links_.openAbout);
        case Version:
            return static_cast<bool>(links_.openVersion);
        case Settings:
            return static_cast<bool>(links_.openSettings);
        default:
            return true;  // the help task says itself when there is no help
    }
}

int FrmMenu::FirstEnabledRow(int from) const {
    for (int i = 0; i < list_->count(); ++i) {
        const int row = (from + i) % list_->count();
        if (list_->item(row)->flags() & Qt::ItemIsEnabled) return row;
    }
    return -1;
}

void FrmMenu::FillTasks() {
    const QSignalBlocker quiet(list_);
    const int row = list_->currentRow();
    list_->clear();
    for (int task = 0; task < TaskCount; ++task) {
        auto* item = new QListWidgetItem(LoadText(kTasks[task].name), list_);
        // A task whose window this build lacks can't be chosen.
        if (!HasWindow(task))
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // The first task (or the one chosen before a language switch) is the
    // current and selected one, so the keyboard starts from it: Down goes to
    // the next task and Enter starts the one shown selected.
    list_->setCurrentRow(FirstEnabledRow(std::max(row, 0)));
    ShowDescription();
}

void FrmMenu::FitToTexts() {
    // Room for the longest description of this language, so the window
    // keeps its size while the selection moves.
    const QString shown = lblDescription_->text();
    QString longest = shown;
    for (int task = 0; task < TaskCount; ++task) {
        const QString text = Description(task);
        if (text.size() > longest.size()) longest = text;
    }
    // The list shows every task's whole name (the English ones are longer).
    list_->setFixedWidth(
        std::max(TwipsToPixels(kListWidthTwips, this),
                 list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + TwipsToPixels(120, this)));
    const QSize design = TwipsSize(kDesignWidthTwips, kDesignHeightTwips, this);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    lblDescription_->setText(longest);
    const int width = std::max(design.width(), layout()->sizeHint().width());
    const int height = std::max(design.height(), layout()->heightForWidth(width) > 0
                                                     ? layout()->heightForWidth(width)
                                                     : layout()->sizeHint().height());
    lblDescription_->setText(shown);
    setFixedSize(width, height);
}

QString FrmMenu::Description(int task) const {
    QString text = LoadText(kTasks[task].description);
    // The settings hold the clipboard agent's switches: where the desktop
    // hides the clipboard from it, that is said here, with what works instead.
    constexpr int kAgentCantWatch = 1110;
    if (task == Settings && links_.agentCantWatch && links_.agentCantWatch())
        text += QStringLiteral("\r\n") + LoadText(kAgentCantWatch);
    return text;
}

int FrmMenu::SelectedTask() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void FrmMenu::ShowDescription() {
    const int task = SelectedTask();
    lblDescription_->setText(task < 0 ? LoadText(kFirstDescription) : Description(task));
}

void FrmMenu::OnSelectionChanged() {
    // Moving through the list only describes: a task, the about and version
    // dialogs included, starts by Enter, OK or a double-click, so arrowing
    // past them opens nothing and a dialog closed can be opened again.
    ShowDescription();
}

void FrmMenu::StartSelected() {
    const int task = SelectedTask();
    if (task < 0) {
        ShowSelectionMessage();
        return;
    }
    Start(task);
}

void FrmMenu::StartByDoubleClick() {
    const int task = SelectedTask();
    if (task >= 0) Start(task);
}

void FrmMenu::Start(int task) {
    // Whatever opens from here (from the desktop's place, or centred on a
    // launcher near an edge) lands whole on the screen.
    const KeepShownWindowsOnScreen onScreen(this);
    LauncherLinks::Opener open;
    switch (task) {
        case TagWizard:
            open = links_.openTagWizard;
            break;
        case MainWindow:
            open = links_.openMainWindow;
            break;
        case RiskChecker:
            open = links_.openRiskChecker;
            break;
        case PageEncoding:
            open = links_.openPageEncoding;
            break;
        case Help:
            ShowHelp();
            return;
        case About:
        case Version:
        case Settings: {
            // Dialogs: modal over the launcher, which stays.
            const LauncherLinks::Opener dialog = task == About     ? links_.openAbout
                                                 : task == Version ? links_.openVersion
                                                                   : links_.openSettings;
            if (dialog) dialog(this);
            return;
        }
        default:
            return;
    }
    if (!open) return;
    // The work window comes up first, so that closing the launcher never
    // leaves the program without a window on the way.
    open(nullptr);
    accept();
}

void FrmMenu::ShowHelp() {
    const QString path = HelpFilePath(setup_.programFolder);
    if (!FindFile(path)) {
        CurrentServices().messages->Show(this, LoadText(kNoHelpFile), MsgIcon::Warning,
                                         MsgButtons::Ok, LoadText(kTitle));
        return;
    }
    // The guide goes to the web browser only; without one, say why nothing opened.
    constexpr int kNoBrowserForHelp = 870;
    if (!OpenDocument(path))
        CurrentServices().messages->Show(this, LoadText(kNoBrowserForHelp), MsgIcon::Warning,
                                         MsgButtons::Ok, LoadText(kTitle));
}

void FrmMenu::ShowSelectionMessage() {
    CurrentServices().messages->Show(
        this, LoadText(kChooseWork) + QStringLiteral("\r\n") + LoadText(kCancelToQuit),
        MsgIcon::Warning, MsgButtons::Ok, LoadText(kTitle));
}

void FrmMenu::done(int result) {
    // Every way out (OK on a work task, Cancel, Esc, the close box) keeps the
    // box and the language for the next start.
    if (!saved_) {
        saved_ = true;
        settings_.Save();
    }
    QDialog::done(result);
}

FrmMenu* ShowLauncher() {
    auto* launcher = new FrmMenu;
    // Every way out of a dialog closes it, so this also ends the program
    // when the launcher was its last window.
    launcher->setAttribute(Qt::WA_DeleteOnClose);
    launcher->show();
    return launcher;
}

}  // namespace glyphveil
