// SPDX-License-Identifier: MIT
#include "pageencode/window/frm_file_encrypt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "controls/common_dlg.h"
#include "controls/form_setup.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "pageencode/page_encoder.h"
#include "controls/line_file_drop.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

constexpr int kTitle = 600;
constexpr int kSourceDialogTitle = 606;
constexpr int kDestinationDialogTitle = 607;
constexpr int kHtmlFilter = 70;
constexpr int kDone = 610;
constexpr int kSavedAs = 612;
constexpr int kFailed = 613;
constexpr int kEncoding = 614;
constexpr int kCancel = 81;
constexpr int kClose = 609;
constexpr int kReplaceQuestion = 780;
constexpr int kReplaceSourceQuestion = 781;
constexpr int kCancelled = 782;
// Progress is counted on a scale of 0 to kPermille, and the bar's range matches it, so a value of
// 375 shows as 37%; TwipsToPixels turns kBoxWidthTwips into the source box's minimum width.
constexpr int kPermille = 1000;
constexpr int kBoxWidthTwips = 4800;

// The routine behind /FE, so that the window and the command line give the
// same page for the same random draws.
FrmFileEncrypt::Encoder DefaultEncoder(
    std::function<std::shared_ptr<RandomSource>()> randomSource) {
    return [randomSource](const QString& source, const QString& destination,
                          const FrmFileEncrypt::Progress& progress) {
        // Turns a done/total count into thousandths, for example 3 of 8 gives 3 * 1000 / 8 = 375;
        // a total of 0 counts as finished (1000) so there is no division by zero, and the window's
        // yes/no answer passes straight back to the page routine.
        const PageProgress share = [&progress](std::size_t done, std::size_t total) {
            return progress(total == 0 ? kPermille : static_cast<int>(done * kPermille / total));
        };
        // A name typed in the window is a file, never a FIFO to wait on.
        return EncodeHTMLFile(source, destination, randomSource ? randomSource() : nullptr, {},
                              share, PageSource::RegularFilesOnly);
    };
}

// Where the routine writes, for the message (it resolves the same way).
QString ResolvedDestination(const QString& source, const QString& destination) {
    // The source is resolved against the current folder and the destination against the resolved
    // source's folder, not the current one, so this must resolve names the same way EncodeHTMLFile
    // does for the message to name the file really written.
    const QString sourcePath = ResolvePath(source, CurrentFolder());
    return ResolvePath(destination, FolderOf(sourcePath));
}

}  // namespace

FrmFileEncrypt::FrmFileEncrypt(QWidget* owner) : FrmFileEncrypt(Setup{}, owner) {}

FrmFileEncrypt::FrmFileEncrypt(Setup setup, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      setup_(std::move(setup)) {
    // The default routine is built only when no encode was supplied; a supplied encode never sees
    // setup_.randomSource.
    if (!setup_.encode) setup_.encode = DefaultEncoder(setup_.randomSource);
    setObjectName(QStringLiteral("FrmFileEncrypt"));

    // The object names built here are the keys SetCaptions looks up, so they must match the
    // caption table below; cmd_[0] and cmd_[1] browse, cmd_[2] is Start and cmd_[3] is Close or
    // Cancel.
    const QString cmd = QStringLiteral("Cmd");
    auto* lblSource = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 0));
    txtOrgFile_ = Named(new QLineEdit(this), QStringLiteral("txtOrgFile"));
    cmd_[0] = Named(new QPushButton(this), ArrayName(cmd, 0));
    auto* lblDestination = Named(new QLabel(this), ArrayName(QStringLiteral("Lbl"), 1));
    txtNewFile_ = Named(new QLineEdit(this), QStringLiteral("txtNewFile"));
    cmd_[1] = Named(new QPushButton(this), ArrayName(cmd, 1));
    chkOverwrite_ = Named(new QCheckBox(this), ArrayName(QStringLiteral("Chk"), 0));
    cmd_[2] = Named(new QPushButton(this), ArrayName(cmd, 2));
    cmd_[3] = Named(new QPushButton(this), ArrayName(cmd, 3));
    progress_ = Named(new QProgressBar(this), QStringLiteral("Progress"));
    status_ = Named(new QLabel(this), QStringLiteral("Status"));
    lblSource->setBuddy(txtOrgFile_);
    lblDestination->setBuddy(txtNewFile_);
    txtOrgFile_->setMinimumWidth(TwipsToPixels(kBoxWidthTwips, this));
    // With no button auto-default, pressing Enter in a box does not fire whichever button last had
    // focus.
    for (QPushButton* button : cmd_) button->setAutoDefault(false);
    // The bar and status line stay hidden until SetBusy(true) shows them.
    progress_->setVisible(false);
    progress_->setRange(0, kPermille);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setTextVisible(true);
    status_->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblSource, 0, 0, 1, 2);
    grid->addWidget(txtOrgFile_, 1, 0);
    grid->addWidget(cmd_[0], 1, 1);
    grid->addWidget(lblDestination, 2, 0, 1, 2);
    grid->addWidget(txtNewFile_, 3, 0);
    grid->addWidget(cmd_[1], 3, 1);
    grid->addWidget(chkOverwrite_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_);
    buttons->addWidget(progress_, 1);
    buttons->addStretch();
    buttons->addWidget(cmd_[2]);
    buttons->addWidget(cmd_[3]);
    auto* form = new QVBoxLayout(this);
    form->addLayout(grid);
    form->addSpacing(TwipsToPixels(120, this));
    form->addLayout(buttons);
    // A fixed-size constraint lets the window resize itself when the bar and status line appear or
    // go.
    form->setSizeConstraint(QLayout::SetFixedSize);

    // Captions in the language of the moment the window opens.
    SetCaptions(this, {{objectName(), kTitle},
                       {ArrayName(QStringLiteral("Lbl"), 0), 601},
                       {ArrayName(cmd, 0), 602},
                       {ArrayName(QStringLiteral("Lbl"), 1), 603},
                       {ArrayName(cmd, 1), 604},
                       {ArrayName(QStringLiteral("Chk"), 0), 605},
                       {ArrayName(cmd, 2), 608},
                       {ArrayName(cmd, 3), 609}});
    // The status text is set once here; only its visibility changes afterwards.
    status_->setText(LoadText(kEncoding));
    ApplyInterfaceFont(this);

    AcceptFileDrops(txtOrgFile_);
    AcceptFileDrops(txtNewFile_);
    // Start's enabled state is recomputed after every edit and after every change of the tick.
    connect(txtOrgFile_, &QLineEdit::textChanged, this, &FrmFileEncrypt::UpdateStart);
    connect(txtNewFile_, &QLineEdit::textChanged, this, &FrmFileEncrypt::UpdateStart);
    connect(chkOverwrite_, &QCheckBox::toggled, this, &FrmFileEncrypt::OnOverwriteClicked);
    connect(cmd_[0], &QPushButton::clicked, this, &FrmFileEncrypt::BrowseSource);
    connect(cmd_[1], &QPushButton::clicked, this, &FrmFileEncrypt::BrowseDestination);
    connect(cmd_[2], &QPushButton::clicked, this, &FrmFileEncrypt::Start);
    // The same button cancels while a worker exists and closes the window otherwise.
    connect(cmd_[3], &QPushButton::clicked, this, [this] {
        if (IsEncoding())
            Cancel();
        else
            close();
    });
    // Both boxes start empty, so Start starts disabled.
    UpdateStart();
}

FrmFileEncrypt::~FrmFileEncrypt() {
    // The routine is asked to stop and let go: its write is abandoned whole,
    // so no half-written file or temporary file is left behind.
    if (worker_) {
        // The flag makes the routine's next progress call return false; disconnecting keeps
        // finished from reaching OnWorkerDone on a window being destroyed, and wait blocks until
        // the thread has ended before it is deleted.
        if (run_) run_->cancelled = true;
        worker_->disconnect(this);
        worker_->wait();
        delete worker_;
    }
}

void FrmFileEncrypt::UpdateStart() {
    // Start needs a source and either a destination or the overwrite tick, which uses the source
    // as the destination.
    cmd_[2]->setEnabled(!IsEncoding() && !txtOrgFile_->text().isEmpty() &&
                        (!txtNewFile_->text().isEmpty() || chkOverwrite_->isChecked()));
}

void FrmFileEncrypt::OnOverwriteClicked() {
    // The destination keeps its text: clearing the tick brings it back.
    const bool own = !chkOverwrite_->isChecked() && !IsEncoding();
    txtNewFile_->setEnabled(own);
    cmd_[1]->setEnabled(own);
    UpdateStart();
}

void FrmFileEncrypt::BrowseSource() {
    cCommonDlg dialog;
    dialog.SetForm(this);
    dialog.DialogTitle = LoadText(kSourceDialogTitle);
    dialog.SetFilter(LoadText(kHtmlFilter));
    dialog.ShowOpen();
    // An empty Filename means the dialog was dismissed, and the box keeps its text.
    if (!dialog.Filename.isEmpty()) txtOrgFile_->setText(dialog.Filename);
}

void FrmFileEncrypt::BrowseDestination() {
    cCommonDlg dialog;
    dialog.SetForm(this);
    dialog.DialogTitle = LoadText(kDestinationDialogTitle);
    dialog.SetFilter(LoadText(kHtmlFilter));
    dialog.ShowSave();
    if (!dialog.Filename.isEmpty()) txtNewFile_->setText(dialog.Filename);
}

void FrmFileEncrypt::SetBusy(bool busy) {
    txtOrgFile_->setEnabled(!busy);
    cmd_[0]->setEnabled(!busy);
    chkOverwrite_->setEnabled(!busy);
    // Close stops the work while it runs.
    cmd_[3]->setText(LoadText(busy ? kCancel : kClose));
    // Cancel may have disabled this button; each change of state enables it again.
    cmd_[3]->setEnabled(true);
    // Reset so that a new run never starts from the last run's value.
    progress_->setValue(0);
    progress_->setVisible(busy);
    status_->setVisible(busy);
    // Runs last, after worker_ is set or cleared, so that IsEncoding already gives the new state.
    OnOverwriteClicked();  // destination box, its button and Start
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

bool FrmFileEncrypt::MayReplace(const QString& source, const QString& destination) {
    // A ticked overwrite box is the user's answer already.
    if (chkOverwrite_->isChecked()) return true;
    // Canonical paths catch the source named another way, such as "./a.html" against "a.html";
    // isSymLink also catches a dangling link, which exists() reports as absent.
    const QFileInfo target(ResolvedDestination(source, destination));
    const QFileInfo original(ResolvePath(source, CurrentFolder()));
    int question = 0;
    if (original.exists() && target.exists() &&
        original.canonicalFilePath() == target.canonicalFilePath())
        question = kReplaceSourceQuestion;
    else if (target.exists() || target.isSymLink())
        question = kReplaceQuestion;
    // Neither case applies, so nothing would be overwritten and there is nothing to ask.
    if (question == 0) return true;
    return CurrentServices().messages->Show(
               this, LoadText(question).arg(QDir::cleanPath(target.filePath())), MsgIcon::Question,
               MsgButtons::YesNo, LoadText(kTitle)) == MsgAnswer::Yes;
}

void FrmFileEncrypt::Start() {
    // Guards calls made from code rather than the button.
    if (IsEncoding() || !cmd_[2]->isEnabled()) return;
    const QString source = txtOrgFile_->text();
    const QString destination = chkOverwrite_->isChecked() ? source : txtNewFile_->text();
    if (!MayReplace(source, destination)) return;

    run_ = std::make_shared<Run>();
    run_->source = source;
    // Only the message uses the resolved name; the routine gets the names as typed.
    run_->destination = ResolvedDestination(source, destination);
    QPointer<FrmFileEncrypt> self(this);
    // Runs on the worker thread: it queues OnProgress onto the window's thread, where the QPointer
    // drops it if the window is gone, and answers false once the Run is released or cancelled.
    const Progress progress = [self, run = std::weak_ptr<Run>(run_)](int permille) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, permille] {
                if (self) self->OnProgress(permille);
            },
            Qt::QueuedConnection);
        const std::shared_ptr<Run> alive = run.lock();
        return alive && !alive->cancelled;
    };
    // The thread holds its own copy of encode and a shared Run, so the result it writes stays
    // readable in OnWorkerDone.
    worker_ = QThread::create([encode = setup_.encode, run = run_, source, destination, progress] {
        try {
            run->result = encode(source, destination, progress);
        } catch (const std::exception& e) {
            // Writes are atomic: whatever failed left the destination as it was.
            run->result = BatchResult::Failure(QString::fromLocal8Bit(e.what()));
        }
    });
    // The receiver lives on the window's thread, so OnWorkerDone runs there and not on the worker.
    connect(worker_, &QThread::finished, this, &FrmFileEncrypt::OnWorkerDone);
    // worker_ is already set, so IsEncoding is true inside SetBusy and the inputs lock before the
    // thread starts.
    SetBusy(true);
    worker_->start();
}

void FrmFileEncrypt::OnProgress(int permille) {
    // A queued report that arrives after OnWorkerDone has cleared worker_ is dropped; the clamp
    // keeps the value within 0 to 1000.
    if (!IsEncoding()) return;
    progress_->setValue(std::clamp(permille, 0, kPermille));
}

void FrmFileEncrypt::Cancel() {
    // Does nothing when no run exists.
    if (!run_) return;
    run_->cancelled = true;
    // The routine stops at its next report; until then Cancel can't be pressed twice.
    cmd_[3]->setEnabled(false);
}

void FrmFileEncrypt::OnWorkerDone() {
    // finished can arrive before the thread has wholly ended, so it is joined before the delete.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    // Moving the Run out leaves run_ empty, so a late Cancel does nothing; worker_ was cleared
    // first so SetBusy(false) sees an idle window.
    const std::shared_ptr<Run> run = std::move(run_);
    SetBusy(false);

    if (closeWhenDone_) {
        // The user closed the window while it worked: no message, it goes.
        emit EncodingFinished(false);
        // IsEncoding is now false, so this close passes through closeEvent.
        close();
        return;
    }
    MessageBoxes& messages = *CurrentServices().messages;
    // A cancel that came after the last report found the page written: that
    // is what the user is told.
    if (run->cancelled && !run->result.ok) {
        // A cancelled run that still succeeded falls through to the success message below.
        messages.Show(this, run->source + LoadText(kCancelled), MsgIcon::Information,
                      MsgButtons::Ok, LoadText(kTitle));
        emit EncodingFinished(false);
        return;
    }
    if (run->result.ok) {
        messages.Show(this, run->source + LoadText(kDone) + LoadText(kSavedAs) + run->destination,
                      MsgIcon::Information, MsgButtons::Ok, LoadText(kTitle));
    } else {
        messages.Show(this, run->source + LoadText(kFailed) + run->result.error, MsgIcon::Warning,
                      MsgButtons::Ok, LoadText(kTitle));
    }
    // Emitted only after the user has dismissed the message box.
    emit EncodingFinished(run->result.ok);
}

void FrmFileEncrypt::closeEvent(QCloseEvent* event) {
    // The routine is stopped first (so that no file is left half written);
    // the window closes as soon as it has let go.
    if (IsEncoding()) {
        // The close is refused for now; OnWorkerDone closes the window once the thread has ended.
        closeWhenDone_ = true;
        Cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmFileEncrypt::reject() {
    // Esc is Close, and Cancel while the work runs.
    if (IsEncoding())
        Cancel();
    else
        QDialog::reject();
}

}  // namespace glyphveil
