// SPDX-License-Identifier: MIT
#include "frame/command_line_reference.h"

#include <QRegularExpression>
#include <array>

namespace glyphveil {
namespace {

// The order here is the order --help prints and the order DocumentedSwitches lists. Each '\n' in a
// description starts a line that CommandLineFormsText indents to the description column. The
// "--jobs" to "--dry-run" rows are the options of the folder form above them.
constexpr std::array kForms{
    CommandLineForm{"/FE SOURCE DEST",
                    "encode the whole visible text of the page SOURCE into DEST"},
    CommandLineForm{"/E SOURCE DEST",
                    "encode every plainly written mail address of SOURCE into DEST\n"
                    "(output type and number form from the settings)"},
    CommandLineForm{"/FE|/E [OPTIONS] SOURCE-FOLDER DEST-FOLDER",
                    "every .html, .htm, .xhtml, .shtml page below SOURCE-FOLDER,\n"
                    "mirrored into DEST-FOLDER (other files copied unchanged) or\n"
                    "rewritten in place when DEST-FOLDER is SOURCE-FOLDER; one\n"
                    "summary line; exit 0 all pages done, 1 some failed, 2 bad\n"
                    "arguments. OPTIONS:"},
    CommandLineForm{"--jobs N", "pages worked on at once (default: the number of cores)"},
    CommandLineForm{"--hidden", "also walk folders whose names start with a dot"},
    CommandLineForm{"--include GLOB", "rewrite only pages matching GLOB (repeatable)"},
    CommandLineForm{"--exclude GLOB", "leave pages matching GLOB as they are (repeatable)"},
    CommandLineForm{"--dry-run", "list the pages that would change, write nothing"},
    CommandLineForm{"/B", "start the clipboard agent in the notification area"},
    CommandLineForm{"/B --quit", "end the running clipboard agent (needs no display)"},
    CommandLineForm{"FILE", "open the risk checker on the page FILE"},
    CommandLineForm{"--check FILE...",
                    "report every address an address harvester could read in the\n"
                    "pages: H1 reads the page as written, H2 decodes character\n"
                    "references, H3 also percent codes; addresses only scripts\n"
                    "write are listed as script only. - reads standard input.\n"
                    "A gate for CI: --check --recursive --fail-on references public/"},
    CommandLineForm{"--fail-on plain|references|percent",
                    "with --check: exit 1 when an address is readable up to this\n"
                    "harvester (default plain), else 0; 2 on an error"},
    CommandLineForm{"--json",
                    "with --check: print the findings as one JSON document;\n"
                    "with a folder: the per-page report as JSON"},
    CommandLineForm{"--recursive", "with --check: walk folders for *.htm and *.html"},
    CommandLineForm{"--encode",
                    "convert the UTF-8 text on standard input as the main window\n"
                    "does (its defaults; the settings are not read) and write the\n"
                    "HTML on standard output; GLYPHVEIL_RANDOM_SEED=<number> makes\n"
                    "the output reproducible; a bad option exits 2"},
    CommandLineForm{"--type N",
                    "with --encode: output type 0 numeric references, 1 named,\n"
                    "2 mixed code (default), 3 script, 4 script with mixed code,\n"
                    "5 script with named references, 6 mail links and addresses\n"
                    "revealed only on a person's gesture (pointer, touch, keyboard)"},
    CommandLineForm{"--hex N",
                    "with --encode: number form 0 decimal (default), 1 with percent\n"
                    "codes in links, 2 hexadecimal, 3 any of them at random"},
    CommandLineForm{"--keep-tags", "with --encode: leave HTML tags as they are"},
    CommandLineForm{"--tags-only", "with --encode: convert only link values and values in tags"},
    CommandLineForm{"--in-quotes",
                    "with --encode: convert link values in quotes (with --keep-tags)"},
    CommandLineForm{"--br", "with --encode: add <br /> at every line break"},
    CommandLineForm{"--no-two-byte",
                    "with --encode: leave characters Shift_JIS writes in two bytes"},
    CommandLineForm{"--noscript TEXT",
                    "with --encode and a script type (3 to 6): what browsers without scripts show"},
    CommandLineForm{"(nothing)",
                    "open the task launcher (or the main window, when its box says so)"},
    CommandLineForm{"--help", "show this help and exit"},
    CommandLineForm{"--version", "show the version and exit"},
};

// The column descriptions start in: wide enough for most usages; a longer
// usage gets its description on the next line.
constexpr qsizetype kDescriptionColumn = 19;

}  // namespace

// The span views the static array, so it stays valid for the program's whole run.
std::span<const CommandLineForm> CommandLineForms() { return kForms; }

QStringList DocumentedSwitches() {
    // A switch word starts at the start of a usage, after whitespace or after '['. It begins with
    // '/' or '-' and runs up to whitespace, ']', '|' or '.'. For example, "/FE|/E [OPTIONS] ..."
    // yields only "/FE", because "/E" follows '|'. The "-" inside "SOURCE-FOLDER" follows a letter
    // and is not taken, and "--check FILE..." yields "--check".
    static const QRegularExpression word(QStringLiteral("(?:^|\\s|\\[)([/-][^\\s\\]|.]+)"));
    QStringList switches;
    for (const CommandLineForm& form : kForms) {
        auto matches = word.globalMatch(QString::fromUtf8(form.usage));
        while (matches.hasNext()) {
            // Group 1 is the word without the space or bracket in front of it.
            const QString found = matches.next().captured(1);
            // A word in several usages, such as "/FE" or "/B", is kept once, at its first place.
            if (!switches.contains(found)) switches << found;
        }
    }
    return switches;
}

QString CommandLineFormsText() {
    QString text;
    // Continuation lines of a description start at this column.
    const QString indent(kDescriptionColumn, u' ');
    for (const CommandLineForm& form : kForms) {
        const QString usage = QStringLiteral("  ") + QString::fromUtf8(form.usage);
        const QStringList lines = QString::fromUtf8(form.description).split(u'\n');
        text += usage;
        // If the indented usage and at least one space fit before column 19, the description goes
        // beside it. For example, "  --jobs N" is 10 characters and gets 9 spaces, and "  /FE
        // SOURCE DEST" is 17 and gets 2. A longer usage such as "  --fail-on
        // plain|references|percent" ends its line, and its description starts on the next one at
        // the column.
        if (usage.size() + 1 < kDescriptionColumn)
            text += QString(kDescriptionColumn - usage.size(), u' ');
        else
            text += u'\n' + indent;
        // Every further description line gets its own line at the column, and each form ends with
        // '\n'.
        text += lines.join(u'\n' + indent) + u'\n';
    }
    return text;
}

}  // namespace glyphveil
