// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "frame/localised_text.h"

namespace {

// The risk checker's tests read its Japanese texts; the English ones are
// checked with every other window's in tests/windows/.
class JapaneseTexts : public ::testing::Environment {
public:
    void SetUp() override { glyphveil::SetUseJapanese(true); }
};

[[maybe_unused]] ::testing::Environment* const kJapaneseTexts =
    ::testing::AddGlobalTestEnvironment(new JapaneseTexts);

}  // namespace
