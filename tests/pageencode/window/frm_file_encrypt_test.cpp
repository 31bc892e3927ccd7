// SPDX-License-Identifier: MIT
#include "pageencode/window/frm_file_encrypt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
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
        window_.reset();
        SetUseJapanese(wasJapanese_);
    }

    // A window whose routine records its call and answers result.
    FrmFileEncrypt& OpenRecording(BatchResult result = {}) {
        FrmFileEncrypt::Setup setup;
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
        ASSERT_TRUE(done.wait(10000));
    }

    template <typename T>
    T* Find(const QString& name) const {
        T* found = window_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* Source() const { return Find<QLineEdit>(QStringLiteral("txtOrgFile")); }
    QLineEdit* Destination() const { return Find<QLineEdit>(QStringLiteral("txtNewFile")); }
    QCheckBox* Overwrite() const { return Find<QCheckBox>(QStringLiteral("Chk(0)")); }
    QPushButton* Cmd(int i) const { return Find<QPushButton>(QStringLiteral("Cmd(%1)").arg(i)); }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    InstalledFakes fakes_;
    QTemporaryDir folder_;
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
    const Case cases[] = {
        {"", "", false, false},  {"a.htm", "", false, false}, {"", "b.htm", false, false},
        {"", "", true, false},   {"a.htm", "b.htm", false, true}, {"a.htm", "", true, true},
    };
    OpenRecording();
    for (const Case& c : cases) {
        Source()->setText(QString::fromLatin1(c.source));
        Destination()->setText(QString::fromLatin1(c.destination));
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
    fakes_.dialogs.fileAnswers = {std::nullopt, QStringLiteral("/x/in.html"),
                                  QStringLiteral("/x/out.html")};
    QTest::mouseClick(Cmd(0), Qt::LeftButton);
    EXPECT_EQ(Source()->text(), QStringLiteral("kept.htm"));
    QTest::mouseClick(Cmd(0), Qt::LeftButton);
    EXPECT_EQ(Source()->text(), QStringLiteral("/x/in.html"));
    QTest::mouseClick(Cmd(1), Qt::LeftButton);
    EXPECT_EQ(Destination()->text(), QStringLiteral("/x/out.html"));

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
    auto ranOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    FrmFileEncrypt::Setup setup;
    setup.encode = [release, ranOn](const QString&, const QString&,
                                    const FrmFileEncrypt::Progress& progress) {
        *ranOn = QThread::currentThreadId();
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
    EXPECT_FALSE(Cmd(2)->isEnabled());
    EXPECT_FALSE(Cmd(3)->isEnabled());
    EXPECT_FALSE(Source()->isEnabled());
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_NE(ranOn->load(), QThread::currentThreadId());

    *release = true;
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(Cmd(2)->isEnabled());
    EXPECT_TRUE(Cmd(3)->isEnabled());
    EXPECT_TRUE(window_->isVisible());  // it stays open for the next file
}

TEST_F(FrmFileEncryptTest, MessagesNameTheSourceAsTypedTheOutputAndAFailuresReason) {
    struct Case {
        bool japanese;
        BatchResult result;
        MsgIcon icon;
        QString text;
    };
    const QString out = QDir::currentPath() + QStringLiteral("/sub/b.htm");
    const Case cases[] = {
        {true, {}, MsgIcon::Information,
         QStringLiteral("sub/a.htm の符号化が完了しました。\r\n保存先: ") + out},
        {false, {}, MsgIcon::Information,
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
    Destination()->setText(QStringLiteral("out.html"));  // beside the source
    StartAndWait();
    QFile out(Path("out.html"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray written = out.readAll();
    EXPECT_TRUE(written.startsWith("<p>"));
    EXPECT_FALSE(written.contains("a@example.jp"));
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Information);

    Source()->setText(Path("missing.html"));
    Destination()->setText(QStringLiteral("never.html"));
    StartAndWait();
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Warning);
    EXPECT_TRUE(fakes_.messages.boxes.back().text.contains(QStringLiteral("missing.html")));
    EXPECT_FALSE(QFile::exists(Path("never.html")));
}

}  // namespace
}  // namespace glyphveil::test
