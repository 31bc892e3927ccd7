// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace glyphveil {

class RandomSource;

// The main window's options as its controls hold them.
struct MainConversionOptions {
    bool noConvertHtmlTag = false;  // Check(0)
    bool convertInQuotes = false;   // Check(1), read whether or not the box is enabled
    bool insertBrTag = false;       // Check(2)
    bool convertTwoByte = true;     // Check(3)
    int encodeType = 0;             // Combo index
    int useHexCode = 0;             // CboCode index
};

// Makes the random source of each conversion; null or returning null lets the
// engine seed its own from the clock.
using RandomSourceMaker = std::function<std::shared_ptr<RandomSource>()>;

// One conversion on a fresh engine, so that no tag or link state of an
// earlier text carries over. Ticks only ever switch an option on (an unticked
// box leaves the engine's default); the two lists always set theirs.
QString ConvertMainText(const MainConversionOptions& options, const QString& source,
                        const QString& noScriptText, const RandomSourceMaker& makeRandom = {});

}  // namespace glyphveil
