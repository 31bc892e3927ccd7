// SPDX-License-Identifier: MIT
#pragma once
#include <QPlainTextEdit>
#include <memory>

#include "controls/shown_lines.h"

namespace glyphveil {

// A read-only box for a program's result, which may be one line of
// megabytes: it shows the result's long lines in pieces (ShownLines) and
// keeps the result itself, which is what its commands and a copied selection
// take. Its document holds ShownLines::shown; whoever fills it (at once or in
// slices) calls SetResult first.
class ResultBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ResultBox(QWidget* parent = nullptr);

    void SetResult(std::shared_ptr<const ShownLines> lines);
    // The result whose pieces the box holds or is being filled with.
    QString Result() const { return lines_ ? lines_->text : QString(); }

protected:
    // A selection copied or dragged is the result's own text: no cuts, line
    // ends as the result has them.
    QMimeData* createMimeDataFromSelection() const override;

private:
    std::shared_ptr<const ShownLines> lines_;
};

}  // namespace glyphveil
