// SPDX-License-Identifier: MIT
#include "riskcheck/replace/anchored_run.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <unordered_map>

namespace glyphveil {

// Takes exactly one '@' in the pattern and none in any replacement. For example, "a@b" with
// replacements "x" and "y" qualifies, "@@" does not, and "a@" with replacement "@" does not.
bool IsAnchored(const ReplacementRule& rule) {
    if (std::count(rule.pattern.begin(), rule.pattern.end(), u'@') != 1) return false;
    return std::none_of(
        rule.replacements.begin(), rule.replacements.end(),
        [](const std::u16string& r) { return r.find(u'@') != std::u16string::npos; });
}

// Open-addressing map from 64-bit keys to 32-bit values: one multiply and
bool AnchoredRun::Apply() {
    // With no '@', no anchored pattern can occur, so nothing is built and pieces_ stays empty;
    // Materialise and Stream read pieces_.front() and so are only usable after a true result.
    if (text_.find(u'@') == std::u16string_view::npos) return false;
    IndexPatterns();
    CutAtAnchors();
    // Each anchor queues the earliest step, from first_ on, whose pattern may match around it;
    // ProcessSteps then drains the heap in step order.
    for (std::uint32_t a = 0; a < anchors_.size(); ++a) PushCandidates(a, first_);
    ProcessSteps();
    return true;
}

ClassifiedText AnchoredRun::Materialise(bool tracked) const {
    ClassifiedText out;
    out.tracked = tracked;
    std::size_t size = 0;
    // A first walk sums the piece sizes so that text and classes are reserved once, at their final
    // size.
    ForEachPiece([&](const Piece& piece) { size += piece.size; });
    out.text.reserve(size);
    if (tracked) out.classes.reserve(size);
    ForEachPiece([&](const Piece& piece) {
        out.text.append(piece.data, piece.size);
        if (!tracked) return;
        // A written piece's units all take the class of the anchor it replaced, its id recovered
        // by masking off kWrittenBit.
        if (Written(piece)) {
            out.classes.insert(out.classes.end(), piece.size,
                               anchors_[piece.anchor & ~kWrittenBit].cls);
        } else {
            // Any unwritten piece, whether starting text or a live '@', points into text_, so its
            // offset from text_.data() indexes unitClasses_ directly.
            const auto begin = unitClasses_.begin() + (piece.data - text_.data());
            out.classes.insert(out.classes.end(), begin,
                               begin + static_cast<std::ptrdiff_t>(piece.size));
        }
    });
    return out;
}

bool AnchoredRun::Stream(const PieceSink& put) const {
    const char16_t* pending = nullptr;
    std::size_t pendingSize = 0;
    bool pendingWritten = false;
    bool ok = true;
    // One stretch is held back: unwritten pieces that continue it in memory (piece.data == pending
    // + pendingSize) are merged, so an unreplaced '@' and the text on both sides go out as one
    // stretch. Written pieces are never merged, and after put fails the remaining pieces are
    // skipped.
    ForEachPiece([&](const Piece& piece) {
        if (!ok || piece.size == 0) return;
        if (pending != nullptr && !pendingWritten && !Written(piece) &&
            piece.data == pending + pendingSize) {
            pendingSize += piece.size;
            return;
        }
        if (pending != nullptr) ok = PutInPieces({pending, pendingSize}, put);
        pending = piece.data;
        pendingSize = piece.size;
        pendingWritten = Written(piece);
    });
    // Flushes the last stretch; the short-circuit keeps put from being called again once it has
    // failed.
    return ok && (pending == nullptr || PutInPieces({pending, pendingSize}, put));
}

// Gives each distinct pattern text one id, shared by every step and rule using it, with
// patternOfRule_ caching it per rule. endStep first counts steps, prefix sums then turn the counts
// into ranges, and a second walk fills them. For steps 3, 4, 5 with patterns A, B, A, this gives
// counts A=2 and B=1, ranges A=[0,2) and B=[2,3), and stepsOfPatterns_ = [3, 5, 4], each range
// ascending.
void AnchoredRun::IndexPatterns() {
    std::unordered_map<std::u16string_view, std::uint32_t> ids;
    patternOfRule_.assign(rules_.size(), kNoIndex);
    // There can be no more patterns than distinct rules, nor more than steps.
    patterns_.reserve(std::min(rules_.size(), last_ - first_));
    for (std::size_t step = first_; step < last_; ++step) {
        std::uint32_t& id = patternOfRule_[sequence_[step]];
        if (id == kNoIndex) {
            const std::u16string_view pattern = rules_[sequence_[step]].pattern;
            const auto [it, inserted] =
                ids.try_emplace(pattern, static_cast<std::uint32_t>(patterns_.size()));
            if (inserted) {
                // Every rule here is anchored, so at is its only '@': left is the part before it
                // and right the part after it.
                const std::size_t at = pattern.find(u'@');
                patterns_.push_back({pattern.substr(0, at), pattern.substr(at + 1), 0, 0});
                index_.Insert(patterns_.back().left, patterns_.back().right, it->second);
                // These widest parts bound how far a replacement can be seen from a neighbouring
                // anchor (see Replace).
                maxLeft_ = std::max(maxLeft_, at);
                maxRight_ = std::max(maxRight_, pattern.size() - at - 1);
            }
            id = it->second;
        }
        ++patterns_[id].endStep;  // a count for now
    }
    // The steps of all patterns in one array, grouped by pattern: a page
    // lists an address once per occurrence, so there are many steps.
    std::uint32_t offset = 0;
    for (Pattern& p : patterns_) {
        const std::uint32_t count = p.endStep;
        p.firstStep = p.endStep = offset;
        offset += count;
    }
    stepsOfPatterns_.resize(offset);
    for (std::size_t step = first_; step < last_; ++step)
        stepsOfPatterns_[patterns_[patternOfRule_[sequence_[step]]].endStep++] =
            static_cast<std::uint32_t>(step);
}

// Builds the doubly linked piece list, with a boundary sentinel at each end, the gaps between at
// signs as text pieces, and each '@' as a one-unit piece of its own. append links to index-1 and
// index+1 because pieces are pushed in list order; the tail sentinel closes the final link.
void AnchoredRun::CutAtAnchors() {
    const std::size_t atSigns =
        static_cast<std::size_t>(std::count(text_.begin(), text_.end(), u'@'));
    assert(atSignClasses_.empty() || atSignClasses_.size() == atSigns);
    // Such a text would take gigabytes of at signs alone.
    if (atSigns > kMaxAnchors) throw std::length_error("too many at signs in one text");
    anchors_.reserve(atSigns);
    // The reserve covers one gap and one '@' per at sign, the two sentinels and the final gap,
    // plus extra pieces for gaps longer than kMaxPieceSize.
    pieces_.reserve(2 * atSigns + 3 + text_.size() / kMaxPieceSize);
    pieces_.push_back({nullptr, 0, kNoIndex, 1, kBoundary});
    auto append = [&](std::size_t begin, std::size_t size, std::uint32_t anchor) {
        const auto index = static_cast<std::uint32_t>(pieces_.size());
        pieces_.push_back(
            {text_.data() + begin, static_cast<std::uint32_t>(size), index - 1, index + 1, anchor});
        return index;
    };
    auto appendText = [&](std::size_t begin, std::size_t end) {
        for (; begin < end; begin += kMaxPieceSize)
            append(begin, std::min(end - begin, kMaxPieceSize), kNoIndex);
    };
    std::size_t pos = 0;
    for (std::size_t at = text_.find(u'@'); at != std::u16string_view::npos;
         at = text_.find(u'@', at + 1)) {
        appendText(pos, at);
        const auto id = static_cast<std::uint32_t>(anchors_.size());
        const std::uint32_t piece = append(at, 1, id);
        // The class is taken from atSignClasses_ by the order of the at sign, else from
        // unitClasses_ at its position, else 0.
        const std::uint8_t cls = !atSignClasses_.empty() && id < atSignClasses_.size()
                                     ? atSignClasses_[id]
                                 : !unitClasses_.empty() ? unitClasses_[at]
                                                         : std::uint8_t{0};
        // The live list starts in text order, since anchor ids follow the text.
        anchors_.push_back({piece, id == 0 ? kNoIndex : id - 1, id + 1, cls, true});
        pos = at + 1;
    }
    appendText(pos, text_.size());
    // anchors_ is not empty here, because Apply only gets this far when the text holds an '@'.
    anchors_.back().nextLive = kNoIndex;
    const auto tail = static_cast<std::uint32_t>(pieces_.size());
    pieces_.push_back({nullptr, 0, tail - 1, kNoIndex, kBoundary});
}

// Reads the left part backwards from the anchor, comparing it with left reversed, then the right
// part forwards. For "ab@c" the backward cursor must yield 'b' then 'a'. A cursor stops at a live
// '@' or a sentinel, so no match crosses a neighbouring live anchor, though written replacements
// can be read.
bool AnchoredRun::Matches(std::uint32_t anchor, const Pattern& p) const {
    const std::uint32_t piece = anchors_[anchor].piece;
    Cursor back(pieces_, piece, false);
    char16_t c;
    for (auto it = p.left.rbegin(); it != p.left.rend(); ++it)
        if (!back.Next(c) || c != *it) return false;
    Cursor ahead(pieces_, piece, true);
    for (char16_t expected : p.right)
        if (!ahead.Next(c) || c != expected) return false;
    return true;
}

bool AnchoredRun::GapAfterHolds(std::uint32_t anchor, std::size_t count) const {
    Cursor ahead(pieces_, anchors_[anchor].piece, true);
    char16_t c;
    for (std::size_t i = 0; i < count; ++i)
        if (!ahead.Next(c)) return false;
    return true;
}

// Only the next step at or after firstStep is queued per pattern: the anchor's gaps stay as they
// are until a neighbour is replaced, and that replacement queues the anchor again.
void AnchoredRun::PushCandidates(std::uint32_t anchor, std::size_t firstStep) {
    ForEachMatchingPattern(anchor, [&](std::uint32_t id) {
        const auto begin = stepsOfPatterns_.begin() + patterns_[id].firstStep;
        const auto end = stepsOfPatterns_.begin() + patterns_[id].endStep;
        const auto it = std::lower_bound(begin, end, static_cast<std::uint32_t>(firstStep));
        if (it != end) heap_.push({*it, anchor});
    });
}

// The removed piece keeps its own prev and next, so Replace can still walk outward from an empty
// replacement that has just been unlinked.
void AnchoredRun::Unlink(std::uint32_t piece) {
    Piece& p = pieces_[piece];
    pieces_[p.prev].next = p.next;
    pieces_[p.next].prev = p.prev;
}

// Removes count units ending just before the piece: whole pieces are unlinked and the last one is
// shortened at its end. The units must exist, which Matches has verified.
void AnchoredRun::TrimBefore(std::uint32_t piece, std::size_t count) {
    std::uint32_t p = pieces_[piece].prev;
    while (count > 0) {
        Piece& cur = pieces_[p];
        const std::uint32_t prev = cur.prev;
        if (cur.size <= count) {
            count -= cur.size;
            Unlink(p);
        } else {
            cur.size -= count;
            count = 0;
        }
        p = prev;
    }
}

// Mirrors TrimBefore, but a partly removed piece loses units at its start, so its data pointer
// moves forward.
void AnchoredRun::TrimAfter(std::uint32_t piece, std::size_t count) {
    std::uint32_t p = pieces_[piece].next;
    while (count > 0) {
        Piece& cur = pieces_[p];
        const std::uint32_t next = cur.next;
        if (cur.size <= count) {
            count -= cur.size;
            Unlink(p);
        } else {
            cur.data += count;
            cur.size -= count;
            count = 0;
        }
        p = next;
    }
}

// Sums the sizes of readable pieces outward until count is reached; meeting a live '@' or a
// sentinel first gives false. A count of 0 is always true.
bool AnchoredRun::UnitsBetweenReach(std::uint32_t piece, bool forward, std::size_t count) const {
    std::size_t units = 0;
    for (std::uint32_t p = forward ? pieces_[piece].next : pieces_[piece].prev; units < count;
         p = forward ? pieces_[p].next : pieces_[p].prev) {
        if (!Readable(pieces_[p])) return false;
        units += pieces_[p].size;
    }
    return true;
}

// The matched units around the anchor are cut, and the anchor's own '@' piece is reused for the
// replacement, tagged with the anchor id for Materialise. The replacement is viewed in the rule's
// string, so rules_ must outlive the result.
void AnchoredRun::Replace(std::uint32_t anchor, const Pattern& p, const ReplacementRule& rule) {
    Anchor& a = anchors_[anchor];
    TrimBefore(a.piece, p.left.size());
    TrimAfter(a.piece, p.right.size());
    const std::u16string& replacement = rule.ReplacementFor(a.cls);
    Piece& piece = pieces_[a.piece];
    piece = {replacement.data(), static_cast<std::uint32_t>(replacement.size()), piece.prev,
             piece.next, kWrittenBit | anchor};
    if (replacement.empty()) Unlink(a.piece);
    a.alive = false;
    if (a.prevLive != kNoIndex) anchors_[a.prevLive].nextLive = a.nextLive;
    if (a.nextLive != kNoIndex) anchors_[a.nextLive].prevLive = a.prevLive;
    // A neighbour sees the change only when it lies within the reach of
    // the longest pattern part on that side.
    if (a.prevLive != kNoIndex && !UnitsBetweenReach(a.piece, false, maxRight_))
        touched_.push_back(a.prevLive);
    if (a.nextLive != kNoIndex && !UnitsBetweenReach(a.piece, true, maxLeft_))
        touched_.push_back(a.nextLive);
}

void AnchoredRun::ProcessSteps() {
    std::vector<std::uint32_t> batch, chosen;
    while (!heap_.empty()) {
        // The heap orders by step and then anchor id, so a batch comes out in text order; equal
        // adjacent entries are collapsed into one.
        const std::uint32_t step = heap_.top().step;
        batch.clear();
        while (!heap_.empty() && heap_.top().step == step) {
            if (batch.empty() || batch.back() != heap_.top().anchor)
                batch.push_back(heap_.top().anchor);
            heap_.pop();
        }
        // All candidates of one step share that step's single pattern.
        const Pattern& pattern = patterns_[patternOfRule_[sequence_[step]]];
        // The choice a left-to-right pass makes, on the text before this step.
        chosen.clear();
        for (std::uint32_t anchor : batch) {
            // Hash hits may be false, and the text may have changed since the candidate was
            // queued, so each one is checked again.
            if (!anchors_[anchor].alive || !Matches(anchor, pattern)) continue;
            // Overlap is only possible with the live anchor just before. For "a@a" in "a@a@a", the
            // gap after anchor 0 is 1 unit, less than 2, so anchor 1 is skipped and the result is
            // the replacement followed by "@a", as in a plain pass.
            if (!chosen.empty() && anchors_[anchor].prevLive == chosen.back() &&
                !GapAfterHolds(chosen.back(), pattern.right.size() + pattern.left.size()))
                continue;  // shares units with the occurrence just chosen
            chosen.push_back(anchor);
        }
        touched_.clear();
        // All choices are made before any replacement, so every check sees the text as it was
        // before this step.
        for (std::uint32_t anchor : chosen) Replace(anchor, pattern, rules_[sequence_[step]]);
        // An anchor between two replaced ones is touched twice. A touched anchor may also have
        // been replaced later in the same step, so only live ones are queued, and only for later
        // steps.
        std::sort(touched_.begin(), touched_.end());
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
        for (std::uint32_t anchor : touched_)
            if (anchor != kNoIndex && anchors_[anchor].alive)
                PushCandidates(anchor, std::size_t{step} + 1);
    }
}

}  // namespace glyphveil
