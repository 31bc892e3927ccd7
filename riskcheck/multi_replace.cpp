// SPDX-License-Identifier: MIT
#include "riskcheck/multi_replace.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <unordered_map>

#include "riskcheck/occurrence_finder.h"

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

const std::u16string& ReplacementRule::ReplacementFor(std::uint8_t contextClass) const {
    static const std::u16string kNothing;
    if (replacements.empty()) return kNothing;
    if (contextClass < replacements.size()) return replacements[contextClass];
    return replacements.front();
}

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct ClassifiedText {
    std::u16string text;
    std::vector<std::uint8_t> classes;  // one per unit while tracked
    bool tracked = false;
};

// One whole-text pass of a single rule: the reference semantics.
void ApplyPass(ClassifiedText& t, const ReplacementRule& rule) {
    const std::u16string& pattern = rule.pattern;
    if (pattern.empty() || t.text.size() < pattern.size()) return;
    std::size_t anchorOffset = pattern.find(u'@');
    if (anchorOffset == std::u16string::npos) anchorOffset = 0;

    std::u16string out;
    std::vector<std::uint8_t> outClasses;
    std::size_t copied = 0;
    bool changed = false;
    OccurrenceFinder(pattern).ForEach(t.text, [&](std::size_t pos) {
        if (!changed) {
            out.reserve(t.text.size());
            if (t.tracked) outClasses.reserve(t.classes.size());
            changed = true;
        }
        const std::uint8_t cls = t.tracked ? t.classes[pos + anchorOffset] : 0;
        const std::u16string& replacement = rule.ReplacementFor(cls);
        out.append(t.text, copied, pos - copied);
        out.append(replacement);
        if (t.tracked) {
            outClasses.insert(outClasses.end(), t.classes.begin() + static_cast<std::ptrdiff_t>(copied),
                              t.classes.begin() + static_cast<std::ptrdiff_t>(pos));
            outClasses.insert(outClasses.end(), replacement.size(), cls);
        }
        copied = pos + pattern.size();
    });
    if (!changed) return;
    out.append(t.text, copied);
    t.text = std::move(out);
    if (t.tracked) {
        outClasses.insert(outClasses.end(), t.classes.begin() + static_cast<std::ptrdiff_t>(copied),
                          t.classes.end());
        t.classes = std::move(outClasses);
    }
}

bool IsAnchored(const ReplacementRule& rule) {
    if (std::count(rule.pattern.begin(), rule.pattern.end(), u'@') != 1) return false;
    return std::none_of(rule.replacements.begin(), rule.replacements.end(),
                        [](const std::u16string& r) { return r.find(u'@') != std::u16string::npos; });
}

// Open-addressing map from 64-bit keys to 32-bit values: one multiply and
// mostly a single cache line per lookup.
class FlatTable {
public:
    FlatTable() { Resize(16); }

    std::uint32_t Find(std::uint64_t key) const {
        key = Storable(key);
        for (std::size_t i = Slot(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == kEmptyKey) return kNone;
        }
    }

    // The value for key, inserted as kNone when missing.
    std::uint32_t& operator[](std::uint64_t key) {
        key = Storable(key);
        std::size_t i = Slot(key);
        for (; slots_[i].key != kEmptyKey; i = (i + 1) & mask_)
            if (slots_[i].key == key) return slots_[i].value;
        if ((used_ + 1) * 2 > slots_.size()) {
            Grow();
            for (i = Slot(key); slots_[i].key != kEmptyKey; i = (i + 1) & mask_) {
            }
        }
        ++used_;
        slots_[i] = {key, kNone};
        return slots_[i].value;
    }

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t value;
    };
    static constexpr std::uint64_t kEmptyKey = std::numeric_limits<std::uint64_t>::max();
    static std::uint64_t Storable(std::uint64_t key) { return key == kEmptyKey ? key - 1 : key; }
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Resize(std::size_t capacity) {
        slots_.assign(capacity, Entry{kEmptyKey, kNone});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    }
    void Grow() {
        std::vector<Entry> old;
        old.swap(slots_);
        Resize(old.size() * 2);
        for (const Entry& e : old) {
            if (e.key == kEmptyKey) continue;
            std::size_t i = Slot(e.key);
            while (slots_[i].key != kEmptyKey) i = (i + 1) & mask_;
            slots_[i] = e;
        }
    }

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t used_ = 0;
};

// The run's patterns by their parts before and after '@', looked up by
// polynomial hashes that grow one unit at a time as the text around an anchor
// is read: backwards for the left part, forwards for the right part. Equal
// hashes of different texts only add candidates, which are verified before use.
class PatternIndex {
public:
    static constexpr std::uint64_t kBase = 0x100000001B3ull;


    void Insert(std::u16string_view left, std::u16string_view right, std::uint32_t patternId) {
        const auto [it, inserted] = leftIds_.try_emplace(left, static_cast<std::uint32_t>(lefts_.size()));
        const std::uint32_t leftId = it->second;
        if (inserted) {
            std::uint64_t h = 0, power = 1;
            for (auto c = left.rbegin(); c != left.rend(); ++c) Step(h, power, *c);
            std::uint32_t& head = leftTable_[LeftKey(h, left.size())];
            lefts_.push_back({left.size(), head, {}});
            head = leftId;
            if (leftLengths_.size() <= left.size()) {
                leftLengths_.resize(left.size() + 1, 0);
                seenAtDistance_.resize(left.size() + 1);
            }
            leftLengths_[left.size()] = 1;
            for (std::size_t d = 1; d <= left.size(); ++d) seenAtDistance_[d].Add(left[left.size() - d]);
        }
        auto& lengths = lefts_[leftId].rightLengths;
        const auto pos = std::lower_bound(lengths.begin(), lengths.end(), right.size());
        if (pos == lengths.end() || *pos != right.size()) lengths.insert(pos, right.size());
        std::uint64_t h = 0, power = 1;
        for (char16_t c : right) Step(h, power, c);
        std::uint32_t& head = rightTable_[RightKey(leftId, h, right.size())];
        rights_.push_back({patternId, head});
        head = static_cast<std::uint32_t>(rights_.size() - 1);
    }

    // Calls found(patternId) for every pattern whose parts may stand around the
    // anchor: next() of back and ahead give the units before and after it.
    template <class Cursor, class Found>
    void ForEachCandidate(Cursor back, const Cursor& ahead, Found&& found) const {
        std::uint64_t h = 0, power = 1;
        std::size_t length = 0;
        for (;;) {
            if (length < leftLengths_.size() && leftLengths_[length]) {
                for (std::uint32_t id = leftTable_.Find(LeftKey(h, length)); id != kNone; id = lefts_[id].nextSameKey)
                    if (lefts_[id].length == length) FindRights(id, ahead, found);
            }
            char16_t c;
            if (length + 1 >= leftLengths_.size() || !back.Next(c)) return;
            // No left part has this unit at this distance from '@': none that
            // long can match, so the walk ends here.
            if (!seenAtDistance_[length + 1].MayHold(c)) return;
            Step(h, power, c);
            ++length;
        }
    }

private:
    struct Left {
        std::size_t length;
        std::uint32_t nextSameKey;
        std::vector<std::size_t> rightLengths;  // ascending, distinct
    };
    struct Right {
        std::uint32_t pattern;
        std::uint32_t nextSameKey;
    };

    static void Step(std::uint64_t& h, std::uint64_t& power, char16_t c) {
        h += (static_cast<std::uint64_t>(c) + 1) * power;
        power *= kBase;
    }
    static std::uint64_t LeftKey(std::uint64_t h, std::size_t length) { return h ^ (length * 0xC2B2AE3D27D4EB4Full); }
    static std::uint64_t RightKey(std::uint32_t leftId, std::uint64_t h, std::size_t length) {
        return (h ^ (length * 0xC2B2AE3D27D4EB4Full)) + (std::uint64_t{leftId} + 1) * 0x165667B19E3779F9ull;
    }

    template <class Cursor, class Found>
    void FindRights(std::uint32_t leftId, Cursor ahead, Found& found) const {
        const auto& lengths = lefts_[leftId].rightLengths;
        std::uint64_t h = 0, power = 1;
        std::size_t length = 0;
        for (std::size_t next : lengths) {
            char16_t c;
            while (length < next) {
                if (!ahead.Next(c)) return;
                Step(h, power, c);
                ++length;
            }
            for (std::uint32_t r = rightTable_.Find(RightKey(leftId, h, length)); r != kNone; r = rights_[r].nextSameKey)
                found(rights_[r].pattern);
        }
    }

    std::unordered_map<std::u16string_view, std::uint32_t> leftIds_;
    std::vector<Left> lefts_;
    std::vector<Right> rights_;
    // Which units stand at each distance before '@' in some left part (ASCII
    // exactly, anything else as one class).
    struct UnitSet {
        std::uint64_t bits[2] = {0, 0};
        bool other = false;
        void Add(char16_t c) {
            if (c < 128)
                bits[c >> 6] |= std::uint64_t{1} << (c & 63);
            else
                other = true;
        }
        bool MayHold(char16_t c) const { return c < 128 ? ((bits[c >> 6] >> (c & 63)) & 1) != 0 : other; }
    };

    std::vector<std::uint8_t> leftLengths_;  // 1 where some left part has this length
    std::vector<UnitSet> seenAtDistance_;    // index: distance before '@' (1 = the unit just before it)
    FlatTable leftTable_, rightTable_;
};

class AnchoredRun {
public:
    // Applies rules[sequence[step]] for the steps first to last - 1 to text.
    // The class of an at sign comes from unitClasses (one per unit of text) or
    // from atSignClasses (one per '@' of text, in order); with neither it is 0.
    AnchoredRun(std::u16string_view text, std::span<const std::uint8_t> unitClasses,
                std::span<const std::uint8_t> atSignClasses, const std::vector<ReplacementRule>& rules,
                std::span<const std::uint32_t> sequence, std::size_t first, std::size_t last)
        : text_(text),
          unitClasses_(unitClasses),
          atSignClasses_(atSignClasses),
          rules_(rules),
          sequence_(sequence),
          first_(first),
          last_(last) {}

    // False when the text holds no at sign: then no step can change it.
    bool Apply() {
        if (text_.find(u'@') == std::u16string_view::npos) return false;
        IndexPatterns();
        CutAtAnchors();
        for (std::uint32_t a = 0; a < anchors_.size(); ++a) PushCandidates(a, first_);
        ProcessSteps();
        return true;
    }

    // The resulting text, with one class per unit when tracked: units of the
    // starting text keep theirs (unitClasses is needed then), written units
    // take the class of the occurrence they replaced.
    ClassifiedText Materialise(bool tracked) const {
        ClassifiedText out;
        out.tracked = tracked;
        std::size_t size = 0;
        ForEachPiece([&](const Piece& piece) { size += piece.size; });
        out.text.reserve(size);
        if (tracked) out.classes.reserve(size);
        ForEachPiece([&](const Piece& piece) {
            out.text.append(piece.data, piece.size);
            if (!tracked) return;
            if (Written(piece)) {
                out.classes.insert(out.classes.end(), piece.size, anchors_[piece.anchor & ~kWrittenBit].cls);
            } else {
                const auto begin = unitClasses_.begin() + (piece.data - text_.data());
                out.classes.insert(out.classes.end(), begin, begin + static_cast<std::ptrdiff_t>(piece.size));
            }
        });
        return out;
    }

    // The resulting text in consecutive pieces, neighbouring stretches of the
    // starting text joined again; false as soon as put is.
    bool Stream(const PieceSink& put) const {
        const char16_t* pending = nullptr;
        std::size_t pendingSize = 0;
        bool pendingWritten = false;
        bool ok = true;
        ForEachPiece([&](const Piece& piece) {
            if (!ok || piece.size == 0) return;
            if (pending != nullptr && !pendingWritten && !Written(piece) && piece.data == pending + pendingSize) {
                pendingSize += piece.size;
                return;
            }
            if (pending != nullptr) ok = PutInPieces({pending, pendingSize}, put);
            pending = piece.data;
            pendingSize = piece.size;
            pendingWritten = Written(piece);
        });
        return ok && (pending == nullptr || PutInPieces({pending, pendingSize}, put));
    }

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
        // kNone: starting text; kBoundary: either end of the list; an anchor's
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
        bool operator>(const Candidate& o) const { return step != o.step ? step > o.step : anchor > o.anchor; }
    };
    static constexpr std::uint32_t kBoundary = kNone - 1;
    static constexpr std::uint32_t kWrittenBit = std::uint32_t{1} << 31;
    // Anchor ids stay below kWrittenBit and piece indices (about two per
    // anchor) below kBoundary; piece sizes stay below kMaxPieceSize (a longer
    // stretch of text is cut into several pieces).
    static constexpr std::size_t kMaxAnchors = std::size_t{1} << 30;
    static constexpr std::size_t kMaxPieceSize = std::numeric_limits<std::uint32_t>::max();

    // Text or a replacement: what a pattern may match, as opposed to a live
    // anchor's '@' or the ends of the text.
    static bool Readable(const Piece& p) { return p.anchor >= kWrittenBit && p.anchor != kBoundary; }
    static bool Written(const Piece& p) { return Readable(p) && p.anchor != kNone; }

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
        for (std::uint32_t p = pieces_.front().next; pieces_[p].anchor != kBoundary; p = pieces_[p].next)
            visit(pieces_[p]);
    }

    void IndexPatterns() {
        std::unordered_map<std::u16string_view, std::uint32_t> ids;
        patternOfRule_.assign(rules_.size(), kNone);
        patterns_.reserve(std::min(rules_.size(), last_ - first_));
        for (std::size_t step = first_; step < last_; ++step) {
            std::uint32_t& id = patternOfRule_[sequence_[step]];
            if (id == kNone) {
                const std::u16string_view pattern = rules_[sequence_[step]].pattern;
                const auto [it, inserted] = ids.try_emplace(pattern, static_cast<std::uint32_t>(patterns_.size()));
                if (inserted) {
                    const std::size_t at = pattern.find(u'@');
                    patterns_.push_back({pattern.substr(0, at), pattern.substr(at + 1), 0, 0});
                    index_.Insert(patterns_.back().left, patterns_.back().right, it->second);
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
            stepsOfPatterns_[patterns_[patternOfRule_[sequence_[step]]].endStep++] = static_cast<std::uint32_t>(step);
    }

    void CutAtAnchors() {
        const std::size_t atSigns = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), u'@'));
        assert(atSignClasses_.empty() || atSignClasses_.size() == atSigns);
        // Such a text would take gigabytes of at signs alone.
        if (atSigns > kMaxAnchors) throw std::length_error("too many at signs in one text");
        anchors_.reserve(atSigns);
        pieces_.reserve(2 * atSigns + 3 + text_.size() / kMaxPieceSize);
        pieces_.push_back({nullptr, 0, kNone, 1, kBoundary});
        auto append = [&](std::size_t begin, std::size_t size, std::uint32_t anchor) {
            const auto index = static_cast<std::uint32_t>(pieces_.size());
            pieces_.push_back({text_.data() + begin, static_cast<std::uint32_t>(size), index - 1, index + 1, anchor});
            return index;
        };
        auto appendText = [&](std::size_t begin, std::size_t end) {
            for (; begin < end; begin += kMaxPieceSize) append(begin, std::min(end - begin, kMaxPieceSize), kNone);
        };
        std::size_t pos = 0;
        for (std::size_t at = text_.find(u'@'); at != std::u16string_view::npos; at = text_.find(u'@', at + 1)) {
            appendText(pos, at);
            const auto id = static_cast<std::uint32_t>(anchors_.size());
            const std::uint32_t piece = append(at, 1, id);
            const std::uint8_t cls = !atSignClasses_.empty() && id < atSignClasses_.size() ? atSignClasses_[id]
                                     : !unitClasses_.empty()                             ? unitClasses_[at]
                                                                                          : std::uint8_t{0};
            anchors_.push_back({piece, id == 0 ? kNone : id - 1, id + 1, cls, true});
            pos = at + 1;
        }
        appendText(pos, text_.size());
        anchors_.back().nextLive = kNone;
        const auto tail = static_cast<std::uint32_t>(pieces_.size());
        pieces_.push_back({nullptr, 0, tail - 1, kNone, kBoundary});
    }

    // Every pattern of the run that may match at the anchor now (a few more
    // when hashes collide; candidates are verified before they are used).
    template <class Found>
    void ForEachMatchingPattern(std::uint32_t anchor, Found&& found) const {
        const std::uint32_t piece = anchors_[anchor].piece;
        index_.ForEachCandidate(Cursor(pieces_, piece, false), Cursor(pieces_, piece, true), found);
    }

    bool Matches(std::uint32_t anchor, const Pattern& p) const {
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

    // True when the gap after the anchor holds at least count units.
    bool GapAfterHolds(std::uint32_t anchor, std::size_t count) const {
        Cursor ahead(pieces_, anchors_[anchor].piece, true);
        char16_t c;
        for (std::size_t i = 0; i < count; ++i)
            if (!ahead.Next(c)) return false;
        return true;
    }

    void PushCandidates(std::uint32_t anchor, std::size_t firstStep) {
        ForEachMatchingPattern(anchor, [&](std::uint32_t id) {
            const auto begin = stepsOfPatterns_.begin() + patterns_[id].firstStep;
            const auto end = stepsOfPatterns_.begin() + patterns_[id].endStep;
            const auto it = std::lower_bound(begin, end, static_cast<std::uint32_t>(firstStep));
            if (it != end) heap_.push({*it, anchor});
        });
    }

    void Unlink(std::uint32_t piece) {
        Piece& p = pieces_[piece];
        pieces_[p.prev].next = p.next;
        pieces_[p.next].prev = p.prev;
    }

    void TrimBefore(std::uint32_t piece, std::size_t count) {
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

    void TrimAfter(std::uint32_t piece, std::size_t count) {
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

    // True when at least count units of unchanged text stand between the piece
    // and the neighbouring anchor on the given side.
    bool UnitsBetweenReach(std::uint32_t piece, bool forward, std::size_t count) const {
        std::size_t units = 0;
        for (std::uint32_t p = forward ? pieces_[piece].next : pieces_[piece].prev; units < count;
             p = forward ? pieces_[p].next : pieces_[p].prev) {
            if (!Readable(pieces_[p])) return false;
            units += pieces_[p].size;
        }
        return true;
    }

    void Replace(std::uint32_t anchor, const Pattern& p, const ReplacementRule& rule) {
        Anchor& a = anchors_[anchor];
        TrimBefore(a.piece, p.left.size());
        TrimAfter(a.piece, p.right.size());
        const std::u16string& replacement = rule.ReplacementFor(a.cls);
        Piece& piece = pieces_[a.piece];
        piece = {replacement.data(), static_cast<std::uint32_t>(replacement.size()), piece.prev, piece.next,
                 kWrittenBit | anchor};
        if (replacement.empty()) Unlink(a.piece);
        a.alive = false;
        if (a.prevLive != kNone) anchors_[a.prevLive].nextLive = a.nextLive;
        if (a.nextLive != kNone) anchors_[a.nextLive].prevLive = a.prevLive;
        // A neighbour sees the change only when it lies within the reach of
        // the longest pattern part on that side.
        if (a.prevLive != kNone && !UnitsBetweenReach(a.piece, false, maxRight_)) touched_.push_back(a.prevLive);
        if (a.nextLive != kNone && !UnitsBetweenReach(a.piece, true, maxLeft_)) touched_.push_back(a.nextLive);
    }

    void ProcessSteps() {
        std::vector<std::uint32_t> batch, chosen;
        while (!heap_.empty()) {
            const std::uint32_t step = heap_.top().step;
            batch.clear();
            while (!heap_.empty() && heap_.top().step == step) {
                if (batch.empty() || batch.back() != heap_.top().anchor) batch.push_back(heap_.top().anchor);
                heap_.pop();
            }
            const Pattern& pattern = patterns_[patternOfRule_[sequence_[step]]];
            // The choice a left-to-right pass makes, on the text before this step.
            chosen.clear();
            for (std::uint32_t anchor : batch) {
                if (!anchors_[anchor].alive || !Matches(anchor, pattern)) continue;
                if (!chosen.empty() && anchors_[anchor].prevLive == chosen.back() &&
                    !GapAfterHolds(chosen.back(), pattern.right.size() + pattern.left.size()))
                    continue;  // shares units with the occurrence just chosen
                chosen.push_back(anchor);
            }
            touched_.clear();
            for (std::uint32_t anchor : chosen) Replace(anchor, pattern, rules_[sequence_[step]]);
            std::sort(touched_.begin(), touched_.end());
            touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
            for (std::uint32_t anchor : touched_)
                if (anchor != kNone && anchors_[anchor].alive) PushCandidates(anchor, std::size_t{step} + 1);
        }
    }

    std::u16string_view text_;
    std::span<const std::uint8_t> unitClasses_, atSignClasses_;
    const std::vector<ReplacementRule>& rules_;
    std::span<const std::uint32_t> sequence_;
    const std::size_t first_, last_;
    std::size_t maxLeft_ = 0, maxRight_ = 0;  // longest parts before and after '@'
    std::vector<Pattern> patterns_;
    std::vector<std::uint32_t> stepsOfPatterns_;
    std::vector<std::uint32_t> patternOfRule_;  // per rule of the run; kNone for the others
    PatternIndex index_;
    std::vector<Piece> pieces_;
    std::vector<Anchor> anchors_;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> heap_;
    std::vector<std::uint32_t> touched_;
};

ClassifiedText Start(std::u16string_view text, std::span<const std::uint8_t> classes) {
    assert(classes.empty() || classes.size() == text.size());
    ClassifiedText t;
    t.text.assign(text);
    t.tracked = !classes.empty() && classes.size() == text.size();
    if (t.tracked) t.classes.assign(classes.begin(), classes.end());
    return t;
}

// Works out once per rule whether it is anchored.
class AnchoredRules {
public:
    explicit AnchoredRules(const std::vector<ReplacementRule>& rules) : rules_(rules), known_(rules.size(), -1) {}
    bool operator()(std::uint32_t rule) {
        if (known_[rule] < 0) known_[rule] = IsAnchored(rules_[rule]) ? 1 : 0;
        return known_[rule] == 1;
    }

private:
    const std::vector<ReplacementRule>& rules_;
    std::vector<std::int8_t> known_;
};

}  // namespace

std::u16string ReplaceAllInOrder(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint8_t> contextClasses) {
    std::vector<std::uint32_t> sequence(rules.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) sequence[i] = static_cast<std::uint32_t>(i);
    return ReplaceAllInOrder(text, rules, sequence, contextClasses);
}

std::u16string ReplaceAllInOrder(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint32_t> sequence,
                                 std::span<const std::uint8_t> contextClasses) {
    ClassifiedText t = Start(text, contextClasses);
    AnchoredRules isAnchored(rules);
    std::size_t step = 0;
    while (step < sequence.size()) {
        if (!isAnchored(sequence[step])) {
            ApplyPass(t, rules[sequence[step++]]);
            continue;
        }
        std::size_t end = step + 1;
        while (end < sequence.size() && isAnchored(sequence[end])) ++end;
        const std::span<const std::uint8_t> classes =
            t.tracked ? std::span<const std::uint8_t>(t.classes) : std::span<const std::uint8_t>();
        AnchoredRun run(t.text, classes, {}, rules, sequence, step, end);
        // The classes matter only to the rules after this run.
        if (run.Apply()) t = run.Materialise(t.tracked && end < sequence.size());
        step = end;
    }
    return std::move(t.text);
}

bool PutInPieces(std::u16string_view text, const PieceSink& put) {
    constexpr std::size_t kPiece = std::size_t{1} << 15;
    while (!text.empty()) {
        const std::size_t size = std::min(text.size(), kPiece);
        if (!put(text.substr(0, size))) return false;
        text.remove_prefix(size);
    }
    return true;
}

bool AllStepsAnchored(const std::vector<ReplacementRule>& rules, std::span<const std::uint32_t> sequence) {
    AnchoredRules isAnchored(rules);
    return std::all_of(sequence.begin(), sequence.end(), [&](std::uint32_t rule) { return isAnchored(rule); });
}

bool ReplaceAnchoredInPieces(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                             std::span<const std::uint32_t> sequence, std::span<const std::uint8_t> atSignClasses,
                             const PieceSink& put) {
    assert(AllStepsAnchored(rules, sequence));
    AnchoredRun run(text, {}, atSignClasses, rules, sequence, 0, sequence.size());
    if (sequence.empty() || !run.Apply()) return PutInPieces(text, put);
    return run.Stream(put);
}

std::u16string ReplaceSequentially(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                                   std::span<const std::uint8_t> contextClasses) {
    ClassifiedText t = Start(text, contextClasses);
    for (const ReplacementRule& rule : rules) ApplyPass(t, rule);
    return std::move(t.text);
}

}  // namespace glyphveil
