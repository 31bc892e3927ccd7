// SPDX-License-Identifier: MIT
#include "riskcheck/window/frm_risk_check.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include "controls/browse_for_folders.h"
#include "controls/common_dlg.h"
#include "controls/form_setup.h"
#include "desktop/execute.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "frame/setting_keys.h"
#include "html/page_policy.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"
#include "riskcheck/harvest_check.h"
#include "riskcheck/risk_fix.h"
#include "riskcheck/risk_scan.h"
#include "riskcheck/window/dlg_add_risk_check.h"
#include "riskcheck/window/risk_check_texts.h"

namespace glyphveil {
namespace {

constexpr int kTitle = 1010;

MsgAnswer Ask(QWidget* owner, const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) {
    return CurrentServices().messages->Show(owner, text, icon, buttons, LoadText(kTitle));
}

QString Unicode(const std::u16string& text) { return QString::fromStdU16String(text); }

// Whether a harvester still reads a fixed item in the written page: the
// pattern's own match inside the item (an item may carry a final full stop
// the pattern leaves out) stands in some finding the harvester reads.
bool Reads(const HarvestReport& report, const std::u16string& item, int level) {
    std::u16string core;
    ForEachHarvestedAddress(item, [&](std::size_t begin, std::size_t end) {
        if (core.empty()) core = item.substr(begin, end - begin);
    });
    if (core.empty()) return false;
    for (const HarvestFinding& f : report.findings)
        if (static_cast<int>(f.weakest) <= level && f.address.find(core) != std::u16string::npos) return true;
    return false;
}

}  // namespace

FrmRiskCheck::FrmRiskCheck(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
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
        cmd_[i] = Named(new QPushButton(LoadText(kCaptions[i]), this), ArrayName(QStringLiteral("Cmd"), i));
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
    ShowPage(0);
}

FrmRiskCheck::~FrmRiskCheck() {
    if (worker_) worker_->wait();
}

void FrmRiskCheck::SetFileName(const QString& fileName) { txtFileName_->setText(fileName); }

void FrmRiskCheck::ShowPage(int page) {
    currentPage_ = page;
    pages_->setCurrentIndex(page);
}

// ---- Buttons ----------------------------------------------------------------

void FrmRiskCheck::OnNext() {
    switch (currentPage_) {
        case 0:
            ShowPage(1);
            cmd_[0]->setEnabled(true);
            break;
        case 1:
            if (txtFileName_->text().isEmpty()) {
                Ask(this, LoadText(1045), MsgIcon::Warning);
                return;
            }
            ShowPage(2);
            ScanFile();
            break;
        case 3:
            if (CheckedCount() > 0) {
                ShowPage(4);
            } else if (Ask(this, LoadText(1046),
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
                reject();
            }
            break;
        case 4:
            if (!chkFrame04_->isChecked() && txtSavePath_->text().isEmpty()) {
                Ask(this, LoadText(1047), MsgIcon::Warning);
                return;
            }
            if (!chkFrame04_->isChecked() && txtSaveName_->text().isEmpty()) {
                Ask(this, LoadText(1048), MsgIcon::Warning);
                return;
            }
            ShowPage(5);
            break;
        case 5: {
            RiskCheckChoices choices;
            choices.fileName = txtFileName_->text();
            choices.checkedItems = CheckedCount();
            choices.overwrite = chkFrame04_->isChecked();
            choices.savePath = txtSavePath_->text();
            choices.saveName = txtSaveName_->text();
            choices.method = optFrame05_[0]->isChecked() ? 0 : optFrame05_[2]->isChecked() ? 2 : 1;
            // The box shows CR LF as one line break.
            txtSettings_->setPlainText(RiskCheckSummary(choices).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            ShowPage(6);
            break;
        }
        case 6:
            ShowPage(7);
            FixFile();
            break;
        case 8:
            closing_ = true;
            close();
            break;
        case 9:
            ShowPage(3);
            break;
        default:
            break;
    }
}

void FrmRiskCheck::OnBack() {
    int target = currentPage_ - 1;
    if (currentPage_ == 9 || currentPage_ == 3) target = 1;
    // After a failed write the user picks another destination.
    if (currentPage_ == 8) target = 4;
    if (currentPage_ == 8 && writeFailed_) {
        writeFailed_ = false;
        cmd_[1]->setEnabled(true);
    }
    if (target < 0) return;
    ShowPage(target);
    cmd_[0]->setEnabled(target != 0);
}

void FrmRiskCheck::reject() {
    if (Busy()) return;  // the scan or fix finishes first; its pages take no input
    if (closing_ || ConfirmClose()) {
        closing_ = true;
        QDialog::reject();
    }
}

void FrmRiskCheck::closeEvent(QCloseEvent* event) {
    if (Busy() || (!closing_ && !ConfirmClose())) {
        event->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(event);
}

bool FrmRiskCheck::ConfirmClose() {
    if (currentPage_ == 8 || currentPage_ == 9) return true;
    const QString question = LoadText(currentPage_ <= 2 ? 1049 : 1050);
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
    const QString folder = BrowseFolder(this, LoadText(993), AppFolder(), 1);
    if (!folder.isEmpty()) txtSavePath_->setText(folder);
}

void FrmRiskCheck::OnOverwriteToggled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_[12], txtSavePath_, cmdFrame04_, lbl_[13], txtSaveName_})
        w->setEnabled(!on);
    for (QLineEdit* box : {txtSavePath_, txtSaveName_}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, on ? palette.color(QPalette::Button) : QWidget::palette().color(QPalette::Base));
        box->setPalette(palette);
    }
}

void FrmRiskCheck::OnAddItem() {
    const QString text = askItem_(this, QString());
    if (text.isEmpty()) return;
    listBak_->addItem(text);
    auto* entry = new QListWidgetItem(text, list_);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
}

void FrmRiskCheck::OnCorrectItem() {
    const int row = list_->currentRow();
    // Without a current entry there is nothing to correct.
    if (row < 0 || row >= listBak_->count()) return;
    const QString text = askItem_(this, listBak_->item(row)->text());
    if (text.isEmpty()) return;
    listBak_->item(row)->setText(text);
    list_->item(row)->setText(text + ShownReason(kCorrectedReason));
}

void FrmRiskCheck::OnCheckFile() {
    OpenDocument(Destination());
}

int FrmRiskCheck::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) ++count;
    return count;
}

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
    cmd_[2]->setEnabled(!working);
}

void FrmRiskCheck::SetProgress(QLabel* label, const QString& text) { label->setText(text); }

void FrmRiskCheck::ScanFile() {
    SetWorking(true);
    list_->clear();
    listBak_->clear();
    fileText_ = {};
    SetProgress(lbl_[7], LoadText(1053));
    const QString fileName = txtFileName_->text();
    auto outcome = std::make_shared<ScanOutcome>();
    worker_ = QThread::create([this, fileName, outcome] {
        *outcome = ScanPage(fileName, [this](ScanStage stage) {
            const int text = 1053 + static_cast<int>(stage);  // reading, scanning, listing
            QMetaObject::invokeMethod(this, [this, text] { SetProgress(lbl_[7], LoadText(text)); }, Qt::QueuedConnection);
        });
    });
    connect(worker_, &QThread::finished, this, [this, outcome] {
        worker_->deleteLater();
        worker_ = nullptr;
        ScanDone(*outcome);
    });
    worker_->start();
}

void FrmRiskCheck::ScanDone(const ScanOutcome& outcome) {
    SetProgress(lbl_[7], QString());
    SetWorking(false);
    if (!outcome.ok) {
        // Nothing was read: the user picks another file on page 1.
        ShowPage(1);
        Ask(this, LoadText(1062) + outcome.error, MsgIcon::Warning);
        return;
    }
    fileText_ = outcome.content;
    for (const ScanItem& item : outcome.items) {
        listBak_->addItem(Unicode(item.text));
        auto* entry = new QListWidgetItem(Unicode(item.text) + ShownReason(item.reason), list_);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    }
    lbl_[9]->setText(ScanResultText(list_->count()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ShowPage(outcome.items.empty() ? 9 : 3);
}

void FrmRiskCheck::FixFile() {
    SetWorking(true);
    lblHarvest_->clear();
    std::vector<FixItem> items;
    for (int i = 0; i < list_->count(); ++i)
        items.push_back({listBak_->item(i)->text().toStdU16String(), list_->item(i)->checkState() == Qt::Checked});
    FixOptions options;
    const int method = optFrame05_[0]->isChecked() ? 0 : optFrame05_[2]->isChecked() ? 2 : 1;
    options.method = static_cast<FixMethod>(method);
    options.useHexCode = ReadNumber(SettingKey::UseHexCode, SettingReader::RiskChecker);
    options.scriptWholeLink = ReadFlag(SettingKey::ScriptWholeLink, SettingReader::RiskChecker);
    options.random = random_;
    // An XHTML page stays well-formed XML: numeric references only, no script.
    options.xmlPage = IsXhtmlFileName(txtFileName_->text().toStdU16String()) || IsXhtmlPage(fileText_.text);
    const QString destination = Destination();

    struct Result {
        bool written = false;
        QString error;
        int fixed = 0;
        std::array<int, 3> readable{0, 0, 0};
        FixNotes notes;
    };
    auto result = std::make_shared<Result>();
    options.notes = &result->notes;
    const TextFileContent source = fileText_;
    // Taken here, as the language may change while the work runs.
    const QString fixingText = LoadText(1056);
    const QString writingText = LoadText(1057);
    worker_ = QThread::create([this, items, options, destination, source, result, fixingText, writingText] {
        auto progress = [this](const QString& text) {
            QMetaObject::invokeMethod(this, [this, text] { SetProgress(lbl_[21], text); }, Qt::QueuedConnection);
        };
        const std::u16string fixed = FixText(source.text, items, options, [&](std::size_t, std::u16string_view item) {
            progress(fixingText.arg(QString::fromUtf16(item.data(), static_cast<qsizetype>(item.size()))));
        });
        progress(writingText);
        result->written = WriteTextFile(destination, fixed, source.encoding, &result->error, source.oddTrailingByte);
        if (!result->written) return;
        // Read back what was written, as a harvester would find it.
        const HarvestFileResult check = CheckHarvestersInFile(destination);
        for (const FixItem& item : items) {
            if (!item.checked) continue;
            ++result->fixed;
            for (int level = 1; level <= 3; ++level)
                if (check.ok && Reads(check.report, item.text, level)) ++result->readable[static_cast<std::size_t>(level - 1)];
        }
    });
    connect(worker_, &QThread::finished, this, [this, result] {
        worker_->deleteLater();
        worker_ = nullptr;
        FixDone(result->written, result->error, result->fixed, result->readable);
        // The user should know why a script method wrote references.
        if (result->written && result->notes.inlineScriptsForbidden)
            lblHarvest_->setText(lblHarvest_->text() + u'\n' + LoadText(700));
        if (result->written && result->notes.xmlPageWithoutScripts)
            lblHarvest_->setText(lblHarvest_->text() + u'\n' + LoadText(701));
    });
    worker_->start();
}

void FrmRiskCheck::FixDone(bool written, const QString& error, int fixed, const std::array<int, 3>& readable) {
    SetWorking(false);
    writeFailed_ = !written;
    const int method = optFrame05_[0]->isChecked() ? 0 : optFrame05_[2]->isChecked() ? 2 : 1;
    if (written) {
        SetProgress(lbl_[21], LoadText(1027));
        lbl_[22]->setText(LoadText(1027));
        lbl_[23]->setText(LoadText(1028).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        lblHarvest_->setText(HarvestCheckText(fixed, readable, method).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        cmdFrame08_->setVisible(true);
        ShowPage(8);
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
    ShowPage(8);
    cmd_[0]->setEnabled(true);
    cmd_[1]->setEnabled(false);
    cmd_[2]->setEnabled(true);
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
    return window;
}

}  // namespace glyphveil
