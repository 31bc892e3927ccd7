// SPDX-License-Identifier: MIT
// Converts a list of texts with the engine for the browser test.
//   convert_cases JOBS.json RESULTS.json
// JOBS is an array of {"text", "noscript", "seed", "EncodeType", "UseHexCode",
// "NotConvertHTMLTag", "ConvertINQuotes", "ConvertTwoByte", "InsertBRTag"};
// RESULTS gets one {"html", "error"} per job, in the same order. A result that
// could not be saved in a UTF-8 page (an unpaired surrogate) carries an error.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

#include "engine/random_source.h"
#include "engine/tessaron_core.h"

namespace {

// Index of the first UTF-16 unit that is half of a surrogate pair standing
// alone, or -1.
qsizetype FirstUnpairedSurrogate(const std::u16string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            return static_cast<qsizetype>(i);
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return static_cast<qsizetype>(i);
    }
    return -1;
}

QJsonObject Convert(const QJsonObject& job) {
    auto random = std::make_shared<glyphveil::RandomSource>(
        static_cast<std::uint64_t>(job.value("seed").toInteger(1)));
    glyphveil::TessaronCore core(random);
    core.SetEncodeType(job.value("EncodeType").toInt());
    core.SetUseHexCode(job.value("UseHexCode").toInt());
    core.SetNotConvertHTMLTag(job.value("NotConvertHTMLTag").toBool());
    core.SetConvertINQuotes(job.value("ConvertINQuotes").toBool());
    core.SetConvertTwoByte(job.value("ConvertTwoByte").toBool(true));
    core.SetInsertBRTag(job.value("InsertBRTag").toBool());
    const std::u16string text = job.value("text").toString().toStdU16String();
    const std::u16string noScript = job.value("noscript").toString().toStdU16String();
    const std::u16string html = core.ConvertStrings(text, noScript);

    QJsonObject result;
    result["html"] = QString::fromStdU16String(html);
    const qsizetype bad = FirstUnpairedSurrogate(html);
    result["error"] = bad < 0 ? QString()
                              : QStringLiteral(
                                    "unpaired surrogate U+%1 at unit %2: the result "
                                    "cannot be saved in a UTF-8 page")
                                    .arg(static_cast<unsigned>(html[bad]), 4, 16, QLatin1Char('0'))
                                    .arg(bad);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: convert_cases JOBS.json RESULTS.json\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "convert_cases: cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument jobs = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (!jobs.isArray()) {
        std::fprintf(stderr, "convert_cases: %s\n", qPrintable(parseError.errorString()));
        return 1;
    }
    QJsonArray results;
    for (const QJsonValue& job : jobs.array()) results.append(Convert(job.toObject()));

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(results).toJson(QJsonDocument::Compact)) < 0 || !out.flush()) {
        std::fprintf(stderr, "convert_cases: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
