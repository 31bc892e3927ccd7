// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

class cIniControl;

// Converts a clipboard text the way the agent does: a fresh engine for every
// text, tags and quoted values left readable, and the output type, number
// form and double-byte switch read from settings afresh, so a change made in
// another window counts from the next conversion on.
QString ConvertForAgent(const QString& text, const cIniControl& settings);

// True when text holds at least one mail address.
bool HoldsMailAddress(const QString& text);

}  // namespace glyphveil
