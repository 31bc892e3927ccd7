// SPDX-License-Identifier: MIT
// The switch table is the one reference of the command line: --help is
// printed from it, and the manual page, the bash completion and both
// languages of the user's guide must name every switch it holds.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "frame/command_line_reference.h"
#include "frame/startup.h"

#include "tests/support/source_tree_file.h"

namespace glyphveil {
namespace {

// The part of the guide from the heading that contains `heading` to the next one.
QString GuideSection(const QString& guide, const QString& heading) {
    const qsizetype start = guide.indexOf(heading);
    EXPECT_GE(start, 0) << heading.toStdString();
    const qsizetype end = guide.indexOf(QStringLiteral("<h2"), start + heading.size());
    return guide.mid(start, end < 0 ? -1 : end - start);
}

// The word as a whole switch: not part of a longer one (--check-all) or a path.
bool NamesSwitch(const QString& text, const QString& word) {
    const QRegularExpression whole(QStringLiteral("(?<![\\w/-])") +
                                   QRegularExpression::escape(word) + QStringLiteral("(?![\\w-])"));
    return whole.match(text).hasMatch();
}

TEST(CommandLineReference, EverySwitchIsInEveryReference) {
    QString manual = test::SourceTreeFile("packaging/glyphveil.1.in");
    manual.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString guide = test::SourceTreeFile("resources/help/Tessaron.html");
    const struct {
        const char* name;
        QString text;
    } references[] = {
        {"--help", UsageText(QStringLiteral("glyphveil"))},
        {"manual page", manual},
        {"bash completion", test::SourceTreeFile("packaging/glyphveil.bash-completion")},
        {"guide, Japanese", GuideSection(guide, QStringLiteral("id=\"cmdline\""))},
        {"guide, English", GuideSection(guide, QStringLiteral("Command line</h2>"))},
    };
    const QStringList switches = DocumentedSwitches();
    ASSERT_TRUE(switches.contains(QStringLiteral("/FE")) &&
                switches.contains(QStringLiteral("--check")));
    for (const auto& reference : references)
        for (const QString& word : switches)
            EXPECT_TRUE(NamesSwitch(reference.text, word))
                << reference.name << " lacks " << word.toStdString();
}

TEST(CommandLineReference, HelpLaysOutEveryFormWithItsDescription) {
    const QString help = UsageText(QStringLiteral("glyphveil"));
    for (const CommandLineForm& form : CommandLineForms()) {
        const QString usage = QStringLiteral("  ") + QString::fromUtf8(form.usage);
        EXPECT_TRUE(help.contains(usage)) << form.usage;
        const QString firstLine = QString::fromUtf8(form.description).section(u'\n', 0, 0);
        EXPECT_TRUE(help.contains(firstLine)) << form.description;
    }
    for (const QString& line : help.split(u'\n')) EXPECT_LE(line.size(), 100) << line.toStdString();
}

}  // namespace
}  // namespace glyphveil
