// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tessaron_core.h"

namespace glyphveil {

// Runs one engine over a page while stretches of the page that must come out
// exactly as they are go past it. Each protected stretch is handed to the
// engine as one placeholder unit that its rules always keep unchanged (units of
// 0x8000 and above pass the two-byte test in every state); the engine's output
// gets the stretches back in order. Units of the page that equal the
// placeholder must be protected too, so that every placeholder in the output is
// one of ours.
//
// The engine's state (tag depth, link value) carries over between calls, so
// the page is converted in chunks of bounded size to keep memory low. A chunk
// ends only where the engine's look-ahead and look-behind don't reach across:
// not between CR and LF, not inside "mailto:", "http://", "https://" or
// "ftp://", not between "href=" and the quote after it; so the output is the
// one a single call over the whole page would give.
class PlaceholderFeed {
public:
    static constexpr char16_t kPlaceholder = 0xFFFF;
    // Big enough that calls are few, small enough that the engine's output
    // for one chunk stays a few hundred kilobytes.
    static constexpr std::size_t kDefaultChunkUnits = 1 << 15;
    using Sink = std::function<bool(std::u16string_view piece)>;

    // chunkUnits: engine input per call (tests make it small to cut often).
    PlaceholderFeed(std::u16string_view page, TessaronCore& core, const Sink& sink,
                    std::size_t chunkUnits = kDefaultChunkUnits);

    // Positions must be given in page order, every unit exactly once.
    void Visible(std::size_t pos) {
        input_.push_back(page_[pos]);
        lastProtected_ = false;
        if (input_.size() >= nextCutAt_) TryCut();
    }
    // The units from `begin` to `end`, each as Visible would take it (cut
    // where Visible would cut, so the output is the same).
    void VisibleRun(std::size_t begin, std::size_t end) {
        while (begin < end) {
            const std::size_t room = nextCutAt_ > input_.size() ? nextCutAt_ - input_.size() : 1;
            const std::size_t take = std::min(end - begin, room);
            input_.append(page_.substr(begin, take));
            begin += take;
            lastProtected_ = false;
            if (input_.size() >= nextCutAt_) TryCut();
        }
    }
    void Protect(std::size_t begin, std::size_t end);
    // Writes text (which must outlive the feed) in place of the units the
    // caller skips, past the engine like a protected stretch.
    void Write(std::u16string_view text);
    // Converts what is left; false when the sink refused a piece.
    bool Finish();
    // False once the sink has refused a piece: the rest need not be fed.
    bool SinkOk() const { return sinkOk_; }

private:
    struct Stretch {
        std::size_t begin;
        std::size_t end;
        std::u16string_view written;  // set: this text instead of the page's units
    };
    bool SafeCut(std::size_t k) const;
    void TryCut();
    void Convert(std::size_t units);

    std::u16string_view page_;
    TessaronCore& core_;
    const Sink& sink_;
    std::u16string input_;            // engine input gathered so far
    std::vector<Stretch> stretches_;  // protected stretches not yet given back
    std::u16string piece_;            // one converted chunk with its stretches back
    std::size_t chunkUnits_;
    std::size_t nextCutAt_;
    bool lastProtected_ = false;
    bool sinkOk_ = true;
};

}  // namespace glyphveil
