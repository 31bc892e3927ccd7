// SPDX-License-Identifier: MIT
#include "riskcheck/window/risk_check_texts.h"

#include "frame/localised_text.h"
#include "riskcheck/fix/risk_scan.h"

namespace glyphveil {

QString RiskCheckDestination(const RiskCheckChoices& choices) {
    if (choices.overwrite) return choices.fileName;
    QString folder = choices.savePath;
    // The separator is '/' here; a folder typed with a final backslash, as
    // on the system the texts come from, keeps it rather than getting both.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + choices.saveName;
}

QString RiskCheckSummary(const RiskCheckChoices& choices) {
    QString method;
    if (choices.method == 0)
        method = LoadText(1063);
    else if (choices.method == 2)
        method = LoadText(1064);
    else if (choices.method == 3)
        method = LoadText(826);
    else
        method = LoadText(1065);
    const QString destination =
        choices.overwrite ? choices.fileName + LoadText(1066) : RiskCheckDestination(choices);
    return LoadText(1067) + choices.fileName + QStringLiteral("\r\n") + LoadText(1068) +
           QString::number(choices.checkedItems) + QStringLiteral("\r\n") + LoadText(1069) +
           destination + QStringLiteral("\r\n") + method;
}

QString HarvestCheckText(int fixed, const std::array<int, 3>& readable, int method, int scriptOnly,
                         int gestureOnly) {
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = LoadText(1071).arg(fixed) + lineEnd;
    for (int level = 0; level < 3; ++level)
        text += LoadText(1072 + level).arg(readable[static_cast<std::size_t>(level)]) + lineEnd;
    const bool scriptMethod = method == 1 || method == 3;
    if (scriptMethod) {
        text += LoadText(827).arg(scriptOnly) + lineEnd;
        text += LoadText(828).arg(gestureOnly) + lineEnd;
    }
    if (readable[0] > 0)
        text += LoadText(1075);
    else if (readable[1] > 0)
        // The JavaScript method is the advice only to whoever didn't use it:
        // after it (or after deleting) what H2 still reads stands where no
        // script can write.
        text += LoadText(method == 0 ? 1076 : 743);
    else if (readable[2] > 0)
        text += LoadText(1077);
    else if (method == 3 && scriptOnly == 0)
        text += LoadText(829);
    else if (scriptMethod)
        text += LoadText(1078);
    else
        text += LoadText(1079);
    return text;
}

QString ShownReason(std::u16string_view reason) {
    if (reason == kAddressReason) return LoadText(1082);
    if (reason == kFileNameReason) return LoadText(1083);
    if (reason == kCorrectedReason) return LoadText(1084);
    if (reason == kPageCodeReason) return LoadText(742);
    return QString::fromUtf16(reason.data(), static_cast<qsizetype>(reason.size()));
}

}  // namespace glyphveil
