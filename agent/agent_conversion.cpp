// SPDX-License-Identifier: MIT
#include "agent/agent_conversion.h"

#include "engine/tessaron_core.h"
#include "frame/ini_control.h"
#include "frame/setting_keys.h"
#include "riskcheck/reveal_text.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {

QString ConvertForAgent(const QString& text, const cIniControl& settings) {
    TessaronCore engine;
    engine.SetNotConvertHTMLTag(true);
    engine.SetConvertINQuotes(true);
    engine.SetConvertTwoByte(
        ReadFlag(settings, SettingKey::AgentConvertTwoByteWord, SettingReader::Agent));
    engine.SetEncodeType(ReadNumber(settings, SettingKey::AgentEncodeType, SettingReader::Agent));
    engine.SetUseHexCode(ReadNumber(settings, SettingKey::AgentUseHexCode, SettingReader::Agent));
    const std::u16string out = ConvertWithOutputType(
        engine,
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<size_t>(text.size())));
    return QString::fromUtf16(out.data(), static_cast<qsizetype>(out.size()));
}

bool HoldsMailAddress(const QString& text) {
    QString found;
    cSearchMA().SearchMailAddress(text, found);
    return !found.isEmpty();
}

}  // namespace glyphveil
