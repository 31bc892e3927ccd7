// SPDX-License-Identifier: MIT
#include "app/encode_command.h"

#include <QStringDecoder>
#include <functional>
#include <span>

#include "engine/engine_options.h"
#include "engine/random_source.h"
#include "engine/tessaron_core.h"
#include "frame/u16_text.h"
#include "riskcheck/fix/reveal_text.h"

namespace glyphveil {
namespace {

// Everything the command line can set: the engine's options, copied onto TessaronCore field by
// field in RunEncodeCommand, and the noscript text, which goes to ConvertWithOutputType on its
// own.
struct EncodeSettings {
    EngineOptions engine;
    QString noScriptText;
};

// One option of --encode. A new option (another output type, another switch)
// is one more row here, where parsing and range checks follow from it, and
// one in the command line reference (frame/command_line_reference.cpp), from
// which --help, and a test over the manual page, completion and guide, follow.
struct EncodeOption {
    // Compared whole and exactly with each argument, so "--type=2" or a shortened name is an
    // unknown option.
    const char* name;
    const char* valueName;  // null for a switch
    // Only "N" values are checked, inclusive at both ends; a "TEXT" value is taken as given, even
    // when empty.
    int minimum;            // a number's range; for a switch or a text unused
    int maximum;
    // Gets the parsed number (0 unless the value is "N") and the raw value text (empty for a
    // switch).
    std::function<void(EncodeSettings&, int number, const QString& text)> apply;
};

// The table is built once and lives for the program, so Find can hand out pointers into it; all
// names differ, so the table's order never picks between rows.
const std::span<const EncodeOption> Options() {
    static const EncodeOption kOptions[] = {
        {"--type", "N", kEncodeNormal, kLastEncodeType,
         [](EncodeSettings& s, int n, const QString&) { s.engine.encodeType = n; }},
        {"--hex", "N", kHexDecimal, kHexRandom,
         [](EncodeSettings& s, int n, const QString&) {
             // The range check runs before apply, so this cast only ever sees values from
             // kHexDecimal to kHexRandom.
             s.engine.useHexCode = static_cast<std::int16_t>(n);
         }},
        {"--keep-tags", nullptr, 0, 0,
         [](EncodeSettings& s, int, const QString&) { s.engine.notConvertHTMLTag = true; }},
        {"--tags-only", nullptr, 0, 0,
         [](EncodeSettings& s, int, const QString&) {
             s.engine.onlyConvertHTMLTagElements = true;
         }},
        {"--in-quotes", nullptr, 0, 0,
         [](EncodeSettings& s, int, const QString&) { s.engine.convertINQuotes = true; }},
        {"--br", nullptr, 0, 0,
         [](EncodeSettings& s, int, const QString&) { s.engine.insertBRTag = true; }},
        {"--no-two-byte", nullptr, 0, 0,
         [](EncodeSettings& s, int, const QString&) { s.engine.convertTwoByte = false; }},
        {"--noscript", "TEXT", 0, 0,
         [](EncodeSettings& s, int, const QString& text) { s.noScriptText = text; }},
    };
    return kOptions;
}

// Null means no row matched; the caller turns that into exit status 2.
const EncodeOption* Find(const QString& name) {
    for (const EncodeOption& option : Options())
        if (name == QLatin1String(option.name)) return &option;
    return nullptr;
}

// out stays empty, so a failed run writes nothing to stdout; e.g. "-x" gives "glyphveil: --encode:
// unknown option '-x' (see --help)".
EncodeCommandResult Failure(int code, const QString& programName, const QString& message) {
    return {code, {}, programName + QStringLiteral(": --encode: ") + message + QLatin1Char('\n')};
}

}  // namespace

EncodeCommandResult RunEncodeCommand(const QStringList& args, const QByteArray& input,
                                     std::shared_ptr<RandomSource> random,
                                     const QString& programName) {
    EncodeSettings settings;
    // The main window's defaults: its lists start at the settings' defaults.
    settings.engine.encodeType = kEncodeMixed;
    settings.engine.useHexCode = kHexDecimal;
    // Options apply in the order given, over the defaults above, so a repeated option keeps its
    // last value: "--type 0 --type 1" ends with type 1.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const EncodeOption* option = Find(args[i]);
        if (option == nullptr)
            return Failure(2, programName,
                           QStringLiteral("unknown option '%1' (see --help)").arg(args[i]));
        int number = 0;
        QString text;
        if (option->valueName != nullptr) {
            // A value is always the next argument, even one that looks like an option: "--noscript
            // --br" sets the text "--br" and no switch.
            if (i + 1 >= args.size())
                return Failure(
                    2, programName,
                    QStringLiteral("%1 needs a value (%1 %2)")
                        .arg(QLatin1String(option->name), QLatin1String(option->valueName)));
            text = args[++i];
            if (QLatin1String(option->valueName) == QLatin1String("N")) {
                bool ok = false;
                number = text.toInt(&ok);
                // A failed parse leaves number at 0, but the message quotes the text as typed:
                // "--hex x" reports "--hex takes a number from ... to ..., not 'x'".
                if (!ok || number < option->minimum || number > option->maximum)
                    return Failure(2, programName,
                                   QStringLiteral("%1 takes a number from %2 to %3, not '%4'")
                                       .arg(QLatin1String(option->name))
                                       .arg(option->minimum)
                                       .arg(option->maximum)
                                       .arg(text));
            }
        }
        option->apply(settings, number, text);
    }

    // Stateless decoding of the whole input in one call: any invalid sequence sets hasError, and
    // the run stops with status 1 before anything is converted.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString source = decoder.decode(input);
    if (decoder.hasError())
        return Failure(1, programName,
                       QStringLiteral("standard input is not UTF-8 text; nothing was converted"));
    // A byte-order mark marks the encoding; it is no part of the text.
    if (source.startsWith(QChar(0xFEFF))) source.remove(0, 1);

    TessaronCore engine(std::move(random));
    // A new EngineOptions field must also be passed on here, or its option parses but changes
    // nothing.
    engine.SetEncodeType(settings.engine.encodeType);
    engine.SetUseHexCode(settings.engine.useHexCode);
    engine.SetNotConvertHTMLTag(settings.engine.notConvertHTMLTag);
    engine.SetOnlyConvertHTMLTagElements(settings.engine.onlyConvertHTMLTagElements);
    engine.SetConvertINQuotes(settings.engine.convertINQuotes);
    engine.SetInsertBRTag(settings.engine.insertBRTag);
    engine.SetConvertTwoByte(settings.engine.convertTwoByte);
    const std::u16string out =
        ConvertWithOutputType(engine, U16View(source), U16View(settings.noScriptText));
    // The result goes out as UTF-8 with no byte-order mark, whether or not the input had one.
    return {0, FromU16(out).toUtf8(), QString()};
}

}  // namespace glyphveil
