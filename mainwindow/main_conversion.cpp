// SPDX-License-Identifier: MIT
#include "mainwindow/main_conversion.h"

#include "engine/tessaron_core.h"
#include "frame/u16_text.h"
#include "riskcheck/fix/reveal_text.h"

namespace glyphveil {

// Sets up one engine with the options, then converts the source and the no-script text through the
// chosen output type; both go in as UTF-16 views, and the engine's output comes back as a QString.
QString ConvertMainText(const MainConversionOptions& options, const QString& source,
                        const QString& noScriptText, const RandomSourceMaker& makeRandom) {
    TessaronCore engine(makeRandom ? makeRandom() : nullptr);
    if (options.noConvertHtmlTag) engine.SetNotConvertHTMLTag(true);
    if (options.convertInQuotes) engine.SetConvertINQuotes(true);
    if (options.insertBrTag) engine.SetInsertBRTag(true);
    // Two-byte conversion starts as true in the options, so here only an unticked box changes the
    // engine.
    if (!options.convertTwoByte) engine.SetConvertTwoByte(false);
    engine.SetEncodeType(options.encodeType);
    engine.SetUseHexCode(options.useHexCode);
    return FromU16(ConvertWithOutputType(engine, U16View(source), U16View(noScriptText)));
}

}  // namespace glyphveil
