// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "riskcheck/replace/multi_replace.h"

namespace glyphveil {

// A text during a series of replacements, with the context class of each unit
// while the rules still to come need them.
struct ClassifiedText {
    std::u16string text;
    std::vector<std::uint8_t> classes;  // one per unit while tracked
    bool tracked = false;
};

// The text to start from; classes are tracked when given (one per unit).
ClassifiedText StartClassified(std::u16string_view text, std::span<const std::uint8_t> classes);

// One whole-text pass of a single rule, left to right without overlap: the
// reference semantics every faster form must equal.
void ApplyPass(ClassifiedText& t, const ReplacementRule& rule);

}  // namespace glyphveil
