// SPDX-License-Identifier: MIT
// The user's guide names the controls exactly as the windows show them: each
// name the guide quotes (「…」 in Japanese, "…" in English) is a text of the
// string table in that language, less its access key and trailing dots.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "tests/support/source_tree_file.h"

namespace glyphveil {
namespace {

// "変換を開始(&S)" and "&Start Conversion..." as a reader sees them.
QString AsShown(QString text) {
    static const QRegularExpression suffixKey(QStringLiteral("\\(&[A-Za-z0-9]\\)"));
    static const QRegularExpression inlineKey(QStringLiteral("&(?=[A-Za-z0-9<])"));
    text.remove(suffixKey);
    text.remove(inlineKey);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (text.endsWith(u'.') || text.endsWith(u'…') || text.endsWith(u':') || text.endsWith(u' '))
        text.chop(1);
    return text.trimmed();
}

// Japanese texts (numbers below 2000) or English ones.
QSet<QString> TableTexts(bool english) {
    QSet<QString> texts;
    for (const QString& line : test::SourceTreeFile("resources/strings/strings.tsv").split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        if (tab < 0 || !ok || (number >= 2000) != english) continue;
        texts.insert(AsShown(line.mid(tab + 1)));
    }
    return texts;
}

QString PlainText(QString html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(tag);
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

TEST(GuideNames, EveryQuotedControlNameIsTheWindowsText) {
    const QString guide = test::SourceTreeFile("resources/help/Tessaron.html");
    const qsizetype english = guide.indexOf(QStringLiteral("id=\"english\""));
    ASSERT_GT(english, 0);
    // Names of the desktop's own menus, not of our windows.
    const QSet<QString> desktopNames{QStringLiteral("Glyphveil で開く"),
                                     QStringLiteral("Open with Glyphveil")};
    const struct {
        const char* language;
        QString text;
        QRegularExpression quoted;
        QSet<QString> table;
    } sections[] = {
        {"Japanese", PlainText(guide.left(english)),
         QRegularExpression(QStringLiteral("「([^」]+)」")), TableTexts(false)},
        // A double-quoted name after a space or bracket (not href="..." in code).
        {"English", PlainText(guide.mid(english)),
         QRegularExpression(QStringLiteral("(?:^|[\\s(])\"([A-Z][^\"]*)\"")), TableTexts(true)},
    };
    for (const auto& section : sections) {
        int names = 0;
        auto matches = section.quoted.globalMatch(section.text);
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            ++names;
            if (desktopNames.contains(name)) continue;
            EXPECT_TRUE(section.table.contains(AsShown(name)))
                << section.language << " guide names \"" << name.toStdString()
                << "\", which no window shows";
        }
        EXPECT_GT(names, 2) << section.language;  // the pattern still finds the names
    }
}

}  // namespace
}  // namespace glyphveil
