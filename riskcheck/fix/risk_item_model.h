// SPDX-License-Identifier: MIT
#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "riskcheck/fix/risk_fix.h"

namespace glyphveil {

// One entry of the risk checker's list.
struct RiskItemEntry {
    QString text;    // the bare item
    QString reason;  // shown after it ("" for none)
    bool checked = true;
};

// The risk checker's items: column 0 is what its list shows (the item and
// its reason, with the check mark), column 1 the bare item the fix replaces.
// One model behind both columns keeps them the same length by construction,
// and a view asks only for the rows it shows, so half a million addresses are
// listed at once.
class RiskItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Entry = RiskItemEntry;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces every entry at once.
    void SetEntries(std::vector<Entry> entries);
    void Append(Entry entry);
    // A new text and reason for row; its check mark stays.
    void Correct(int row, const QString& text, const QString& reason);
    void SetChecked(int row, bool checked);

    const Entry& At(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    int CheckedCount() const { return checked_; }
    // The items as the fix takes them, in list order.
    std::vector<FixItem> FixItems() const;

signals:
    // The number of entries or of checked entries changed.
    void CountsChanged();

private:
    std::vector<Entry> entries_;
    int checked_ = 0;
};

}  // namespace glyphveil
