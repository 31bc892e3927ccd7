// SPDX-License-Identifier: MIT
#include "agent/agent_conversion.h"

#include "engine/tessaron_core.h"
#include "frame/ini_control.h"
#include "frame/setting_keys.h"
#include "frame/u16_text.h"
#include "riskcheck/detect/search_ma.h"
#include "riskcheck/fix/reveal_text.h"

namespace glyphveil {

// The three agent keys are read through the Agent reader, on the thread that owns the settings.
AgentOptions ReadAgentOptions(const cIniControl& settings) {
    AgentOptions options;
    options.convertTwoByte =
        ReadFlag(settings, SettingKey::AgentConvertTwoByteWord, SettingReader::Agent);
    options.encodeType = ReadNumber(settings, SettingKey::AgentEncodeType, SettingReader::Agent);
    options.useHexCode = ReadNumber(settings, SettingKey::AgentUseHexCode, SettingReader::Agent);
    return options;
}

// Reads the options on the caller's thread, then converts with them.
QString ConvertForAgent(const QString& text, const cIniControl& settings) {
    return ConvertForAgent(text, ReadAgentOptions(settings));
}

QString ConvertForAgent(const QString& text, const AgentOptions& options) {
    // A new engine for each text, so no engine state carries over from one conversion to the next.
    // Two switches are fixed here, and the other three come from options.
    TessaronCore engine;
    engine.SetNotConvertHTMLTag(true);
    engine.SetConvertINQuotes(true);
    engine.SetConvertTwoByte(options.convertTwoByte);
    engine.SetEncodeType(options.encodeType);
    engine.SetUseHexCode(options.useHexCode);
    // FromU16 keeps every unit: a text that begins with U+FEFF keeps it.
    return FromU16(ConvertWithOutputType(engine, U16View(text)));
}

// SearchMailAddress fills found when it finds an address; an empty result means the text holds
// none.
bool HoldsMailAddress(const QString& text) {
    QString found;
    cSearchMA().SearchMailAddress(text, found);
    return !found.isEmpty();
}

}  // namespace glyphveil
