// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/random_source.h"
#include "frame/batch_result.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace glyphveil {

// The window in which a whole HTML page is encoded: a source, a destination
// (or the source itself), Start, and a message when the work is done. It
// stays open for the next file. A destination that exists, or the source
// named again as its destination, is replaced only after the user agreed.
// The encoding runs off the window's thread with its share done shown in
// percent, so a large page never freezes the window; while it runs the
// inputs and Start wait, and Close becomes Cancel (the destination is then
// left as it was).
class FrmFileEncrypt : public QDialog {
    Q_OBJECT

public:
    // Progress in thousandths of the whole work; may be called from any
    // thread. Its answer is false once the user cancelled: the routine then
    // stops and leaves the destination as it was.
    using Progress = std::function<bool(int permille)>;
    // The file routine: called off the window's thread with the names as
    // typed (it resolves relative names itself).
    using Encoder = std::function<BatchResult(const QString& source, const QString& destination,
                                              const Progress& progress)>;

    struct Setup {
        Encoder encode;  // empty: the routine behind /FE
        // The routine's random source for each encoding; empty: seeded from the clock.
        std::function<std::shared_ptr<RandomSource>()> randomSource;
    };

    explicit FrmFileEncrypt(QWidget* owner = nullptr);
    explicit FrmFileEncrypt(Setup setup, QWidget* owner = nullptr);
    ~FrmFileEncrypt() override;  // waits for an encoding still running

    // The Start button's command (does nothing while Start is disabled).
    void Start();
    // Close's command while an encoding runs (also Esc and the close box).
    void Cancel();
    bool IsEncoding() const { return worker_ != nullptr; }

signals:
    // After an encoding and its message box.
    void EncodingFinished(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void UpdateStart();
    void OnOverwriteClicked();
    void BrowseSource();
    void BrowseDestination();
    void SetBusy(bool busy);
    // Asks before the encoding would replace an existing file; true to go on.
    bool MayReplace(const QString& source, const QString& destination);
    void OnProgress(int permille);
    void OnWorkerDone();

    Setup setup_;
    QLineEdit* txtOrgFile_;
    QLineEdit* txtNewFile_;
    QCheckBox* chkOverwrite_;  // Chk(0)
    QPushButton* cmd_[4] = {};
    QProgressBar* progress_;
    QLabel* status_;

    // The running encoding and what it reports back.
    struct Run {
        QString source;       // as typed
        QString destination;  // resolved, for the message
        BatchResult result;
        std::atomic<bool> cancelled{false};
    };
    std::shared_ptr<Run> run_;
    QThread* worker_ = nullptr;
    bool closeWhenDone_ = false;  // the close box was used while encoding
};

}  // namespace glyphveil
