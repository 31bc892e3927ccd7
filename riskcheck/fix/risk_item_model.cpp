// SPDX-License-Identifier: MIT
#include "riskcheck/fix/risk_item_model.h"

#include <algorithm>

namespace glyphveil {

// Child indexes get no rows and no columns, so views treat the list as a flat table and never as a
// tree.
int RiskItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RiskItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant RiskItemModel::data(const QModelIndex& index, int role) const {
    // At does not check bounds, so a row past the end must get an empty value here before it is
    // read.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = At(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 0 ? entry.text + entry.reason : entry.text;
    if (role == Qt::CheckStateRole && index.column() == 0)
        return entry.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool RiskItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    // Only Qt::Checked marks the row; any other state, partial included, unchecks it.
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags RiskItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void RiskItemModel::SetEntries(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    // The checked count is rebuilt from the new entries so that CheckedCount matches them: three
    // entries with two checked give 2.
    checked_ = static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.checked; }));
    endResetModel();
    emit CountsChanged();
}

void RiskItemModel::Append(Entry entry) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // The count is raised before the entry moves into the list, while entry is still readable.
    if (entry.checked) ++checked_;
    entries_.push_back(std::move(entry));
    endInsertRows();
    emit CountsChanged();
}

void RiskItemModel::Correct(int row, const QString& text, const QString& reason) {
    if (row < 0 || row >= rowCount()) return;
    Entry& entry = entries_[static_cast<std::size_t>(row)];
    entry.text = text;
    entry.reason = reason;
    // Both columns change because each shows the text. The check mark and checked_ stay as they
    // were, so CountsChanged is not sent.
    emit dataChanged(index(row, 0), index(row, 1));
}

void RiskItemModel::SetChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount()) return;
    Entry& entry = entries_[static_cast<std::size_t>(row)];
    // An unchanged mark returns early, so checked_ is not counted twice and no signals are sent.
    if (entry.checked == checked) return;
    entry.checked = checked;
    // For example, unchecking one row of three checked rows leaves 2.
    checked_ += checked ? 1 : -1;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    emit CountsChanged();
}

std::vector<FixItem> RiskItemModel::FixItems() const {
    std::vector<FixItem> items;
    items.reserve(entries_.size());
    for (const Entry& entry : entries_)
        items.push_back({entry.text.toStdU16String(), entry.checked});
    return items;
}

}  // namespace glyphveil
