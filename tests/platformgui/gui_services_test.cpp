// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "platform/gui/qt_clipboard.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"
#include "tests/support/fake_services.h"
#include "tests/support/temp_folder.h"

namespace glyphveil {
namespace {

// A ScopedServices replaces only the services set in the Services it is given, scopes nest, and
// each one puts back what stood before it when it ends.
TEST(ServicesTest, QtImplementationsUntilFakesAreInstalledForAScope) {
    // Before any scope is open, CurrentServices hands out the Qt implementations.
    EXPECT_EQ(CurrentServices().clipboard, QtServices().clipboard);
    {
        test::FakeMessageBoxes messages;
        // Only messages is set here, so every other service must stay as it was when the scope
        // starts.
        Services partial;
        partial.messages = &messages;
        ScopedServices scope(partial);
        EXPECT_EQ(CurrentServices().messages, &messages);
        EXPECT_EQ(CurrentServices().opener, QtServices().opener);  // not given: kept
        {
            // InstalledFakes installs over the outer scope; leaving this block must bring back the
            // outer fake, as the next check shows.
            test::InstalledFakes fakes;
            EXPECT_EQ(CurrentServices().messages, &fakes.messages);
        }
        EXPECT_EQ(CurrentServices().messages, &messages);
    }
    // Once the outer scope ends, the Qt message boxes are current again.
    EXPECT_EQ(CurrentServices().messages, QtServices().messages);
}

// The fake records each box and each input box with the title it ended up with: no title gives
// "Glyphveil", and a given title is kept.
TEST(ServicesTest, BoxesWithoutATitleAreTitledGlyphveil) {
    test::FakeMessageBoxes boxes;
    // One queued answer and one typed text: the Yes/No question takes the Yes, and the second
    // input box finds nothing left and gets an empty string.
    boxes.answers = {MsgAnswer::Yes};
    boxes.typed = {QStringLiteral("a@example.com")};

    EXPECT_EQ(boxes.Show(nullptr, QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo),
              MsgAnswer::Yes);
    EXPECT_EQ(boxes.Show(nullptr, QStringLiteral("!"), MsgIcon::Warning, MsgButtons::Ok,
                         QStringLiteral("エラーが発生しました")),
              MsgAnswer::Ok);
    EXPECT_EQ(boxes.InputBox(nullptr, QStringLiteral("address?")), QStringLiteral("a@example.com"));
    EXPECT_EQ(boxes.InputBox(nullptr, QStringLiteral("again?"), QStringLiteral("T")), QString());

    // Show calls are recorded in boxes and InputBox calls in inputs, two of each here.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Glyphveil"));
    EXPECT_EQ(boxes.boxes[1].title, QStringLiteral("エラーが発生しました"));
    ASSERT_EQ(boxes.inputs.size(), 2u);
    EXPECT_EQ(boxes.inputs[0].title, QStringLiteral("Glyphveil"));
    EXPECT_EQ(boxes.inputs[1].title, QStringLiteral("T"));
    // Zero means every question that was asked found a queued answer.
    EXPECT_EQ(boxes.unansweredQuestions, 0);
}

// The real system clipboard is used, with mixed Japanese and ASCII text that must come back
// unchanged; after Clear, HasText must be false.
TEST(QtClipboardTest, HoldsPlainText) {
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText(QStringLiteral("メール a@example.com")));
    EXPECT_TRUE(clipboard.HasText());
    EXPECT_EQ(clipboard.GetText(), QStringLiteral("メール a@example.com"));
    clipboard.Clear();
    EXPECT_FALSE(clipboard.HasText());
}

TEST(QtDocumentOpenerTest, RecognisesAddressesAndRefusesMissingFiles) {
    // Strings with a scheme count as addresses; plain paths, drive letters, bare names, a scheme
    // that starts with a digit ("1a:b") and the empty string do not.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/", true},
        {"mailto:a@example.com", true},
        {"file:///tmp/x.htm", true},
        {"/tmp/x.htm", false},
        {"C:/x.htm", false},
        {"page.htm", false},
        {"1a:b", false},
        {"", false},
    };
    for (const auto& [target, url] : cases)
        EXPECT_EQ(LooksLikeUrl(QString::fromLatin1(target)), url) << target;

    // Nothing is handed to the desktop for a file that isn't there.
    QtDocumentOpener opener;
    // A missing file and an empty path both make Open return false.
    EXPECT_FALSE(opener.Open(QStringLiteral("/no/such/folder/page.htm")));
    EXPECT_FALSE(opener.Open(QString()));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The desktop's opener tells when nothing took the document (no program set
// up for the type, or one that failed), so a preview can say so.
TEST(QtDocumentOpenerTest, ReportsWhatTheDesktopsOpenerAnswers) {
    // The temporary folder also serves as a bin folder, put first on PATH so its fake xdg-open is
    // found before any system one.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString page = bin.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(test::WriteBytes(page, "x"));
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* script;
        bool opened;
    };
    // Exit 0 counts as opened and exits 3 and 4 as not; a script still sleeping when Open returns
    // is expected to count as opened.
    for (const Case& c : {Case{"exit 0", true}, Case{"exit 3", false}, Case{"exit 4", false},
                          Case{"sleep 2", true}}) {
        const QString tool = bin.filePath(QStringLiteral("xdg-open"));
        // The script is rewritten for each case, and it is given owner execute permission so the
        // shell can run it.
        ASSERT_TRUE(test::WriteBytes(tool, QByteArray("#!/bin/sh\n") + c.script + "\n"));
        QFile::setPermissions(
            tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        EXPECT_EQ(QtDocumentOpener().Open(page), c.opened) << c.script;
        // PATH is put back after each case so that later cases and tests see the real one.
        qputenv("PATH", path);
    }
    QTest::qWait(1000);  // the handler still running ends, and its watcher goes
}
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// A page meant for a browser goes to the web browser, never to xdg-open,
// which could hand it to a program set up for HTML files (possibly this one);
// with no browser, the caller hears so.
TEST(QtDocumentOpenerTest, WebPagesGoToTheBrowserOnly) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The space in the name means the browser must receive the file URL percent-encoded, as the
    // final check expects.
    const QString page = bin.filePath(QStringLiteral("pvw page.htm"));
    const QString record = bin.filePath(QStringLiteral("record"));
    ASSERT_TRUE(test::WriteBytes(page, "<p>x</p>"));
    // Writes an owner-executable shell script with the given name into the bin folder; a failed
    // ASSERT here returns only from the lambda.
    const auto script = [&](const char* name, const QByteArray& body) {
        const QString tool = bin.filePath(QLatin1String(name));
        ASSERT_TRUE(test::WriteBytes(tool, "#!/bin/sh\n" + body + "\n"));
        QFile::setPermissions(
            tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // The fake xdg-open appends its arguments to record, so any call to it shows up as that file
    // existing.
    script("xdg-open", "echo xdg-open \"$@\" >> '" + QFile::encodeName(record) + "'");
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // With BROWSER unset and PATH holding only the bin folder, no browser can be found.
    qunsetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(bin.path()));  // no xdg-mime, no browser

    // Open must fail and must not fall back to xdg-open.
    EXPECT_FALSE(QtDocumentOpener().Open(page));
    EXPECT_FALSE(QFile::exists(record)) << "xdg-open was asked";

    script("x-www-browser", "echo browser \"$@\" >> '" + QFile::encodeName(record) + "'");
    EXPECT_TRUE(QtDocumentOpener().Open(page));
    // The browser may write after Open has returned, so the test polls for up to 5 seconds in 50
    // ms steps.
    for (int waited = 0; waited < 5000 && !QFile::exists(record); waited += 50) QTest::qWait(50);
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(),
              "browser " + QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded).toUtf8());

    qputenv("PATH", path);
    // A null value means BROWSER was unset before, so it is set again only when it had a value.
    if (!browser.isNull()) qputenv("BROWSER", browser);
}
#endif

}  // namespace
}  // namespace glyphveil
