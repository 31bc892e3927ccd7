// SPDX-License-Identifier: MIT
#include "tests/support/modal_watch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace glyphveil::test {

void WhenModalShown(std::function<void(QWidget* dialog)> fn) {
    // The timer has no parent and goes through deleteLater once it stops. It looks for an active
    // modal widget every 10 ms.
    auto* poll = new QTimer;
    // This is shared so that every copy of the lambda measures from the same start.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, fn = std::move(fn)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog) {
            // The timer stops before fn runs, so a tick that fires while fn is still running
            // cannot call it a second time.
            poll->stop();
            poll->deleteLater();
            fn(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->close();
            }
        } else if (started->elapsed() > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog came up";
        }
    });
    poll->start(10);
}

void ExpectModalAndClose(QString* seenName) {
    WhenModalShown([seenName](QWidget* dialog) {
        *seenName = dialog->objectName();
        // The name is read before the dialog closes. A QDialog is rejected so its exec returns,
        // and any other modal widget is simply closed.
        if (auto* box = qobject_cast<QDialog*>(dialog))
            box->reject();
        else
            dialog->close();
    });
}

}  // namespace glyphveil::test
