// SPDX-License-Identifier: MIT
#pragma once
#include "platform/gui/services.h"
#include "tests/support/fake_platform.h"

namespace glyphveil::test {

// One fake of every service.
struct FakeServices {
    FakeClipboard clipboard;
    FakeDocumentOpener opener;
    FakeProgramStarter programs;
    FakeTempFiles tempFiles;
    FakeMessageBoxes messages;
    FakeCommonDialogs dialogs;
    FakeFontDatabase fonts;

    Services Get() {
        return {&clipboard, &opener, &programs, &tempFiles, &messages, &dialogs, &fonts};
    }
};

// The fakes, installed process-wide for as long as this object lives:
//   InstalledFakes fakes;  fakes.dialogs.fileAnswers.push_back("/x.htm");
class InstalledFakes : public FakeServices {
public:
    InstalledFakes() : scope_(Get()) {}

private:
    ScopedServices scope_;
};

}  // namespace glyphveil::test
