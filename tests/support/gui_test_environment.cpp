// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/support/gui_test_app.h"

namespace {

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { glyphveil::test::GuiTestApplication(); }
    void TearDown() override { glyphveil::test::EndGuiTestApplication(); }
};

// Registered before main() runs, so every GUI test binary that links this
// object gets its QApplication without writing a main of its own.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

}  // namespace
