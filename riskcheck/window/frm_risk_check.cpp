// SPDX-License-Identifier: MIT
#include "riskcheck/window/frm_risk_check.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <chrono>

#include "controls/browse_for_folders.h"
#include "controls/common_dlg.h"
#include "controls/form_setup.h"
#include "desktop/execute.h"
#include "frame/localised_text.h"
#include "frame/u16_text.h"
#include "frame/paths.h"
#include "platform/core/atomic_file.h"
#include "frame/setting_keys.h"
#include "html/charset_declaration.h"
#include "html/page_policy.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/risk_item_model.h"
#include "riskcheck/fix/risk_scan.h"
#include "riskcheck/harvest/fix_check.h"
#include "riskcheck/harvest/harvest_check.h"
#include "riskcheck/fix/reveal_text.h"
#include "riskcheck/window/dlg_add_risk_check.h"
#include "riskcheck/window/risk_check_texts.h"

namespace glyphveil {
namespace {

constexpr int kTitle = 1010;

MsgAnswer Ask(QWidget* owner, const QString& text, MsgIcon icon,
              MsgButtons buttons = MsgButtons::Ok) {
    return CurrentServices().messages->Show(owner, text, icon, buttons, LoadText(kTitle));
}

QString Unicode(const std::u16string& text) { return FromU16(text); }

// Hands progress texts to the window's thread at most ten times a second:
// a line for each of half a million items would bury its event queue.
class ProgressThrottle {
public:
    bool Due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(100)) return false;
        last_ = now;
        return true;
    }

private:
    std::chrono::steady_clock::time_point last_{};
};

// The index of the chosen fix method option: 0 normal codes, 1 JavaScript,
// 2 delete, 3 reveal on gesture.
int ChosenMethod(const std::array<QRadioButton*, 4>& options) {
    for (int i = 0; i < 4; ++i)
        if (options[static_cast<std::size_t>(i)]->isChecked()) return i;
    return 1;
}

}  // namespace

FrmRiskCheck::FrmRiskCheck(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      askItem_(&AskRiskCheckItem) {
    setObjectName(QStringLiteral("FrmRiskCheck"));
    setWindowTitle(LoadText(kTitle));
    BuildPages();

    auto* line = Named(new QFrame(this), QStringLiteral("Line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Back, Next and Cancel as in the tag wizard.
    static constexpr int kCaptions[3] = {983, 984, 81};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmd_[i] = Named(new QPushButton(LoadText(kCaptions[i]), this),
                        ArrayName(QStringLiteral("Cmd"), i));
        cmd_[i]->setMinimumWidth(TwipsToPixels(1215, this));
        cmd_[i]->setAutoDefault(false);
        buttons->addWidget(cmd_[i]);
        if (i == 1) buttons->addSpacing(TwipsToPixels(120, this));
    }
    cmd_[1]->setDefault(true);
    cmd_[0]->setEnabled(false);
    connect(cmd_[0], &QPushButton::clicked, this, &FrmRiskCheck::OnBack);
    connect(cmd_[1], &QPushButton::clicked, this, &FrmRiskCheck::OnNext);
    connect(cmd_[2], &QPushButton::clicked, this, &FrmRiskCheck::reject);

    auto* form = new QVBoxLayout(this);
    form->addWidget(pages_, 1);
    form->addWidget(line);
    form->addLayout(buttons);
    setFixedSize(TwipsSize(7200, 5400, this));

    ApplyInterfaceFont(this);
    ShowPage(RiskPage::Welcome);
}

FrmRiskCheck::~FrmRiskCheck() {
    if (cancel_) cancel_->store(true);
    if (worker_) worker_->wait();
}

void FrmRiskCheck::SetFileName(const QString& fileName) { txtFileName_->setText(fileName); }

void FrmRiskCheck::ShowPage(RiskPage page) {
    currentPage_ = static_cast<int>(page);
    pages_->setCurrentIndex(currentPage_);
}

// ---- Buttons ----------------------------------------------------------------

void FrmRiskCheck::OnNext() {
    RiskPageState state;
    state.fileNameEmpty = txtFileName_->text().isEmpty();
    state.checkedItems = CheckedCount();
    state.overwrite = chkFrame04_->isChecked();
    state.savePathEmpty = txtSavePath_->text().isEmpty();
    state.saveNameEmpty = txtSaveName_->text().isEmpty();
    const RiskNext next = NextFrom(Page(), state);
    switch (next.action) {
        case RiskNext::Action::Stay:
            return;
        case RiskNext::Action::Warn:
            Ask(this, LoadText(next.text), MsgIcon::Warning);
            if (next.page == RiskPage::File) txtFileName_->setFocus();
            return;
        case RiskNext::Action::AskToQuit:
            if (Ask(this, LoadText(next.text), MsgIcon::Question, MsgButtons::YesNo) ==
                MsgAnswer::Yes)
                reject();
            return;
        case RiskNext::Action::Close:
            closing_ = true;
            close();
            return;
        case RiskNext::Action::Go:
            break;
    }
    if (next.work == RiskNext::Work::Summarise) ShowSummary();
    ShowPage(next.page);
    cmd_[0]->setEnabled(next.page != RiskPage::Welcome);
    if (next.page == RiskPage::File) txtFileName_->setFocus();
    if (next.work == RiskNext::Work::Scan) ScanFile();
    if (next.work == RiskNext::Work::Fix) FixFile();
}

void FrmRiskCheck::ShowSummary() {
    RiskCheckChoices choices;
    choices.fileName = txtFileName_->text();
    choices.checkedItems = CheckedCount();
    choices.overwrite = chkFrame04_->isChecked();
    choices.savePath = txtSavePath_->text();
    choices.saveName = txtSaveName_->text();
    choices.method = ChosenMethod(optFrame05_);
    // The box shows CR LF as one line break.
    txtSettings_->setPlainText(
        RiskCheckSummary(choices).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FrmRiskCheck::OnBack() {
    const std::optional<RiskPage> target = BackFrom(Page());
    if (!target) return;
    // After a failed write the user picks another destination.
    if (Page() == RiskPage::Done && writeFailed_) {
        writeFailed_ = false;
        cmd_[1]->setEnabled(true);
    }
    ShowPage(*target);
    cmd_[0]->setEnabled(*target != RiskPage::Welcome);
    if (*target == RiskPage::File) txtFileName_->setFocus();
}

void FrmRiskCheck::reject() {
    if (Busy()) {
        StopWorkAndClose();
        return;
    }
    if (closing_ || ConfirmClose()) {
        closing_ = true;
        QDialog::reject();
    }
}

void FrmRiskCheck::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        event->ignore();
        StopWorkAndClose();
        return;
    }
    if (!closing_ && !ConfirmClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(event);
}

// Cancel or the close box while the scan or fix runs: the same question as
// on the page, then the worker is told to stop and the window closes when it
// has (in moments: it looks between steps, and writes nothing once told).
void FrmRiskCheck::StopWorkAndClose() {
    if (cancel_->load() || !ConfirmClose()) return;
    cancel_->store(true);
    cmd_[2]->setEnabled(false);
    SetProgress(Page() == RiskPage::Scanning ? lbl_[7] : lbl_[21], LoadText(748));
}

bool FrmRiskCheck::ConfirmClose() {
    if (ClosesWithoutAsking(Page())) return true;
    const QString question = LoadText(Page() <= RiskPage::Scanning ? 1049 : 1050);
    return Ask(this, question, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

void FrmRiskCheck::OnBrowseFile() {
    cCommonDlg dialog;
    dialog.SetForm(this);
    dialog.DialogTitle = LoadText(1013);
    dialog.SetFilter(LoadText(70));
    dialog.Filename.clear();
    dialog.ShowOpen();
    if (!dialog.Filename.isEmpty()) txtFileName_->setText(dialog.Filename);
}

void FrmRiskCheck::OnBrowseFolder() {
    // Where the user is most likely to save: the folder already typed, else
    // the page's own folder.
    QString start = txtSavePath_->text();
    if (start.isEmpty() && !txtFileName_->text().isEmpty())
        start = QFileInfo(txtFileName_->text()).absolutePath();
    if (start.isEmpty()) start = AppFolder();
    const QString folder = BrowseFolder(this, LoadText(993), start, 1);
    if (!folder.isEmpty()) txtSavePath_->setText(folder);
}

void FrmRiskCheck::OnOverwriteToggled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_[12], txtSavePath_, cmdFrame04_, lbl_[13],
                                                      txtSaveName_})
        w->setEnabled(!on);
    for (QLineEdit* box : {txtSavePath_, txtSaveName_}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, on ? palette.color(QPalette::Button)
                                            : QWidget::palette().color(QPalette::Base));
        box->setPalette(palette);
    }
}

void FrmRiskCheck::OnAddItem() {
    const QString text = askItem_(this, QString());
    if (text.isEmpty()) return;
    // The user added it to have it fixed.
    items_->Append({text, QString(), true});
    list_->setCurrentIndex(items_->index(items_->rowCount() - 1, 0));
}

void FrmRiskCheck::OnCorrectItem() {
    const int row = list_->currentIndex().row();
    // Without a current entry there is nothing to correct.
    if (row < 0 || row >= items_->rowCount()) return;
    const QString text = askItem_(this, items_->At(row).text);
    if (text.isEmpty()) return;
    items_->Correct(row, text, ShownReason(kCorrectedReason));
}

void FrmRiskCheck::ShowCounts() {
    lblCount_->setText(LoadText(740).arg(items_->rowCount()).arg(items_->CheckedCount()));
}

void FrmRiskCheck::OnCheckFile() { OpenDocument(Destination()); }

int FrmRiskCheck::CheckedCount() const { return items_->CheckedCount(); }

QString FrmRiskCheck::Destination() const {
    RiskCheckChoices choices;
    choices.fileName = txtFileName_->text();
    choices.overwrite = chkFrame04_->isChecked();
    choices.savePath = txtSavePath_->text();
    choices.saveName = txtSaveName_->text();
    return RiskCheckDestination(choices);
}

// ---- Work off the window's thread ------------------------------------------

void FrmRiskCheck::SetWorking(bool working) {
    cmd_[0]->setEnabled(!working);
    cmd_[1]->setEnabled(!working);
    cmd_[2]->setEnabled(true);  // stops the work
}

void FrmRiskCheck::StartWork(std::function<void(const std::atomic<bool>& cancelled)> work,
                             std::function<void()> done) {
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = QThread::create([hook = workStartHook_, work = std::move(work), cancelled = cancel_] {
        if (hook) hook();
        work(*cancelled);
    });
    connect(worker_, &QThread::finished, this, [this, done = std::move(done)] {
        worker_->deleteLater();
        worker_ = nullptr;
        if (cancel_->load()) {
            closing_ = true;
            QDialog::reject();
            return;
        }
        done();
    });
    SetWorking(true);
    worker_->start();
}

void FrmRiskCheck::SetProgress(QLabel* label, const QString& text) { label->setText(text); }

void FrmRiskCheck::ScanFile() {
    items_->SetEntries({});
    fileText_ = {};
    SetProgress(lbl_[7], LoadText(1053));
    const QString fileName = txtFileName_->text();
    auto outcome = std::make_shared<ScanOutcome>();
    auto entries = std::make_shared<std::vector<RiskItemModel::Entry>>();
    // The reasons as shown, taken here: the list's entries are made on the
    // worker, so that half a million of them never hold up the window.
    QHash<QString, QString> reasons;
    for (std::u16string_view reason : {kAddressReason, kFileNameReason, kPageCodeReason})
        reasons.insert(QString::fromUtf16(reason.data(), static_cast<qsizetype>(reason.size())),
                       ShownReason(reason));
    StartWork(
        [this, fileName, outcome, entries, reasons](const std::atomic<bool>& cancelled) {
            *outcome = ScanPage(fileName, [this, &cancelled](ScanStage stage) {
                if (cancelled.load()) return;
                const int text = 1053 + static_cast<int>(stage);  // reading, scanning, listing
                QMetaObject::invokeMethod(
                    this, [this, text] { SetProgress(lbl_[7], LoadText(text)); },
                    Qt::QueuedConnection);
            });
            entries->reserve(outcome->items.size());
            for (const ScanItem& item : outcome->items) {
                const QString reason = QString::fromStdU16String(item.reason);
                entries->push_back(
                    {Unicode(item.text), reasons.value(reason, reason), item.checked});
            }
            outcome->items.clear();
            outcome->items.shrink_to_fit();
        },
        [this, outcome, entries] { ScanDone(*outcome, std::move(*entries)); });
}

void FrmRiskCheck::ScanDone(ScanOutcome& outcome, std::vector<RiskItemEntry> entries) {
    SetProgress(lbl_[7], QString());
    SetWorking(false);
    if (!outcome.ok) {
        // Nothing was read: the user picks another file on page 1.
        ShowPage(RiskPage::File);
        Ask(this, LoadText(1062) + outcome.error, MsgIcon::Warning);
        txtFileName_->setFocus();
        return;
    }
    // An image or archive has "addresses" too, and rewriting it would ruin it.
    if (outcome.binary && Ask(this, LoadText(746).arg(txtFileName_->text()), MsgIcon::Warning,
                              MsgButtons::YesNo) != MsgAnswer::Yes) {
        ShowPage(RiskPage::File);
        txtFileName_->setFocus();
        return;
    }
    fileText_ = std::move(outcome.content);
    items_->SetEntries(std::move(entries));
    lbl_[9]->setText(
        ScanResultText(items_->rowCount()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ShowPage(items_->rowCount() == 0 ? RiskPage::NoItems : RiskPage::Items);
}

void FrmRiskCheck::FixFile(bool overwriteChanged) {
    lblHarvest_->clear();
    const std::vector<FixItem> items = items_->FixItems();
    FixOptions options;
    const int method = ChosenMethod(optFrame05_);
    // Reveal on gesture is the JavaScript method with its own output type.
    options.method = method == 3 ? FixMethod::JavaScript : static_cast<FixMethod>(method);
    if (method == 3) {
        options.plainEncodeType = kEncodeReveal;
        options.revealTexts = DefaultRevealTexts();
    }
    options.useHexCode = ReadNumber(SettingKey::UseHexCode, SettingReader::RiskChecker);
    options.scriptWholeLink = ReadFlag(SettingKey::ScriptWholeLink, SettingReader::RiskChecker);
    options.random = random_;
    options.lineEnd = fileText_.LineEnd();
    // An XHTML page stays well-formed XML: numeric references only, no
    // script but reveal links (themselves well-formed) in an HTML file.
    const bool xmlName = IsXhtmlFileName(txtFileName_->text().toStdU16String());
    options.xmlPage = xmlName || IsXhtmlPage(fileText_.text);
    options.xmlMarkupInHtmlFile = options.xmlPage && !xmlName;
    // The notice is for the page's readers (see DeletionTextFor).
    options.deletionText = DeletionTextFor(fileText_.text, !UseJapanese());
    const QString destination = Destination();

    struct Result {
        bool written = false;
        bool changedSinceScan = false;  // nothing written: the user is asked first
        QString error;
        FixCheckCounts counts;
        FixNotes notes;
    };
    auto result = std::make_shared<Result>();
    options.notes = &result->notes;
    const PageFile source = fileText_;
    // Taken here, as the language may change while the work runs.
    const QString fixingText = LoadText(744);
    const QString writingText = LoadText(1057);
    const QString checkingText = LoadText(745);
    StartWork(
        [this, items, options, destination, source, result, fixingText, writingText, checkingText,
         overwriteChanged](const std::atomic<bool>& cancelled) {
            auto progress = [this](const QString& text) {
                QMetaObject::invokeMethod(
                    this, [this, text] { SetProgress(lbl_[21], text); }, Qt::QueuedConnection);
            };
            const auto checked = std::count_if(items.begin(), items.end(),
                                               [](const FixItem& i) { return i.checked; });
            ProgressThrottle throttle;
            FixOptions fixOptions = options;
            fixOptions.cancel = &cancelled;
            fixOptions.reached = [&](std::size_t done, std::size_t total) {
                if (throttle.Due())
                    progress(fixingText.arg(checked).arg(total ? done * 100 / total : 100));
            };
            progress(fixingText.arg(checked).arg(0));
            // As /E does: the fixed page's bytes differ, so a charset the
            // browser only guessed is declared (an XML page's is its declaration's).
            std::u16string declared;
            std::u16string_view page = source.text;
            if (!options.xmlPage && !source.GuessedCharset().empty()) {
                declared = source.text;
                if (DeclareCharset(declared, source.GuessedCharset())) page = declared;
            }
            const std::u16string fixed = FixText(page, items, fixOptions);
            // Once stopped, nothing is written: the destination stays as it was.
            if (cancelled.load()) return;
            // Overwriting a page someone changed after the scan would drop
            // their change without a word; checked right before the write.
            if (!overwriteChanged && SameExistingFile(source.path, destination) &&
                !PageUnchangedOnDisk(source)) {
                result->changedSinceScan = true;
                return;
            }
            progress(writingText);
            QString reason;
            result->written = WritePage(destination, source, fixed, &reason);
            if (!result->written) result->error = destination + QStringLiteral(": ") + reason;
            if (!result->written || cancelled.load()) return;
            // Read back what was written, as a harvester would find it.
            progress(checkingText);
            const HarvestFileResult check = CheckHarvestersInFile(destination);
            std::vector<std::u16string_view> fixedItems;
            for (const FixItem& item : items)
                if (item.checked) fixedItems.push_back(item.text);
            if (check.ok)
                result->counts = CountReadableFixedItems(check.report, fixedItems);
            else
                result->counts.fixed = static_cast<int>(fixedItems.size());
        },
        [this, result] {
            if (result->changedSinceScan) {
                AskOverwriteChanged();
                return;
            }
            FixDone(result->written, result->error, result->counts, result->notes);
            // The user should know why a script method wrote references.
            if (result->written && result->notes.inlineScriptsForbidden)
                lblHarvest_->setText(lblHarvest_->text() + u'\n' + LoadText(700));
            if (result->written && result->notes.xmlPageWithoutScripts)
                lblHarvest_->setText(lblHarvest_->text() + u'\n' + LoadText(701));
        });
}

void FrmRiskCheck::FixDone(bool written, const QString& error, const FixCheckCounts& counts,
                           const FixNotes& notes) {
    SetWorking(false);
    writeFailed_ = !written;
    const int method = ChosenMethod(optFrame05_);
    if (written) {
        SetProgress(lbl_[21], LoadText(1027));
        lbl_[22]->setText(LoadText(1027));
        lbl_[23]->setText(LoadText(1028).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QString harvest = HarvestCheckText(counts.fixed, counts.readable, method, counts.scriptOnly,
                                           counts.gestureOnly);
        if (notes.keptInTags > 0) {
            QStringList kept;
            for (const std::u16string& item : notes.itemsKeptInTags) kept << Unicode(item);
            harvest += QStringLiteral("\r\n") +
                       LoadText(747).arg(notes.keptInTags).arg(kept.join(QStringLiteral(", ")));
        }
        lblHarvest_->setText(harvest.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        cmdFrame08_->setVisible(true);
        ShowPage(RiskPage::Done);
        cmd_[0]->setEnabled(false);
        cmd_[2]->setEnabled(false);
        cmd_[1]->setEnabled(true);
        cmd_[1]->setText(LoadText(1085));
        return;
    }
    // The source is untouched and nothing half-written is left; Back leads to
    // the destination page.
    SetProgress(lbl_[21], QString());
    lbl_[22]->setText(LoadText(1060));
    lbl_[23]->setText(LoadText(1061).arg(error));
    lblHarvest_->clear();
    cmdFrame08_->setVisible(false);
    ShowPage(RiskPage::Done);
    cmd_[0]->setEnabled(true);
    cmd_[1]->setEnabled(false);
    cmd_[2]->setEnabled(true);
}

void FrmRiskCheck::AskOverwriteChanged() {
    SetWorking(false);
    SetProgress(lbl_[21], QString());
    const QString question =
        LoadText(705).arg(fileText_.path).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Ask(this, question, MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes) {
        FixFile(true);
        return;
    }
    // Nothing was written; Next on the file page scans the file as it is now.
    ShowPage(RiskPage::File);
    cmd_[0]->setEnabled(true);
}

void FrmRiskCheck::ReportUnreadableFile() {
    const QString fileName = txtFileName_->text();
    if (fileName.isEmpty()) return;
    const QString problem = PageFileProblem(fileName);
    if (problem.isEmpty()) return;
    // The user named a file to check; saying nothing would leave them
    // wondering why nothing happens. The name stays in the box to correct.
    ShowPage(RiskPage::File);
    cmd_[0]->setEnabled(true);
    Ask(this, LoadText(1062) + fileName + QStringLiteral(": ") + problem, MsgIcon::Warning);
}

void OpenRiskCheckerModal(QWidget* owner) {
    FrmRiskCheck window(owner);
    window.exec();
}

FrmRiskCheck* OpenRiskCheckerOn(const QString& fileName) {
    auto* window = new FrmRiskCheck;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->SetFileName(fileName);
    // After the window is up, so the message has its owner on screen.
    QMetaObject::invokeMethod(window, &FrmRiskCheck::ReportUnreadableFile, Qt::QueuedConnection);
    return window;
}

}  // namespace glyphveil
