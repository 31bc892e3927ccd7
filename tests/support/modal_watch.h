// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace glyphveil::test {

// Runs fn on the next modal dialog that comes up (to look at it and answer
// it). A dialog fn leaves open is rejected, and a watch with no dialog after
// a few seconds gives up, both as test failures, so no test hangs on a box.
void WhenModalShown(std::function<void(QWidget* dialog)> fn);

// The name of the modal dialog the next WhenModalShown saw, then closes it:
// the common case of "which dialog opened, modally".
void ExpectModalAndClose(QString* seenName);

}  // namespace glyphveil::test
