// SPDX-License-Identifier: MIT
#include "frame/localised_text.h"

#include <QFile>
#include <QtGlobal>
#include <climits>

// Q_INIT_RESOURCE must be used outside any namespace. The table lives in a
// static library, whose resource object the linker would drop unless
// something refers to it.
static void InitStringTableResource() { Q_INIT_RESOURCE(strings); }

namespace glyphveil {
namespace {

// English text n is stored under key n + 2000 in the same table, so one table holds both languages
// and one lookup picks the language by key.
constexpr int kEnglishOffset = 2000;
const char* const kTablePath = ":/strings/strings.tsv";

bool useJapanese = false;

// A function-local static, so the handler exists before any caller uses it, whatever order static
// objects start in; SetLanguageChangeHandler replaces it and SetUseJapanese calls it.
std::function<void(bool)>& LanguageChangeHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

// Ordinary bytes are copied as they are, and the whole result is decoded as UTF-8 once at the end,
// so a multi-byte character is never split. A backslash must be followed by r, n, t or another
// backslash. Example: the bytes a, backslash, t, b give "a", tab, "b"; backslash followed by x
// returns false.
bool Unescape(QByteArrayView text, QString& out) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.append(text[i]);
            continue;
        }
        // A backslash as the field's last byte has nothing to escape.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case 'r':
                bytes.append('\r');
                break;
            case 'n':
                bytes.append('\n');
                break;
            case 't':
                bytes.append('\t');
                break;
            case '\\':
                bytes.append('\\');
                break;
            default:
                return false;
        }
    }
    // out is assigned only once the whole field has passed, so a failed field leaves it untouched.
    out = QString::fromUtf8(bytes);
    return true;
}

const QHash<int, QString>& Table() {
    // Read once, on first use; a thread-safe static because nothing stops a
    // worker from asking for a text one day.
    static const QHash<int, QString> table = [] {
        // Registers the resource before QFile opens the ":/" path; otherwise the path is not
        // found.
        InitStringTableResource();
        QHash<int, QString> texts;
        QFile file(QString::fromLatin1(kTablePath));
        QString error;
        // A missing file or a parse fault only logs a warning; the table then keeps whatever was
        // parsed before the fault, possibly nothing.
        if (!file.open(QIODevice::ReadOnly))
            qWarning("string table %s is missing", kTablePath);
        else if (!ParseStringTable(file.readAll(), texts, &error))
            qWarning("string table: %s", qPrintable(error));
        return texts;
    }();
    return table;
}

}  // namespace

bool ParseStringTable(QByteArrayView tsv, QHash<int, QString>& out, QString* error) {
    auto fail = [error](int lineNo, const char* what) {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(QLatin1String(what));
        return false;
    };
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < tsv.size()) {
        ++lineNo;
        // The last line may lack an LF: end is then the data's end, and pos passes it, which ends
        // the loop. A final LF therefore adds no empty line.
        qsizetype nl = tsv.indexOf('\n', pos);
        qsizetype end = nl < 0 ? tsv.size() : nl;
        QByteArrayView line = tsv.sliced(pos, end - pos);
        pos = end + 1;
        // Removing the CR makes CR LF data parse the same as LF data.
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;

        qsizetype tab = line.indexOf('\t');
        // A tab at position 0 means the number is empty; -1 means there is no tab.
        if (tab <= 0) return fail(lineNo, "no text number and tab");
        bool ok = false;
        // Example: "12", tab, "OK" gives number 12 with the text "OK"; "1x" before the tab fails.
        int number = line.first(tab).toInt(&ok, 10);
        if (!ok || number < 0) return fail(lineNo, "bad text number");
        if (out.contains(number)) return fail(lineNo, "text number given twice");
        QString text;
        if (!Unescape(line.sliced(tab + 1), text)) return fail(lineNo, "bad escape");
        out.insert(number, text);
    }
    return true;
}

QString LoadText(int n) {
    const QHash<int, QString>& table = Table();
    // Example: in English mode n = 5 looks up key 2005 first and falls back to key 5 when that key
    // is missing or empty. The INT_MAX check keeps n + 2000 from overflowing.
    if (!useJapanese && n <= INT_MAX - kEnglishOffset) {
        QString english = table.value(n + kEnglishOffset);
        if (!english.isEmpty()) return english;
    }
    // A number that isn't in the table gives an empty string.
    return table.value(n);
}

void SetUseJapanese(bool on) {
    // Setting the current value again does nothing, so the handler only hears real changes.
    if (on == useJapanese) return;
    useJapanese = on;
    if (LanguageChangeHandler()) LanguageChangeHandler()(on);
}

bool UseJapanese() { return useJapanese; }

void SetLanguageFromSetting(int language) { SetUseJapanese(language == 0); }

// Passing an empty function leaves no handler, which SetUseJapanese then skips.
void SetLanguageChangeHandler(std::function<void(bool japanese)> handler) {
    LanguageChangeHandler() = std::move(handler);
}

}  // namespace glyphveil
