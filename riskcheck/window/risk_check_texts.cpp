// SPDX-License-Identifier: MIT
#include "riskcheck/window/risk_check_texts.h"

namespace glyphveil {

QString RiskCheckDestination(const RiskCheckChoices& choices) {
    if (choices.overwrite) return choices.fileName;
    QString folder = choices.savePath;
    // The separator is '/' here; a folder typed with a final backslash, as
    // on the system the texts come from, keeps it rather than getting both.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder + choices.saveName;
}

QString RiskCheckSummary(const RiskCheckChoices& choices) {
    QString method;
    if (choices.method == 0)
        method = QStringLiteral("修正方法：通常コードでの符号化（JavaScript不使用）");
    else if (choices.method == 2)
        method = QStringLiteral("修正方法：選択された非安全要素を削除");
    else
        method = QStringLiteral("修正方法：JavaScript＋通常コードでの符号化");
    const QString destination = choices.overwrite ? choices.fileName + QStringLiteral(" (上書き保存)")
                                                  : RiskCheckDestination(choices);
    return QStringLiteral("修正元ファイル名：") + choices.fileName + QStringLiteral("\r\n") +
           QStringLiteral("修正を行う項目数： ") + QString::number(choices.checkedItems) + QStringLiteral("\r\n") +
           QStringLiteral("保存先：") + destination + QStringLiteral("\r\n") + method;
}

QString HarvestCheckText(int fixed, const std::array<int, 3>& readable, int method) {
    QString text = QStringLiteral("書き出したファイルの確認 (修正した %1 項目)：\r\n").arg(fixed);
    text += QStringLiteral("・そのまま読む収集プログラム (H1)：%1 項目\r\n").arg(readable[0]);
    text += QStringLiteral("・文字参照を解読する収集プログラム (H2)：%1 項目\r\n").arg(readable[1]);
    text += QStringLiteral("・パーセント符号も解読する収集プログラム (H3)：%1 項目\r\n").arg(readable[2]);
    if (readable[0] > 0)
        text += QStringLiteral("修正した項目がまだそのまま読み取れます。ファイルの内容を確認してください。");
    else if (readable[1] > 0)
        text += QStringLiteral("文字参照を解読する収集プログラムには読み取られます。JavaScriptを使用する方法がより安全です。");
    else if (readable[2] > 0)
        text += QStringLiteral("パーセント符号を解読する収集プログラムには読み取られます。");
    else if (method == 1)
        text += QStringLiteral("これらの収集プログラムには読み取られません。スクリプトを実行する収集プログラムには読み取られる可能性があります。");
    else
        text += QStringLiteral("これらの収集プログラムには読み取られません。");
    return text;
}

}  // namespace glyphveil
