// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Files for tests: a private folder that goes when the test ends, and the two
// byte helpers every file test needs. QtCore only, so the logic folders'
// tests use it as well as the windows' tests.
namespace glyphveil::test {

// The whole content of a file, or "<unreadable>" (which no test writes).
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates or replaces a file; false when it can't be written.
[[nodiscard]] inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A test with its own temporary folder: Path("a.txt") names a file in it.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Folder() const { return dir_.path() + u'/'; }
    // Writes a file in the folder and returns its path; a failed write fails the test.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Path(name);
        EXPECT_TRUE(WriteBytes(path, bytes)) << "cannot write " << path.toStdString();
        return path;
    }
    QByteArray Read(const QString& name) const { return ReadBytes(Path(name)); }

    QTemporaryDir dir_;
};

}  // namespace glyphveil::test
