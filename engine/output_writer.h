// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/code_forms.h"

namespace glyphveil {

// The growing output of one pass. Space is made in large steps, and a step of
// the pass then writes through a plain pointer, so writing a character costs
// neither a capacity test nor a call.
class OutputWriter {
public:
    // The most one step of the pass writes through the plain pointer: a code
    // form (always copied as a whole block of eight units) or CR LF "<br />".
    // A character reference passed through as it is makes its own room.
    static constexpr std::size_t kMaxStepUnits = 8;

    explicit OutputWriter(std::size_t expectedUnits) {
        buffer_.resize(std::max<std::size_t>(expectedUnits, 64));
        next_ = buffer_.data();
        end_ = next_ + buffer_.size();
    }
    // Writes into a buffer from an earlier pass; it only grows (zero-filling
    // just the growth), and Release hands it back whole.
    OutputWriter(std::u16string&& reused, std::size_t expectedUnits) : buffer_(std::move(reused)) {
        if (buffer_.size() < std::max<std::size_t>(expectedUnits, 64))
            buffer_.resize(std::max<std::size_t>(expectedUnits, 64));
        next_ = buffer_.data();
        end_ = next_ + buffer_.size();
    }
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Makes room for `units` more; call before each step.
    void Reserve(std::size_t units) {
        if (static_cast<std::size_t>(end_ - next_) < units) Grow(units);
    }
    void Put(char16_t unit) { *next_++ = unit; }
    void Put(const CodeForm& form) {
        std::memcpy(next_, form.text, sizeof form.text);
        next_ += form.length;
    }
    // For a loop that writes through a local pointer (stores through a member
    // pointer would make the compiler reload it, and all else, after every
    // block copy): room for `units` more, the place to write at, and then the
    // place where the loop stopped.
    char16_t* Cursor(std::size_t units) {
        Reserve(units);
        return next_;
    }
    void SetCursor(char16_t* next) { next_ = next; }

    // Units of any number, making room for them first (a step may pass a
    // whole character reference of the text through).
    void Put(std::u16string_view units) {
        Reserve(units.size());
        std::memcpy(next_, units.data(), units.size() * sizeof(char16_t));
        next_ += units.size();
    }
    std::size_t Size() const { return static_cast<std::size_t>(next_ - buffer_.data()); }
    std::u16string_view View() const { return {buffer_.data(), Size()}; }

    std::u16string Take() {
        const std::size_t used = Size();
        const bool mostlyUnused = used < buffer_.size() / 2;
        buffer_.resize(used);
        // A text whose characters mostly stay as they are needs far less room
        // than guessed; don't hand the caller several times the memory it uses.
        if (mostlyUnused) buffer_.shrink_to_fit();
        next_ = end_ = nullptr;
        return std::move(buffer_);
    }

    // The whole buffer, of which the first Size() units were written.
    std::u16string Release() {
        next_ = end_ = nullptr;
        return std::move(buffer_);
    }

private:
    void Grow(std::size_t units) {
        const std::size_t used = Size();
        buffer_.resize(std::max(buffer_.size() + buffer_.size() / 2, used + units));
        next_ = buffer_.data() + used;
        end_ = buffer_.data() + buffer_.size();
    }

    std::u16string buffer_;
    char16_t* next_;
    char16_t* end_;
};

}  // namespace glyphveil
