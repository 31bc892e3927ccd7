// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <functional>

namespace glyphveil {

// Text number n of the string table: Japanese n, or in English mode the text
// n + 2000 when it exists and is not empty, else Japanese n.
QString LoadText(int n);

// The one process-wide language switch (false = English, the start value).
// Setting it to a new value calls the language-change handler.
void SetUseJapanese(bool on);
bool UseJapanese();
// Sets the switch from a "Language" setting value: 0 Japanese, other numbers English.
void SetLanguageFromSetting(int language);

// Called with the new language whenever the switch changes, so that texts
// kept outside the table (Qt's own buttons and dialogs) follow it; one
// handler, replaced by the next call, none when empty.
void SetLanguageChangeHandler(std::function<void(bool japanese)> handler);

// The string table's data format, one text a line: the number, a tab, the
// text with \r, \n, \t and \\ standing for CR, LF, tab and a backslash.
// Blank lines and lines starting with '#' are skipped. Returns false with the
// first fault (a line without a number and a tab, an unknown escape, a
// number given twice) in *error; the texts read so far stay in out.
bool ParseStringTable(QByteArrayView tsv, QHash<int, QString>& out, QString* error);

}  // namespace glyphveil
