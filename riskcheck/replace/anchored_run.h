// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <span>
#include <string_view>
#include <vector>

#include "riskcheck/replace/classified_text.h"
#include "riskcheck/replace/multi_replace.h"
#include "riskcheck/replace/pattern_index.h"

// How a run of "anchored" rules (one '@' in the pattern, none in any
// replacement) is applied in one go, with the same result as one pass per rule:
//
// - No replacement writes an '@', so every '@' in the text during the run is
//   one that stood there when the run began, and every occurrence of an
//   anchored pattern holds exactly one of them, at the pattern's own '@'.
// - The text is kept as a linked list of pieces, cut at those at signs
//   ("anchors"). An occurrence at an anchor is the end of the gap before it,
//   the anchor and the start of the gap after it; replacing it only changes
//   those two gaps. So whether a pattern matches at an anchor depends on its
//   two neighbouring gaps alone, and changes only when an adjacent anchor (or
//   the anchor itself) is replaced.
// - Candidates (step, anchor) wait in a min-heap. The rules are taken in
//   order; each rule's candidates are verified against the current text, and
//   the left-to-right, non-overlapping choice of a plain pass is made among
//   them (two occurrences of one rule can share units only when they sit at
//   neighbouring anchors, e.g. "a@a" twice in "a@a@a"). After the rule, the
//   live neighbours of every replaced anchor get their candidates anew, for
//   later rules only.
// - Patterns are found from the anchor by hashes of the text read backwards
//   (the part before '@') and then forwards (the part after it), tried at the
//   lengths that the run's patterns have. Repeated rules with one pattern
//   share an entry; a sorted list of their indices gives the next one after
//   the current rule.
// - The result is read off the list at the end: built as one text, or handed
//   on piece by piece (neighbouring stretches of the starting text joined
//   again), so that a caller writing it to a file never holds it whole. Only
//   the anchors' context classes are ever asked for, so they may be given per
//   at sign rather than per unit.
//
// Each anchor is replaced at most once, and each replacement re-examines two
// neighbours, so the work is near-linear in the text and the rules; the memory
// beyond the text and the rules is a few dozen bytes per at sign and per step.

namespace glyphveil {

// True for a rule whose pattern holds exactly one '@' and whose replacements
// hold none: the rules an anchored run applies.
bool IsAnchored(const ReplacementRule& rule);

class AnchoredRun {
public:
    // Applies rules[sequence[step]] for the steps first to last - 1 to text.
    // The class of an at sign comes from unitClasses (one per unit of text) or
    // from atSignClasses (one per '@' of text, in order); with neither it is 0.
    AnchoredRun(std::u16string_view text, std::span<const std::uint8_t> unitClasses,
                std::span<const std::uint8_t> atSignClasses,
                const std::vector<ReplacementRule>& rules, std::span<const std::uint32_t> sequence,
                std::size_t first, std::size_t last)
        : text_(text),
          unitClasses_(unitClasses),
          atSignClasses_(atSignClasses),
          rules_(rules),
          sequence_(sequence),
          first_(first),
          last_(last) {}

    // False when the text holds no at sign: then no step can change it.
    bool Apply();

    // The resulting text, with one class per unit when tracked: units of the
    // starting text keep theirs (unitClasses is needed then), written units
    // take the class of the occurrence they replaced.
    ClassifiedText Materialise(bool tracked) const;

    // The resulting text in consecutive pieces, neighbouring stretches of the
    // starting text joined again; false as soon as put is.
    bool Stream(const PieceSink& put) const;

private:
    struct Pattern {
        std::u16string_view left, right;
        // The ascending steps that apply it: stepsOfPatterns_[firstStep, endStep).
        std::uint32_t firstStep, endStep;
    };
    // A stretch of the current text: of the starting text, the '@' of a live
    // anchor, or the replacement written for an anchor. There are two per at
    // sign of the text, so they are kept small.
    struct Piece {
        const char16_t* data;
        std::uint32_t size;
        std::uint32_t prev, next;
        // kNoIndex: starting text; kBoundary: either end of the list; an anchor's
        // id: its '@'; kWrittenBit | an anchor's id: its replacement.
        std::uint32_t anchor;
    };
    struct Anchor {
        std::uint32_t piece;
        std::uint32_t prevLive, nextLive;
        std::uint8_t cls;
        bool alive;
    };
    struct Candidate {
        std::uint32_t step, anchor;
        bool operator>(const Candidate& o) const {
            return step != o.step ? step > o.step : anchor > o.anchor;
        }
    };
    static constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t kBoundary = kNoIndex - 1;
    static constexpr std::uint32_t kWrittenBit = std::uint32_t{1} << 31;
    // Anchor ids stay below kWrittenBit and piece indices (about two per
    // anchor) below kBoundary; piece sizes stay below kMaxPieceSize (a longer
    // stretch of text is cut into several pieces).
    static constexpr std::size_t kMaxAnchors = std::size_t{1} << 30;
    static constexpr std::size_t kMaxPieceSize = std::numeric_limits<std::uint32_t>::max();

    // Text or a replacement: what a pattern may match, as opposed to a live
    // anchor's '@' or the ends of the text.
    static bool Readable(const Piece& p) {
        return p.anchor >= kWrittenBit && p.anchor != kBoundary;
    }
    static bool Written(const Piece& p) { return Readable(p) && p.anchor != kNoIndex; }

    // Walks the units of the gap before (backwards) or after (forwards) a piece,
    // stopping at the neighbouring anchor or the end of the text.
    class Cursor {
    public:
        Cursor(const std::vector<Piece>& pieces, std::uint32_t piece, bool forward)
            : pieces_(pieces), piece_(piece), forward_(forward) {}
        bool Next(char16_t& c) {
            while (left_ == 0) {
                piece_ = forward_ ? pieces_[piece_].next : pieces_[piece_].prev;
                if (!Readable(pieces_[piece_])) return false;
                left_ = pieces_[piece_].size;
            }
            const Piece& p = pieces_[piece_];
            c = forward_ ? p.data[p.size - left_] : p.data[left_ - 1];
            --left_;
            return true;
        }

    private:
        const std::vector<Piece>& pieces_;
        std::uint32_t piece_;
        bool forward_;
        std::size_t left_ = 0;
    };

    template <class Visit>
    void ForEachPiece(Visit&& visit) const {
        for (std::uint32_t p = pieces_.front().next; pieces_[p].anchor != kBoundary;
             p = pieces_[p].next)
            visit(pieces_[p]);
    }

    void IndexPatterns();

    void CutAtAnchors();

    // Every pattern of the run that may match at the anchor now (a few more
    // when hashes collide; candidates are verified before they are used).
    template <class Found>
    void ForEachMatchingPattern(std::uint32_t anchor, Found&& found) const {
        const std::uint32_t piece = anchors_[anchor].piece;
        index_.ForEachCandidate(Cursor(pieces_, piece, false), Cursor(pieces_, piece, true), found);
    }

    bool Matches(std::uint32_t anchor, const Pattern& p) const;

    // True when the gap after the anchor holds at least count units.
    bool GapAfterHolds(std::uint32_t anchor, std::size_t count) const;

    void PushCandidates(std::uint32_t anchor, std::size_t firstStep);

    void Unlink(std::uint32_t piece);

    void TrimBefore(std::uint32_t piece, std::size_t count);

    void TrimAfter(std::uint32_t piece, std::size_t count);

    // True when at least count units of unchanged text stand between the piece
    // and the neighbouring anchor on the given side.
    bool UnitsBetweenReach(std::uint32_t piece, bool forward, std::size_t count) const;

    void Replace(std::uint32_t anchor, const Pattern& p, const ReplacementRule& rule);

    void ProcessSteps();

    std::u16string_view text_;
    std::span<const std::uint8_t> unitClasses_, atSignClasses_;
    const std::vector<ReplacementRule>& rules_;
    std::span<const std::uint32_t> sequence_;
    const std::size_t first_, last_;
    std::size_t maxLeft_ = 0, maxRight_ = 0;  // longest parts before and after '@'
    std::vector<Pattern> patterns_;
    std::vector<std::uint32_t> stepsOfPatterns_;
    std::vector<std::uint32_t> patternOfRule_;  // per rule of the run; kNoIndex for the others
    PatternIndex index_;
    std::vector<Piece> pieces_;
    std::vector<Anchor> anchors_;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> heap_;
    std::vector<std::uint32_t> touched_;
};

}  // namespace glyphveil
