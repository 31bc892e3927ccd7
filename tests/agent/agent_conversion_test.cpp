// SPDX-License-Identifier: MIT
#include "agent/agent_conversion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frame/ini_control.h"

namespace glyphveil {
namespace {

// A copied text that begins with U+FEFF keeps it through the conversion:
// QString::fromUtf16 would take it for a byte-order mark and drop it.
TEST(AgentConversion, LeadingByteOrderMarkCharacterIsKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    cIniControl settings;
    settings.INIFilename = dir.filePath(QStringLiteral("glyphveil.ini"));
    settings.WriteINI(QStringLiteral("Setting.Agent"), QStringLiteral("EncodeType"),
                      QStringLiteral("0"));
    settings.WriteINI(QStringLiteral("Setting.Agent"), QStringLiteral("ConvertTwoByteWord"),
                      QStringLiteral("0"));
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("taro@example.jp");
    const QString converted = ConvertForAgent(text, settings);
    EXPECT_TRUE(converted.startsWith(QChar(0xFEFF))) << converted.toStdString();
    EXPECT_FALSE(converted.contains(QStringLiteral("taro@")));
}

}  // namespace
}  // namespace glyphveil
