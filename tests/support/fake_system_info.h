// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/system_info.h"

namespace glyphveil::test {

// Answers what the test put in.
class FakeSystemInfo final : public SystemInfo {
public:
    QString osRelease;
    QString kernelRelease;

    QString OsRelease() override { return osRelease; }
    QString KernelRelease() override { return kernelRelease; }
};

}  // namespace glyphveil::test
