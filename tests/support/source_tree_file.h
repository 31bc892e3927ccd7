// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace glyphveil::test {

// A file of the source tree (documents, packaging, the string table), as
// UTF-8 text, for tests that hold the documents against the program.
inline QString SourceTreeFile(const char* relative) {
    QFile file(QStringLiteral(GLYPHVEIL_TEST_DATA "/../../") + QLatin1String(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(file.readAll());
}

}  // namespace glyphveil::test
