// SPDX-License-Identifier: MIT
// The INI text format, on the file's bytes. Working on bytes rather than on
// decoded text means a write can copy every line it doesn't change byte for
// byte: a settings file carried over from elsewhere (CR LF line ends, a
// byte-order mark, even a legacy code page) is never re-encoded behind the
// user's back. Names are compared with ASCII case folding, which is exact on
// UTF-8 because bytes of multi-byte characters are all 0x80 or above.
#include <QStringDecoder>

#include "platform/core/profile_file.h"

namespace glyphveil::profile_text {
namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs: other "white space" (U+3000 for one) can be part of
// a Japanese value and must survive.
QByteArrayView TrimBlanks(QByteArrayView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    qsizetype begin = 0;       // first byte of the line
    qsizetype contentEnd = 0;  // end of the text, before CR LF / LF
    qsizetype next = 0;        // first byte of the following line
    LineKind kind = LineKind::Other;
    QByteArrayView name;   // section or key name, trimmed
    QByteArrayView value;  // key value, trimmed
    qsizetype indent = 0;  // blanks before a key name
};

// Walks the file line by line; a leading UTF-8 mark belongs to no line's text.
class LineReader {
public:
    explicit LineReader(QByteArrayView file)
        : file_(file), pos_(file.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0) {}

    bool Next(Line& line) {
        if (pos_ >= file_.size()) return false;
        line = Line{};
        line.begin = pos_;
        qsizetype nl = file_.indexOf('\n', pos_);
        qsizetype end = nl < 0 ? file_.size() : nl;
        line.next = nl < 0 ? file_.size() : nl + 1;
        if (end > pos_ && file_[end - 1] == '\r') --end;
        line.contentEnd = end;
        pos_ = line.next;
        Classify(line, file_.sliced(line.begin, end - line.begin));
        return true;
    }

private:
    static void Classify(Line& line, QByteArrayView text) {
        QByteArrayView trimmed = TrimBlanks(text);
        if (trimmed.isEmpty()) {
            line.kind = LineKind::Blank;
        } else if (trimmed[0] == ';') {
            line.kind = LineKind::Comment;
        } else if (trimmed[0] == '[') {
            line.kind = LineKind::Section;
            QByteArrayView inner = trimmed.sliced(1);
            qsizetype close = inner.indexOf(']');
            line.name = TrimBlanks(close < 0 ? inner : inner.first(close));
        } else if (qsizetype eq = text.indexOf('='); eq >= 0) {
            line.kind = LineKind::Key;
            line.name = TrimBlanks(text.first(eq));
            line.value = TrimBlanks(text.sliced(eq + 1));
            while (line.indent < text.size() && IsBlank(text[line.indent])) ++line.indent;
        } else {
            line.kind = LineKind::Other;
        }
    }

    QByteArrayView file_;
    qsizetype pos_;
};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a key of the section is, or where a new one would go.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    Line lastContentLine;  // last non-blank, non-comment line of the section (or its header)
};

Place Locate(QByteArrayView file, QByteArrayView section, QByteArrayView key) {
    Place place;
    LineReader reader(file);
    Line line;
    while (reader.Next(line)) {
        if (line.kind == LineKind::Section) {
            // The first section of that name is the one read and written.
            if (place.sectionFound) break;
            if (SameName(line.name, section)) {
                place.sectionFound = true;
                place.lastContentLine = line;
            }
            continue;
        }
        if (!place.sectionFound) continue;
        if (line.kind == LineKind::Key && SameName(line.name, key)) {
            place.keyFound = true;
            place.keyLine = line;
            return place;
        }
        if (line.kind == LineKind::Key || line.kind == LineKind::Other)
            place.lastContentLine = line;
    }
    return place;
}

QByteArrayView LineEndOf(QByteArrayView file) {
    qsizetype nl = file.indexOf('\n');
    if (nl > 0 && file[nl - 1] == '\r') return "\r\n";
    return "\n";
}

}  // namespace

QByteArray CutValueBytes(QByteArrayView value) {
    if (value.size() <= kMaxValueBytes) return value.toByteArray();
    qsizetype cut = kMaxValueBytes;
    // Step back over at most three continuation bytes to the start of the
    // character that doesn't fit whole; a longer run isn't UTF-8 and is cut
    // as single bytes.
    qsizetype back = cut;
    for (int i = 0; i < 3 && back > 0 && IsContinuationByte(value[back]); ++i) --back;
    if (!IsContinuationByte(value[back])) cut = back;
    return value.first(cut).toByteArray();
}

bool IsWritableBytes(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                     QString* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = QString::fromLatin1(reason);
        return false;
    };
    auto hasLineBreak = [](QByteArrayView s) { return s.contains('\r') || s.contains('\n'); };
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return refuse("a settings name or value contains a line break");
    if (section.contains(']')) return refuse("a section name contains ']'");
    if (key.contains('=')) return refuse("a key name contains '='");
    QByteArrayView trimmedKey = TrimBlanks(key);
    if (trimmedKey.startsWith(';') || trimmedKey.startsWith('['))
        return refuse("a key name starts with ';' or '['");
    return true;
}

std::optional<QByteArray> LookupBytes(QByteArrayView file, QByteArrayView section,
                                      QByteArrayView key) {
    Place place = Locate(file, TrimBlanks(section), TrimBlanks(key));
    if (!place.keyFound) return std::nullopt;
    return CutValueBytes(place.keyLine.value);
}

QByteArray WithValueBytes(QByteArrayView file, QByteArrayView section, QByteArrayView key,
                          QByteArrayView value) {
    if (!IsWritableBytes(section, key, value)) return file.toByteArray();
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    const QByteArray cut = CutValueBytes(value);
    const QByteArrayView eol = LineEndOf(file);
    Place place = Locate(file, section, key);

    QByteArray out;
    out.reserve(file.size() + section.size() + key.size() + cut.size() + 8);
    if (place.keyFound) {
        // Keep the key's own spelling and indentation; only the value changes.
        const Line& l = place.keyLine;
        out.append(file.first(l.begin));
        out.append(file.sliced(l.begin, l.indent));
        out.append(l.name);
        out.append('=');
        out.append(cut);
        out.append(file.sliced(l.contentEnd));
        return out;
    }

    QByteArray newLines;
    qsizetype insertAt = file.size();
    if (place.sectionFound) {
        insertAt = place.lastContentLine.next;
    } else {
        newLines.append('[').append(section).append(']').append(eol);
    }
    newLines.append(key).append('=').append(cut).append(eol);

    QByteArrayView before = file.first(insertAt);
    out.append(before);
    // A last line without a line end gets one before anything follows it; a
    // CR already there becomes part of it (a new line end after the CR would
    // leave the CR in the line's value).
    bool hasText = before.size() > (before.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0);
    if (hasText && !before.endsWith('\n')) out.append(before.endsWith('\r') ? "\n" : eol);
    out.append(newLines);
    out.append(file.sliced(insertAt));
    return out;
}

QList<Entry> EntriesBytes(QByteArrayView file) {
    QList<Entry> entries;
    LineReader reader(file);
    Line line;
    QByteArrayView section;
    bool inSection = false;
    while (reader.Next(line)) {
        if (line.kind == LineKind::Section) {
            section = line.name;
            inSection = true;
        } else if (line.kind == LineKind::Key) {
            entries.append(Entry{section.toByteArray(), line.name.toByteArray(),
                                 line.value.toByteArray(), inSection});
        }
    }
    return entries;
}

QString FromUtf8(QByteArrayView bytes) {
    // QString::fromUtf8 drops a leading U+FEFF; here it is text like any other.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QString CutValue(const QString& value) {
    // Counted on the UTF-16 units so that the result is a prefix of the input
    // (a lone surrogate counts as the three bytes of its replacement).
    int bytes = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        char16_t u = value[i].unicode();
        int width = 1;
        int units = 1;
        if (QChar::isHighSurrogate(u) && i + 1 < value.size() &&
            QChar::isLowSurrogate(value[i + 1].unicode())) {
            width = 4;
            units = 2;
        } else if (u >= 0x800) {
            width = 3;
        } else if (u >= 0x80) {
            width = 2;
        }
        if (bytes + width > kMaxValueBytes) break;
        bytes += width;
        i += units;
    }
    return value.left(i);
}

bool IsWritable(const QString& section, const QString& key, const QString& value, QString* why) {
    return IsWritableBytes(section.toUtf8(), key.toUtf8(), value.toUtf8(), why);
}

std::optional<QString> Lookup(const QString& fileText, const QString& section, const QString& key) {
    auto found = LookupBytes(fileText.toUtf8(), section.toUtf8(), key.toUtf8());
    if (!found) return std::nullopt;
    return FromUtf8(*found);
}

QString WithValue(const QString& fileText, const QString& section, const QString& key,
                  const QString& value) {
    if (!IsWritable(section, key, value)) return fileText;
    return FromUtf8(WithValueBytes(fileText.toUtf8(), section.toUtf8(), key.toUtf8(),
                                   CutValue(value).toUtf8()));
}

}  // namespace glyphveil::profile_text
