// SPDX-License-Identifier: MIT
#include "folderrun/folder_options.h"

#include "folderrun/path_glob.h"
#include "frame/localised_text.h"
#include "frame/string_split.h"

namespace glyphveil {

// Reads the words in one pass and gathers names apart, taking only the first two as source and
// destination at the end, so an option may stand before, between or after them: --jobs 4 a -- --x
// gives jobs 4, source a and destination --x.
FolderOptionsParse ParseFolderOptions(const QStringList& words) {
    FolderOptionsParse parse;
    FolderOptions& o = parse.options;
    QStringList names;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // A word is a name once the options have ended, when it lacks the leading dashes, or when
        // it is exactly "--"; the first "--" is dropped and ends the options, and a later one is
        // kept as a name.
        if (optionsEnded || !word.startsWith(QStringLiteral("--")) || word.size() == 2) {
            if (!optionsEnded && word == QStringLiteral("--")) {
                optionsEnded = true;
                continue;
            }
            names << StripQuotes(word);
            continue;
        }
        // "--name=value" or "--name value".
        QString name = word;
        QString value;
        bool hasValue = false;
        // Only the first '=' splits, so --include=a=b takes the glob a=b.
        if (const qsizetype eq = word.indexOf(u'='); eq > 0) {
            name = word.left(eq);
            value = word.mid(eq + 1);
            hasValue = true;
        }
        // Without an inline value the next word is taken whatever it is: --jobs --json reads
        // --json as the number and fails.
        const auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= words.size()) {
                parse.error = LoadText(856).arg(name);
                return false;
            }
            value = words.at(++i);
            return true;
        };
        const auto flag = [&](bool& target) {
            if (hasValue) {
                parse.error = LoadText(857).arg(word);
                return false;
            }
            target = true;
            return true;
        };
        bool ok = true;
        if (name == QStringLiteral("--jobs")) {
            ok = takeValue();
            if (ok) {
                bool number = false;
                o.jobs = value.toInt(&number);
                if (!number || o.jobs < 1 || o.jobs > 256) {
                    parse.error = LoadText(858).arg(value);
                    ok = false;
                }
            }
        } else if (name == QStringLiteral("--include") || name == QStringLiteral("--exclude")) {
            ok = takeValue();
            if (ok && (value.isEmpty() || !PathGlob(value).IsValid())) {
                parse.error = LoadText(859).arg(value);
                ok = false;
            }
            if (ok) (name == QStringLiteral("--include") ? o.include : o.exclude) << value;
        } else if (name == QStringLiteral("--hidden")) {
            ok = flag(o.hidden);
        } else if (name == QStringLiteral("--dry-run")) {
            ok = flag(o.dryRun);
        } else if (name == QStringLiteral("--json")) {
            ok = flag(o.json);
        } else {
            // An unknown word takes no value and sets no flag, so in --foo bar the word bar
            // becomes a name.
            parse.unknown << word;
            continue;
        }
        // The first error ends the parse before source and destination are filled in.
        if (!ok) return parse;
        o.folderOptionGiven = true;
    }
    if (names.size() > 0) o.source = names.at(0);
    if (names.size() > 1) o.destination = names.at(1);
    return parse;
}

}  // namespace glyphveil
