// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

class cIniControl;

// Converts a clipboard text the way the agent does: a fresh engine for every
// text, tags and quoted values left readable, and the output type, number
// form and double-byte switch read afresh from the agent's own keys in
// Setting.Agent (which the settings dialog shows), so a change made there
// counts from the next conversion on and the main window never changes them.
QString ConvertForAgent(const QString& text, const cIniControl& settings);

// The same in two steps: the options read on the thread that owns the
// settings, then a conversion that touches nothing else and so may run on a
// worker.
struct AgentOptions {
    bool convertTwoByte = true;
    int encodeType = 0;
    int useHexCode = 0;
};
AgentOptions ReadAgentOptions(const cIniControl& settings);
QString ConvertForAgent(const QString& text, const AgentOptions& options);

// True when text holds at least one mail address.
bool HoldsMailAddress(const QString& text);

}  // namespace glyphveil
