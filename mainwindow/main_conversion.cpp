// SPDX-License-Identifier: MIT
#include "mainwindow/main_conversion.h"

#include "engine/tessaron_core.h"

namespace glyphveil {

QString ConvertMainText(const MainConversionOptions& options, const QString& source,
                        const QString& noScriptText, const RandomSourceMaker& makeRandom) {
    TessaronCore engine(makeRandom ? makeRandom() : nullptr);
    if (options.noConvertHtmlTag) engine.SetNotConvertHTMLTag(true);
    if (options.convertInQuotes) engine.SetConvertINQuotes(true);
    if (options.insertBrTag) engine.SetInsertBRTag(true);
    if (!options.convertTwoByte) engine.SetConvertTwoByte(false);
    engine.SetEncodeType(options.encodeType);
    engine.SetUseHexCode(options.useHexCode);
    const std::u16string result = engine.ConvertStrings(
        std::u16string_view(reinterpret_cast<const char16_t*>(source.utf16()),
                            static_cast<std::size_t>(source.size())),
        std::u16string_view(reinterpret_cast<const char16_t*>(noScriptText.utf16()),
                            static_cast<std::size_t>(noScriptText.size())));
    return QString::fromUtf16(result.data(), static_cast<qsizetype>(result.size()));
}

}  // namespace glyphveil
