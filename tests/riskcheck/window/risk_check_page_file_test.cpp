// SPDX-License-Identifier: MIT
// The risk checker reads and writes pages as the batch switches do: the
// page's own charset, line ends and stray bytes kept; a page changed after
// the scan is not overwritten without asking; names of any length; no device
// is ever read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "engine/random_source.h"
#include "riskcheck/window/frm_risk_check.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"

namespace glyphveil {
namespace {

class RiskCheckPageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        form_ = std::make_unique<FrmRiskCheck>();
        form_->SetRandomSource(std::make_shared<RandomSource>(11));
        form_->show();
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    template <typename T>
    T* Find(const QString& name) {
        T* found = form_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* Box(const char* name) { return Find<QLineEdit>(QString::fromLatin1(name)); }
    QListView* ListBak() { return Find<QListView>(QStringLiteral("ListBak")); }
    void Next() {
        Find<QPushButton>(QStringLiteral("Cmd(1)"))->click();
        while (form_->Busy()) test::ProcessEventsFor(5);
        test::ProcessEventsFor(1);
    }
    QStringList Items() {
        QStringList items;
        const QAbstractItemModel* model = ListBak()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            items << model->index(i, ListBak()->modelColumn()).data().toString();
        return items;
    }
    QString LastMessage() {
        return fakes_.messages.boxes.empty() ? QString() : fakes_.messages.boxes.back().text;
    }

    // Scans file; on the result page, fixes every checked item with the
    // JavaScript method, into destination (empty: overwrite the source).
    void ScanTo(const QString& file) {
        Next();
        Box("TxtFileName")->setText(file);
        Next();
    }
    void FixInto(const QString& destination) {
        Next();
        if (destination.isEmpty()) {
            Find<QCheckBox>(QStringLiteral("ChkFrame04"))->setChecked(true);
        } else {
            Box("TxtSavePath")->setText(QFileInfo(destination).path());
            Box("TxtSaveName")->setText(QFileInfo(destination).fileName());
        }
        Next();  // method: JavaScript
        Next();  // summary
        Next();  // fix
    }

    QTemporaryDir dir_;
    test::InstalledFakes fakes_;
    std::unique_ptr<FrmRiskCheck> form_;
};

// Every byte around the fixed address stays as it was, and the script
// blocks the JavaScript method writes end their lines as the page does.
TEST_F(RiskCheckPageFileTest, PagesKeepTheirBytesLineEndsAndCharset) {
    const struct {
        const char* what;
        QByteArray before;  // the page up to the address
        const char* address;
        QByteArray after;            // the page after it
        const char* foreignLineEnd;  // must not appear anywhere in the result
    } cases[] = {
        {"LF, leading blank lines", "\n\n<html><body>\n<p>", "info@example.jp",
         "</p>\n</body></html>\n", "\r"},
        {"lone CR", "\r\r<p>", "info@example.jp", "</p>\rend\r", "\n"},
        {"Shift_JIS, LF", "<meta charset=\"shift_jis\">\n<p>\x83\x81\x81\x5b\x83\x8b: ",
         "info@example.jp", "</p>\n", "\r"},
        // One stray byte (\xE9) in a declared UTF-8 page, and an address right
        // after a full-width colon (EF BC 9A): read as UTF-8, listed whole.
        {"UTF-8 with a stray byte",
         "<meta charset=\"utf-8\">\r\n<p>caf\xE9 \xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB\xEF\xBC\x9A",
         "info@example.jp", "</p>\r\n<p>\xE6\x97\xA5\xE6\x9C\xAC</p>\r\n", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source =
            Write(QStringLiteral("page%1.html").arg(n), c.before + c.address + c.after);
        const QString destination = dir_.filePath(QStringLiteral("out%1.html").arg(n++));
        form_ = std::make_unique<FrmRiskCheck>();
        form_->SetRandomSource(std::make_shared<RandomSource>(11));
        form_->show();
        ScanTo(source);
        ASSERT_EQ(form_->CurrentPage(), 3);
        EXPECT_EQ(Items(), QStringList{QString::fromLatin1(c.address)});
        FixInto(destination);
        ASSERT_EQ(form_->CurrentPage(), 8) << LastMessage().toStdString();
        const QByteArray out = Read(destination);
        EXPECT_TRUE(out.startsWith(c.before)) << out.toStdString();
        EXPECT_TRUE(out.endsWith(c.after)) << out.toStdString();
        EXPECT_TRUE(out.contains("<script")) << out.toStdString();
        EXPECT_FALSE(out.contains(c.address)) << out.toStdString();
        if (c.foreignLineEnd) {
            EXPECT_FALSE(out.contains(c.foreignLineEnd)) << out.toStdString();
        }
    }
}

// A page whose charset the browser only guesses gets it declared, as /E does:
// the fixed page's bytes differ, and the guess could differ with them.
TEST_F(RiskCheckPageFileTest, GuessedCharsetIsDeclared) {
    const QString source = Write(QStringLiteral("page.html"),
                                 "<html><head><title>\xE6\x97\xA5\xE6\x9C\xAC</title></head>\n"
                                 "<body><p>info@example.jp</p></body></html>\n");
    ScanTo(source);
    FixInto(dir_.filePath(QStringLiteral("out.html")));
    ASSERT_EQ(form_->CurrentPage(), 8);
    const QByteArray out = Read(dir_.filePath(QStringLiteral("out.html")));
    EXPECT_TRUE(out.startsWith("<html><head><meta charset=\"utf-8\"><title>\xE6\x97\xA5"))
        << out.toStdString();
}

// Overwriting the source checks, right before writing, that the file is
// still what was scanned; a line added since is never lost without asking.
TEST_F(RiskCheckPageFileTest, OverwriteAsksWhenTheFileChangedSinceTheScan) {
    const QString source = Write(QStringLiteral("page.html"), "<p>info@example.jp</p>\n");
    ScanTo(source);
    ASSERT_EQ(form_->CurrentPage(), 3);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<p>added later</p>\n");
    file.close();
    const QByteArray edited = Read(source);

    fakes_.messages.answers = {MsgAnswer::No};
    FixInto(QString());
    EXPECT_TRUE(LastMessage().contains(source)) << LastMessage().toStdString();
    EXPECT_EQ(fakes_.messages.boxes.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(Read(source), edited);     // nothing written
    EXPECT_EQ(form_->CurrentPage(), 1);  // to scan the file as it is now

    // Scanned again, the added line is part of what is fixed.
    Next();
    ASSERT_EQ(form_->CurrentPage(), 3);
    const std::size_t asked = fakes_.messages.boxes.size();
    Next();
    Next();
    Next();
    Next();
    ASSERT_EQ(form_->CurrentPage(), 8);
    EXPECT_EQ(fakes_.messages.boxes.size(), asked);  // unchanged since this scan: no question
    EXPECT_TRUE(Read(source).endsWith("<p>added later</p>\n"));
    EXPECT_FALSE(Read(source).contains("info@example.jp"));
}

TEST_F(RiskCheckPageFileTest, OverwriteAfterYesWritesTheScannedPage) {
    const QString source = Write(QStringLiteral("page.html"), "<p>info@example.jp</p>\n");
    ScanTo(source);
    Write(QStringLiteral("page.html"), "<p>info@example.jp</p>\n<p>x</p>\n");
    fakes_.messages.answers = {MsgAnswer::Yes};
    FixInto(QString());
    ASSERT_EQ(form_->CurrentPage(), 8);
    EXPECT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_FALSE(Read(source).contains("info@example.jp"));
    EXPECT_FALSE(Read(source).contains("<p>x</p>"));  // the user chose so
}

// Names the window can't scan say why, from the file box and from the
// command line; none of them is read (a FIFO would block, /dev/zero never ends).
TEST_F(RiskCheckPageFileTest, UnreadableNamesSayWhyAndNothingIsRead) {
    const QString fifo = dir_.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString name;
        const char* reason;
    } cases[] = {
        {dir_.filePath(QStringLiteral("missing.html")), "No such file or directory"},
        {dir_.path(), "Is a directory"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {fifo, "not a regular file"},
        {dir_.filePath(QString(300, QLatin1Char('n'))), "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        form_ = std::make_unique<FrmRiskCheck>();
        form_->show();
        ScanTo(c.name);
        EXPECT_EQ(form_->CurrentPage(), 1);
        EXPECT_TRUE(LastMessage().contains(c.name)) << LastMessage().toStdString();
        EXPECT_TRUE(LastMessage().contains(QString::fromLatin1(c.reason)))
            << LastMessage().toStdString();

        // Opened from the command line on the same name.
        const std::size_t before = fakes_.messages.boxes.size();
        FrmRiskCheck* opened = OpenRiskCheckerOn(c.name);
        test::ProcessEventsFor(5);
        ASSERT_EQ(fakes_.messages.boxes.size(), before + 1);
        EXPECT_TRUE(LastMessage().contains(QString::fromLatin1(c.reason)))
            << LastMessage().toStdString();
        EXPECT_EQ(opened->CurrentPage(), 1);
        delete opened;
    }
}

// A path longer than 260 characters is an ordinary path: typed in full and scanned.
TEST_F(RiskCheckPageFileTest, LongPathsAreScannedWhole) {
    QString folder = dir_.path();
    while (folder.size() < 400) folder += QStringLiteral("/") + QString(60, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = folder + QStringLiteral("/page.html");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>long@example.jp</p>\n");
    }
    ScanTo(source);
    EXPECT_EQ(Box("TxtFileName")->text(), source);
    ASSERT_EQ(form_->CurrentPage(), 3) << LastMessage().toStdString();
    EXPECT_EQ(Items(), QStringList{QStringLiteral("long@example.jp")});
}

}  // namespace
}  // namespace glyphveil
