// SPDX-License-Identifier: MIT
#include "frame/command_line_reference.h"

#include <QRegularExpression>
#include <array>

namespace glyphveil {
namespace {

constexpr std::array kForms{
    CommandLineForm{"/FE SOURCE DEST", "encode the whole visible text of the page SOURCE into DEST"},
    CommandLineForm{"/E SOURCE DEST",
                    "encode every plainly written mail address of SOURCE into DEST\n"
                    "(output type and number form from the settings)"},
    CommandLineForm{"/B", "start the clipboard agent in the notification area"},
    CommandLineForm{"/B --quit", "end the running clipboard agent (needs no display)"},
    CommandLineForm{"FILE", "open the risk checker on the page FILE"},
    CommandLineForm{"--check FILE...",
                    "report every address an address harvester could read in the\n"
                    "pages: H1 reads the page as written, H2 decodes character\n"
                    "references, H3 also percent codes; addresses only scripts\n"
                    "write are listed as script only. - reads standard input"},
    CommandLineForm{"--fail-on plain|references|percent",
                    "with --check: exit 1 when an address is readable up to this\n"
                    "harvester (default plain), else 0; 2 on an error"},
    CommandLineForm{"--json", "with --check: print the findings as one JSON document"},
    CommandLineForm{"--recursive", "with --check: walk folders for *.htm and *.html"},
    CommandLineForm{"(nothing)", "open the main window or the task launcher"},
    CommandLineForm{"--help", "show this help and exit"},
    CommandLineForm{"--version", "show the version and exit"},
};

// The column descriptions start in: wide enough for most usages; a longer
// usage gets its description on the next line.
constexpr qsizetype kDescriptionColumn = 19;

}  // namespace

std::span<const CommandLineForm> CommandLineForms() { return kForms; }

QStringList DocumentedSwitches() {
    static const QRegularExpression word(QStringLiteral("(?:^|\\s|\\[)([/-][^\\s\\]|.]+)"));
    QStringList switches;
    for (const CommandLineForm& form : kForms) {
        auto matches = word.globalMatch(QString::fromUtf8(form.usage));
        while (matches.hasNext()) {
            const QString found = matches.next().captured(1);
            if (!switches.contains(found)) switches << found;
        }
    }
    return switches;
}

QString CommandLineFormsText() {
    QString text;
    const QString indent(kDescriptionColumn, u' ');
    for (const CommandLineForm& form : kForms) {
        const QString usage = QStringLiteral("  ") + QString::fromUtf8(form.usage);
        const QStringList lines = QString::fromUtf8(form.description).split(u'\n');
        text += usage;
        if (usage.size() + 1 < kDescriptionColumn)
            text += QString(kDescriptionColumn - usage.size(), u' ');
        else
            text += u'\n' + indent;
        text += lines.join(u'\n' + indent) + u'\n';
    }
    return text;
}

}  // namespace glyphveil
