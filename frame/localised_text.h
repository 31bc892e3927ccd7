// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Text number n of the string table: Japanese n, or in English mode the text
// n + 2000 when it exists and is not empty, else Japanese n.
QString LoadText(int n);

// The one process-wide language switch (false = English, the start value).
void SetUseJapanese(bool on);
bool UseJapanese();
// Sets the switch from a "Language" setting value: 0 Japanese, other numbers English.
void SetLanguageFromSetting(int language);

}  // namespace glyphveil
