// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Outcome of a batch file routine (/E, /FE): ok, or one readable line saying
// what could not be read or written.
struct BatchResult {
    bool ok = true;
    QString error;

    static BatchResult Failure(QString message) { return {false, std::move(message)}; }
};

}  // namespace glyphveil
