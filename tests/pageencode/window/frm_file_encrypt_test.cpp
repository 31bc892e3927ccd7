// SPDX-License-Identifier: MIT
#include "pageencode/window/frm_file_encrypt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <memory>

#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "controls/line_file_drop.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil::test {
namespace {

// What the window handed to the routine.
struct EncoderCall {
    // Drives the FrmFileEncrypt window through child widgets found by object name, with fake file
    // dialogs and message boxes from InstalledFakes and a scoped settings file in a temporary
    // folder. Most tests give the window an encode routine that records each call in calls_ and
    // returns a chosen BatchResult; the rest open it with an empty Setup so it encodes real files.
    // StartAndWait clicks Cmd(2) and waits for EncodingFinished. SetUp forces Japanese captions,
    // and TearDown destroys the window before restoring the earlier language.
    QString source;
    QString destination;
};

class FrmFileEncryptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        wasJapanese_ = UseJapanese();
        SetUseJapanese(true);
    }
    void TearDown() override {
        // The window is destroyed before the language flag is put back.
        window_.reset();
        SetUseJapanese(wasJapanese_);
    }

    // A window whose routine records its call and answers result.
    FrmFileEncrypt& OpenRecording(BatchResult result = {}) {
        FrmFileEncrypt::Setup setup;
        // The lambda captures result by value, so every call returns the same answer; the progress
        // callback is ignored.
        setup.encode = [this, result](const QString& source, const QString& destination,
                                      const FrmFileEncrypt::Progress&) {
            calls_.push_back({source, destination});
            return result;
        };
        return Open(std::move(setup));
    }
    FrmFileEncrypt& Open(FrmFileEncrypt::Setup setup) {
        window_ = std::make_unique<FrmFileEncrypt>(std::move(setup));
        window_->show();
        return *window_;
    }
    // Start, then wait for the work and its message.
    void StartAndWait() {
        QSignalSpy done(window_.get(), &FrmFileEncrypt::EncodingFinished);
        QTest::mouseClick(Cmd(2), Qt::LeftButton);
        // Fails if EncodingFinished does not arrive within ten seconds.
        ASSERT_TRUE(done.wait(10000));
    }

    template <typename T>
    T* Find(const QString& name) const {
        // Uses EXPECT rather than ASSERT, so a missing child is reported by its name.
        T* found = window_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* Source() const { return Find<QLineEdit>(QStringLiteral("txtOrgFile")); }
    QLineEdit* Destination() const { return Find<QLineEdit>(QStringLiteral("txtNewFile")); }
    QCheckBox* Overwrite() const { return Find<QCheckBox>(QStringLiteral("Chk(0)")); }
    // Cmd(0) browses for the source, Cmd(1) browses for the destination, Cmd(2) starts, and Cmd(3)
    // closes, or cancels while work runs.
    QPushButton* Cmd(int i) const { return Find<QPushButton>(QStringLiteral("Cmd(%1)").arg(i)); }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    InstalledFakes fakes_;
    QTemporaryDir folder_;
    // Initialised from folder_.path(), which works because folder_ is declared just before it and
    // is constructed first.
    ScopedSettingsFile settings_{folder_.path()};
    std::unique_ptr<FrmFileEncrypt> window_;
    std::vector<EncoderCall> calls_;

private:
    bool wasJapanese_ = false;
};

TEST_F(FrmFileEncryptTest, CaptionsFollowTheLanguageOfTheMomentItOpens) {
    struct Case {
        bool japanese;
        const char* title;
        const char* start;
        const char* overwrite;
    };
    const Case cases[] = {
        {true, "ページ全体の符号化", "開始(&T)", "元のファイルに上書きする(&R)"},
        {false, "Encode Whole Page", "S&tart", "Ove&rwrite the original file"},
    };
    // The language is switched before each open, because captions are fixed when the window opens;
    // the overwrite box must start unticked.
    for (const Case& c : cases) {
        SetUseJapanese(c.japanese);
        OpenRecording();
        EXPECT_EQ(window_->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(Cmd(2)->text(), QString::fromUtf8(c.start));
        EXPECT_EQ(Overwrite()->text(), QString::fromUtf8(c.overwrite));
        EXPECT_FALSE(Overwrite()->isChecked());
    }
}

TEST_F(FrmFileEncryptTest, StartNeedsASourceAndADestinationOrTheOverwriteBox) {
    struct Case {
        const char* source;
        const char* destination;
        bool overwrite;
        bool enabled;
    };
    // Start is enabled only with a source and either a destination or the overwrite box ticked;
    // the overwrite box alone is not enough.
    const Case cases[] = {
        {"", "", false, false}, {"a.htm", "", false, false},     {"", "b.htm", false, false},
        {"", "", true, false},  {"a.htm", "b.htm", false, true}, {"a.htm", "", true, true},
    };
    OpenRecording();
    for (const Case& c : cases) {
        Source()->setText(QString::fromLatin1(c.source));
        Destination()->setText(QString::fromLatin1(c.destination));
        // The box is clicked only when its state differs, so it changes through the same signal as
        // a user's click.
        if (Overwrite()->isChecked() != c.overwrite) Overwrite()->click();
        EXPECT_EQ(Cmd(2)->isEnabled(), c.enabled)
            << c.source << " | " << c.destination << " | " << c.overwrite;
    }
}

TEST_F(FrmFileEncryptTest, OverwriteDisablesTheDestinationKeepsItsTextAndIgnoresIt) {
    OpenRecording();
    Source()->setText(QStringLiteral("page.htm"));
    Destination()->setText(QStringLiteral("other.htm"));
    Overwrite()->click();
    EXPECT_FALSE(Destination()->isEnabled());
    EXPECT_FALSE(Cmd(1)->isEnabled());
    EXPECT_EQ(Destination()->text(), QStringLiteral("other.htm"));
    StartAndWait();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].source, QStringLiteral("page.htm"));
    // With overwrite ticked, the routine receives the source as the destination, while the
    // destination text it ignores stays in its box.
    EXPECT_EQ(calls_[0].destination, QStringLiteral("page.htm"));

    Overwrite()->click();
    EXPECT_TRUE(Destination()->isEnabled());
    EXPECT_TRUE(Cmd(1)->isEnabled());
    StartAndWait();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].destination, QStringLiteral("other.htm"));
}

TEST_F(FrmFileEncryptTest, BrowseButtonsAskWithTheirTitlesAndKeepTheBoxOnCancel) {
    OpenRecording();
    Source()->setText(QStringLiteral("kept.htm"));
    // The fake answers are used in order: the first browse is cancelled and leaves the box alone,
    // the second fills the source, and the third fills the destination.
    fakes_.dialogs.fileAnswers = {std::nullopt, QStringLiteral("/x/in.html"),
                                  QStringLiteral("/x/out.html")};
    QTest::mouseClick(Cmd(0), Qt::LeftButton);
    EXPECT_EQ(Source()->text(), QStringLiteral("kept.htm"));
    QTest::mouseClick(Cmd(0), Qt::LeftButton);
    EXPECT_EQ(Source()->text(), QStringLiteral("/x/in.html"));
    QTest::mouseClick(Cmd(1), Qt::LeftButton);
    EXPECT_EQ(Destination()->text(), QStringLiteral("/x/out.html"));

    // Call 1 must be an open dialog and call 2 a save dialog, each with its own title, and the
    // save dialog must offer an htm filter.
    ASSERT_EQ(fakes_.dialogs.fileCalls.size(), 3u);
    EXPECT_FALSE(fakes_.dialogs.fileCalls[1].save);
    EXPECT_EQ(fakes_.dialogs.fileCalls[1].request.title, LoadText(606));
    EXPECT_TRUE(fakes_.dialogs.fileCalls[2].save);
    EXPECT_EQ(fakes_.dialogs.fileCalls[2].request.title, LoadText(607));
    EXPECT_TRUE(fakes_.dialogs.fileCalls[2].request.nameFilters.value(0).contains(u"*.htm"));
}

TEST_F(FrmFileEncryptTest, ADropOfSeveralFilesTakesTheFirstAndOtherDropsNothing) {
    OpenRecording();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/first.htm")),
                   QUrl::fromLocalFile(QStringLiteral("/d/second.htm"))});
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    // FirstDroppedFile returns the first local file in the data, or an empty string when the data
    // holds no file.
    EXPECT_EQ(FirstDroppedFile(&files), QStringLiteral("/d/first.htm"));
    EXPECT_EQ(FirstDroppedFile(&text), QString());

    // A drag comes in, then drops; what the box does with each.
    const auto drop = [](QLineEdit* box, const QMimeData* data) {
        const QPointF at = box->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &dropped);
        return enter.isAccepted();
    };
    for (QLineEdit* box : {Source(), Destination()}) {
        box->setText(QStringLiteral("before"));
        EXPECT_FALSE(drop(box, &text));
        EXPECT_EQ(box->text(), QStringLiteral("before"));
        EXPECT_TRUE(drop(box, &files));
        EXPECT_EQ(box->text(), QStringLiteral("/d/first.htm"));
    }
}

TEST_F(FrmFileEncryptTest, WorkRunsOffTheWindowThreadWithProgressAndTheWindowWaits) {
    // The routine holds until the test lets it go: meanwhile the window must
    // keep handling events, show its progress and refuse to close.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Both atomics are shared with the worker: ranOn records the worker's thread, and release ends
    // the routine's five-millisecond polling loop.
    auto ranOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    FrmFileEncrypt::Setup setup;
    setup.encode = [release, ranOn](const QString&, const QString&,
                                    const FrmFileEncrypt::Progress& progress) {
        *ranOn = QThread::currentThreadId();
        // Shares are in thousandths, so 250 is shown as 25% on the bar.
        progress(250);
        while (!*release) QThread::msleep(5);
        return BatchResult{};
    };
    Open(std::move(setup));
    Source()->setText(QStringLiteral("a.htm"));
    Destination()->setText(QStringLiteral("b.htm"));
    QSignalSpy done(window_.get(), &FrmFileEncrypt::EncodingFinished);
    QTest::mouseClick(Cmd(2), Qt::LeftButton);

    auto* progress = Find<QProgressBar>(QStringLiteral("Progress"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->value() == 250; }, 5000));
    EXPECT_TRUE(window_->IsEncoding());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->text(), QStringLiteral("25%"));  // a share, not a busy bar
    EXPECT_FALSE(Cmd(2)->isEnabled());
    EXPECT_TRUE(Cmd(3)->isEnabled());
    EXPECT_EQ(Cmd(3)->text(), LoadText(81));  // Close is Cancel while it works
    EXPECT_FALSE(Source()->isEnabled());
    // The routine must not run on the test's own thread, which is the window's thread.
    EXPECT_NE(ranOn->load(), QThread::currentThreadId());

    *release = true;
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(Cmd(2)->isEnabled());
    EXPECT_TRUE(Cmd(3)->isEnabled());
    // After the work ends, Cmd(3) returns to its close caption.
    EXPECT_EQ(Cmd(3)->text(), LoadText(609));
    EXPECT_TRUE(window_->isVisible());  // it stays open for the next file
}

// The routine goes on until its progress report answers false, as the real
// one does; each way of cancelling stops it and leaves the destination alone.
TEST_F(FrmFileEncryptTest, CancelEscapeAndTheCloseBoxStopTheWork) {
    enum class Way { CancelButton, Escape, CloseBox };
    for (Way way : {Way::CancelButton, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto reports = std::make_shared<std::atomic<int>>(0);
        FrmFileEncrypt::Setup setup;
        setup.encode = [reports](const QString&, const QString&,
                                 const FrmFileEncrypt::Progress& progress) {
            // The share climbs to 999 and stays there; the routine ends only when the progress
            // callback returns false.
            for (int share = 0;; share = std::min(share + 1, 999)) {
                ++*reports;
                if (!progress(share)) return BatchResult::Failure(QStringLiteral("stopped"));
                QThread::msleep(2);
            }
        };
        Open(std::move(setup));
        Source()->setText(QStringLiteral("a.htm"));
        Destination()->setText(QStringLiteral("b.htm"));
        fakes_.messages.boxes.clear();
        QSignalSpy done(window_.get(), &FrmFileEncrypt::EncodingFinished);
        QTest::mouseClick(Cmd(2), Qt::LeftButton);
        // Waiting for more than three reports makes sure the work is under way before the cancel.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports->load() > 3; }, 5000));
        switch (way) {
            case Way::CancelButton:
                QTest::mouseClick(Cmd(3), Qt::LeftButton);
                break;
            case Way::Escape:
                QTest::keyClick(window_.get(), Qt::Key_Escape);
                break;
            case Way::CloseBox:
                window_->close();
                break;
        }
        ASSERT_TRUE(done.wait(5000));
        EXPECT_FALSE(window_->IsEncoding());
        // The close box hides the window and shows no message. Cancel and Escape keep the window
        // open and show one information box that starts with the source as typed.
        if (way == Way::CloseBox) {
            EXPECT_FALSE(window_->isVisible());
            EXPECT_TRUE(fakes_.messages.boxes.empty());
        } else {
            EXPECT_TRUE(window_->isVisible());
            ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
            EXPECT_EQ(fakes_.messages.boxes[0].text, QStringLiteral("a.htm") + LoadText(782));
            EXPECT_EQ(fakes_.messages.boxes[0].icon, MsgIcon::Information);
        }
    }
}

TEST_F(FrmFileEncryptTest, TheRealRoutineReportsItsShareUpToTheWhole) {
    Open({});
    QFile page(Path("big.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // 4000 lines of 47 bytes give the real routine enough text to report several shares.
    for (int i = 0; i < 4000; ++i) page.write("<p>Write to us: info@example.jp, any time.</p>\n");
    page.close();
    Source()->setText(Path("big.html"));
    Destination()->setText(QStringLiteral("out.html"));
    auto* progress = Find<QProgressBar>(QStringLiteral("Progress"));
    QSignalSpy shares(progress, &QProgressBar::valueChanged);
    StartAndWait();
    QList<int> seen;
    for (const QList<QVariant>& share : shares) seen << share.at(0).toInt();
    ASSERT_FALSE(seen.isEmpty()) << "the routine's progress never reached the bar";
    // The bar may be reset to 0 after the work ends, so in that case the value before the last is
    // checked; either way the shares must reach 1000.
    EXPECT_EQ(seen.back() == 0 ? seen.at(seen.size() - 2) : seen.back(), 1000);
    EXPECT_GT(seen.size(), 3);
    EXPECT_TRUE(QFile::exists(Path("out.html")));
}

// A file that is there already is replaced only when the user says so; the
// ticked overwrite box is that answer for the source itself.
TEST_F(FrmFileEncryptTest, AnExistingDestinationOrTheSourceAgainIsReplacedOnlyAfterAsking) {
    for (const char* name : {"in.html", "old.html"}) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>x</p>\n");
    }
    struct Case {
        const char* what;
        // The destination is resolved against the source's folder, so "./in.html" and "in.html"
        // both name the source itself.
        const char* destination;  // typed, relative to the source's folder
        bool overwrite;
        int question;  // 0: none
        MsgAnswer answer;
        bool encodes;
    };
    const Case cases[] = {
        {"new file", "new.html", false, 0, MsgAnswer::No, true},
        {"existing file, No", "old.html", false, 780, MsgAnswer::No, false},
        {"existing file, Yes", "old.html", false, 780, MsgAnswer::Yes, true},
        {"the source again, No", "./in.html", false, 781, MsgAnswer::No, false},
        {"the source again, Yes", "in.html", false, 781, MsgAnswer::Yes, true},
        {"overwrite ticked", "", true, 0, MsgAnswer::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.clear();
        fakes_.messages.boxes.clear();
        OpenRecording();
        Source()->setText(Path("in.html"));
        Destination()->setText(QString::fromLatin1(c.destination));
        if (c.overwrite) Overwrite()->click();
        fakes_.messages.answers = {c.answer};
        QSignalSpy done(window_.get(), &FrmFileEncrypt::EncodingFinished);
        QTest::mouseClick(Cmd(2), Qt::LeftButton);
        if (c.encodes) {
            ASSERT_TRUE(done.wait(5000));
        }
        EXPECT_EQ(calls_.size(), c.encodes ? 1u : 0u);
        // Only a first box with Yes and No buttons counts as the question, since an information
        // box follows any run that encodes.
        const bool asked =
            !fakes_.messages.boxes.empty() && fakes_.messages.boxes[0].buttons == MsgButtons::YesNo;
        EXPECT_EQ(asked, c.question != 0);
        if (asked) {
            // The question names the cleaned destination path, so "./in.html" appears as the plain
            // full path of in.html.
            const QString target =
                QFileInfo(Path("in.html")).dir().filePath(QString::fromLatin1(c.destination));
            EXPECT_EQ(fakes_.messages.boxes[0].text,
                      LoadText(c.question).arg(QDir::cleanPath(target)));
            EXPECT_EQ(fakes_.messages.boxes[0].icon, MsgIcon::Question);
            EXPECT_EQ(fakes_.messages.boxes[0].title, LoadText(600));
        }
        EXPECT_TRUE(window_->isVisible());
    }
}

TEST_F(FrmFileEncryptTest, MessagesNameTheSourceAsTypedTheOutputAndAFailuresReason) {
    struct Case {
        bool japanese;
        BatchResult result;
        MsgIcon icon;
        QString text;
    };
    // The output is shown as a full path: b.htm resolved against the source's folder sub, under
    // the current folder, while the source is shown as typed.
    const QString out = QDir::currentPath() + QStringLiteral("/sub/b.htm");
    const Case cases[] = {
        {true,
         {},
         MsgIcon::Information,
         QStringLiteral("sub/a.htm の符号化が完了しました。\r\n保存先: ") + out},
        {false,
         {},
         MsgIcon::Information,
         QStringLiteral("sub/a.htm\r\nThis file has been encoded.\r\nSaved as: ") + out},
        {true, BatchResult::Failure(QStringLiteral("cannot read /x: gone")), MsgIcon::Warning,
         QStringLiteral("sub/a.htm を符号化できませんでした。\r\ncannot read /x: gone")},
        {false, BatchResult::Failure(QStringLiteral("cannot write /y: full")), MsgIcon::Warning,
         QStringLiteral("sub/a.htm\r\nThis file could not be encoded.\r\ncannot write /y: full")},
    };
    for (const Case& c : cases) {
        SetUseJapanese(c.japanese);
        OpenRecording(c.result);
        Source()->setText(QStringLiteral("sub/a.htm"));
        Destination()->setText(QStringLiteral("b.htm"));
        fakes_.messages.boxes.clear();
        StartAndWait();
        ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
        const FakeMessageBoxes::Box& box = fakes_.messages.boxes[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.title, c.japanese ? QStringLiteral("ページ全体の符号化")
                                        : QStringLiteral("Encode Whole Page"));
    }
}

TEST_F(FrmFileEncryptTest, TheRealRoutineWritesThePageAndAMissingSourceLeavesNothing) {
    Open({});
    QFile page(Path("in.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>mail me: a@example.jp</p>\n");
    page.close();

    Source()->setText(Path("in.html"));
    // A bare name is written beside the source in the temporary folder.
    Destination()->setText(QStringLiteral("out.html"));  // beside the source
    StartAndWait();
    QFile out(Path("out.html"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray written = out.readAll();
    EXPECT_TRUE(written.startsWith("<p>"));
    // The at sign is coded, so the address no longer appears literally in the written bytes.
    EXPECT_FALSE(written.contains("a@example.jp"));
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Information);

    Source()->setText(Path("missing.html"));
    Destination()->setText(QStringLiteral("never.html"));
    StartAndWait();
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Warning);
    EXPECT_TRUE(fakes_.messages.boxes.back().text.contains(QStringLiteral("missing.html")));
    // A missing source gives a warning naming it and creates no destination file.
    EXPECT_FALSE(QFile::exists(Path("never.html")));
}

// A FIFO or a device typed as the source is refused at once, as /FE refuses
// a device: the work never waits for a writer nor reads without end.
TEST_F(FrmFileEncryptTest, TheRealRoutineRefusesFifosAndDevices) {
    Open({});
    // A named pipe would block a reader until a writer appears, and /dev/zero never ends; both
    // must be refused with "not a regular file".
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    for (const QString& source : {Path("fifo"), QStringLiteral("/dev/zero")}) {
        Source()->setText(source);
        Destination()->setText(Path("never.html"));
        StartAndWait();
        EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Warning);
        EXPECT_TRUE(
            fakes_.messages.boxes.back().text.contains(QStringLiteral("not a regular file")))
            << fakes_.messages.boxes.back().text.toStdString();
        EXPECT_FALSE(QFile::exists(Path("never.html")));
    }
}

}  // namespace
}  // namespace glyphveil::test
