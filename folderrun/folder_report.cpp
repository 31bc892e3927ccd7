// SPDX-License-Identifier: MIT
#include "folderrun/folder_report.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "frame/localised_text.h"

namespace glyphveil {
namespace {

// The compact form keeps each JSON record on one line, read back from UTF-8 into a QString.
QString Compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Rounds to whole seconds, then writes m:ss under an hour and h:mm:ss from an hour on: 125.4 gives
// 2:05, and 3725 gives 1:02:05.
QString Duration(double seconds) {
    const qint64 s = static_cast<qint64>(std::llround(seconds));
    return s >= 3600 ? QStringLiteral("%1:%2:%3")
                           .arg(s / 3600)
                           .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(s % 60, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString FolderSummaryLine(const FolderRunTotals& totals, bool dryRun) {
    // Both message texts take the same four counts in this order: changed, unchanged, failed,
    // hidden.
    return LoadText(dryRun ? 851 : 850)
        .arg(totals.changed)
        .arg(totals.unchanged)
        .arg(totals.failed)
        .arg(totals.addressesHidden);
}

QString FolderProgressLine(const FolderRunTotals& totals, double seconds) {
    const double megabytes = static_cast<double>(totals.bytesDone) / 1e6;
    // The rate is in megabytes of 10^6 bytes per second, and it counts as zero when less than 0.05
    // s has passed, so a near-zero time is never divided by. With 50 MB done in 10 s the rate is
    // 5.0 MB/s, and 50 MB left at that rate shows 0:10.
    const double rate = seconds > 0.05 ? megabytes / seconds : 0.0;
    // Until a first page is done there is no rate to tell the rest from.
    const QString left =
        rate > 0.0 ? Duration(static_cast<double>(totals.bytes - totals.bytesDone) / 1e6 / rate)
                   : QStringLiteral("--:--");
    return LoadText(852).arg(totals.pagesDone).arg(totals.pages).arg(rate, 0, 'f', 1).arg(left);
}

// entry must be set. failure is JSON null for a page that succeeded and its error text otherwise,
// so a reader tests it against null.
QString FolderJsonItem(const FolderItemOutcome& outcome) {
    QJsonObject item;
    item.insert(QStringLiteral("path"), outcome.entry->relative);
    item.insert(QStringLiteral("page"), outcome.page);
    item.insert(QStringLiteral("changed"), outcome.result.changed);
    item.insert(QStringLiteral("addressesFound"),
                static_cast<qint64>(outcome.result.addressesFound));
    item.insert(QStringLiteral("addressesHidden"),
                static_cast<qint64>(outcome.result.addressesHidden));
    item.insert(QStringLiteral("failure"),
                outcome.result.ok ? QJsonValue() : QJsonValue(outcome.result.error));
    return Compact(item);
}

QString FolderJsonSummary(const FolderRunTotals& totals, bool dryRun) {
    QJsonObject summary;
    summary.insert(QStringLiteral("dryRun"), dryRun);
    // Counts go in as qint64, one of the integer types QJsonValue accepts.
    summary.insert(QStringLiteral("pages"), static_cast<qint64>(totals.pages));
    summary.insert(QStringLiteral("changed"), static_cast<qint64>(totals.changed));
    summary.insert(QStringLiteral("unchanged"), static_cast<qint64>(totals.unchanged));
    summary.insert(QStringLiteral("failed"), static_cast<qint64>(totals.failed));
    summary.insert(QStringLiteral("addressesFound"), static_cast<qint64>(totals.addressesFound));
    summary.insert(QStringLiteral("addressesHidden"), static_cast<qint64>(totals.addressesHidden));
    return Compact(summary);
}

}  // namespace glyphveil
