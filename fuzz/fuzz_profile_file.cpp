// SPDX-License-Identifier: MIT
// Settings file text: parse, write one key, parse again. The written key must
// read back as written (cut and trimmed), every other key must read as before,
// and writing the same value again must change nothing.
//
// Input: section NUL key NUL value NUL file bytes (missing parts are empty).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/profile_file.h"

namespace {

using namespace glyphveil::profile_text;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "profile file invariant broken: %s\n", what);
    std::abort();
}

QByteArrayView TrimBlanks(QByteArrayView s) {
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t')) s = s.sliced(1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t')) s.chop(1);
    return s;
}

// ASCII case folding only, as the settings file compares names.
bool SameName(QByteArrayView a, QByteArrayView b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

QByteArrayView NextPart(QByteArrayView& rest) {
    qsizetype nul = rest.indexOf('\0');
    if (nul < 0) {
        QByteArrayView part = rest;
        rest = {};
        return part;
    }
    QByteArrayView part = rest.first(nul);
    rest = rest.sliced(nul + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArrayView rest(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArrayView section = NextPart(rest);
    const QByteArrayView key = NextPart(rest);
    const QByteArrayView value = NextPart(rest);
    const QByteArrayView file = rest;

    Check(CutValueBytes(value).size() <= kMaxValueBytes, "cut value too long");
    const QList<Entry> entries = EntriesBytes(file);

    if (!IsWritableBytes(section, key, value)) {
        Check(WithValueBytes(file, section, key, value) == file, "refused write changed the file");
        return 0;
    }
    const QByteArray after = WithValueBytes(file, section, key, value);

    const QByteArray expected = CutValueBytes(TrimBlanks(CutValueBytes(value)));
    Check(LookupBytes(after, section, key) == expected, "written key doesn't read back");
    for (const Entry& e : entries) {
        if (!e.inSection) continue;
        if (SameName(e.section, TrimBlanks(section)) && SameName(e.key, TrimBlanks(key))) continue;
        Check(LookupBytes(after, e.section, e.key) == LookupBytes(file, e.section, e.key),
              "another key changed");
    }
    Check(WithValueBytes(after, section, key, value) == after, "second write changed the file");

    // The text layer over the same input.
    const QString text = FromUtf8(file);
    const QString s = FromUtf8(section);
    const QString k = FromUtf8(key);
    const QString v = FromUtf8(value);
    if (IsWritable(s, k, v)) {
        auto read = Lookup(WithValue(text, s, k, v), s, k);
        Check(read.has_value() && read->toUtf8().size() <= kMaxValueBytes,
              "text layer: written key doesn't read back");
    }
    return 0;
}
