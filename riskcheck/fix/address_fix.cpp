// SPDX-License-Identifier: MIT
#include "riskcheck/fix/address_fix.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tessaron_core.h"
#include "riskcheck/replace/flat_table.h"
#include "riskcheck/replace/replace_text.h"

namespace glyphveil {
namespace {

constexpr std::u16string_view kLinkPrefix = u"href=\"mailto:";
constexpr std::u16string_view kAttributePrefix = u"=\"";

bool IsAddressChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u'_';
}

// Every unit a link, attribute or plain pattern of an address can hold.
bool IsPatternChar(char16_t c) {
    return IsAddressChar(c) || c == u'@' || c == u'=' || c == u'"' || c == u':';
}

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Hashes of the part before '@' read backwards and of the part after it read
// forwards, grown one unit at a time as the page is read around an at sign.
constexpr std::uint64_t kBase = 0x100000001B3ull;
void Step(std::uint64_t& h, std::uint64_t& power, char16_t c) {
    h += (static_cast<std::uint64_t>(c) + 1) * power;
    power *= kBase;
}
std::uint64_t LeftKey(std::uint64_t left, std::size_t leftSize) {
    return Mix(left ^ (leftSize * 0xC2B2AE3D27D4EB4Full));
}
std::uint64_t KeyOf(std::uint64_t leftKey, std::uint64_t right, std::size_t rightSize) {
    return leftKey ^ (right + rightSize * 0x165667B19E3779F9ull);
}

// The pass that replaces an occurrence, in the order of an item's passes.
enum Pass : std::uint8_t { kLink = 0, kAttribute = 1, kPlain = 2 };

std::u16string_view PrefixOf(Pass pass) {
    return pass == kLink        ? kLinkPrefix
           : pass == kAttribute ? kAttributePrefix
                                : std::u16string_view();
}

// Whether the address at [begin, end) of text stands in the link or
// attribute pattern: its prefix before it and a quote after it.
bool Quoted(std::u16string_view text, std::size_t begin, std::size_t end, Pass pass) {
    const std::u16string_view prefix = PrefixOf(pass);
    return end < text.size() && text[end] == u'"' && begin >= prefix.size() &&
           text.substr(begin - prefix.size(), prefix.size()) == prefix;
}

// The distinct addresses in list order, looked up by their two parts.
class AddressIndex {
public:
    explicit AddressIndex(std::span<const std::u16string_view> items) {
        for (std::u16string_view item : items) {
            const std::size_t at = item.find(u'@');
            const std::uint64_t key = Key(item, at);
            std::uint32_t& head = table_[key];
            bool known = false;
            for (std::uint32_t id = head; id != FlatTable::kMissing && !known; id = next_[id])
                known = addresses_[id] == item;
            if (known) continue;
            const auto id = static_cast<std::uint32_t>(addresses_.size());
            addresses_.push_back(item);
            next_.push_back(head);
            head = id;
            if (rightSizes_.size() <= at) rightSizes_.resize(at + 1);
            auto& sizes = rightSizes_[at];
            const std::size_t right = item.size() - at - 1;
            const auto pos = std::lower_bound(sizes.begin(), sizes.end(), right);
            if (pos == sizes.end() || *pos != right) sizes.insert(pos, right);
            maxRight_ = std::max(maxRight_, right);
        }
        std::size_t bits = 64;
        while (bits < 8 * addresses_.size()) bits *= 2;
        leftFilter_.assign(bits / 64, 0);
        for (std::u16string_view address : addresses_) {
            const std::size_t at = address.find(u'@');
            std::uint64_t h = 0, power = 1;
            for (std::size_t k = at; k > 0; --k) Step(h, power, address[k - 1]);
            Set(leftFilter_, LeftKey(h, at));
        }
    }

    std::u16string_view Address(std::uint32_t id) const { return addresses_[id]; }
    std::size_t Size() const { return addresses_.size(); }

    // Calls found(step, begin, end) for every pass (step 3 * id + Pass) of an
    // address whose pattern stands around the at sign at position at of text
    // as it was read, with the stretch it would replace.
    template <class Found>
    void ForEachMatch(std::u16string_view text, std::size_t at, Found&& found) const {
        // The parts of the addresses are address characters, so only the run of
        // them on each side can hold one.
        std::size_t rightRun = 0;
        while (rightRun < maxRight_ && at + 1 + rightRun < text.size() &&
               IsAddressChar(text[at + 1 + rightRun]))
            ++rightRun;
        rightHashes_.resize(rightRun + 1);
        std::uint64_t h = 0, power = 1;
        rightHashes_[0] = 0;
        for (std::size_t r = 0; r < rightRun; ++r) {
            Step(h, power, text[at + 1 + r]);
            rightHashes_[r + 1] = h;
        }
        h = 0;
        power = 1;
        for (std::size_t left = 0; left < rightSizes_.size(); ++left) {
            if (left > 0) {
                if (left > at || !IsAddressChar(text[at - left])) break;
                Step(h, power, text[at - left]);
            }
            if (rightSizes_[left].empty()) continue;
            const std::uint64_t leftKey = LeftKey(h, left);
            if (!Holds(leftFilter_, leftKey)) continue;
            for (std::size_t right : rightSizes_[left]) {
                if (right > rightRun) break;
                for (std::uint32_t id = table_.Find(KeyOf(leftKey, rightHashes_[right], right));
                     id != FlatTable::kMissing; id = next_[id]) {
                    const std::u16string_view address = addresses_[id];
                    if (address.size() != left + 1 + right ||
                        text.substr(at - left, address.size()) != address)
                        continue;
                    const std::uint64_t first = 3 * std::uint64_t{id};
                    for (Pass pass : {kLink, kAttribute})
                        if (Quoted(text, at - left, at + 1 + right, pass))
                            found(first + pass, at - left - PrefixOf(pass).size(), at + 2 + right);
                    found(first + kPlain, at - left, at + 1 + right);
                }
            }
        }
    }

    // The earliest pass that matches around the at sign; false when none does.
    bool EarliestMatch(std::u16string_view text, std::size_t at, std::uint64_t& step,
                       std::size_t& begin, std::size_t& end) const {
        bool any = false;
        ForEachMatch(text, at, [&](std::uint64_t s, std::size_t b, std::size_t e) {
            if (any && s >= step) return;
            any = true;
            step = s;
            begin = b;
            end = e;
        });
        return any;
    }

    // Whether the pass stands around the at sign at position at, and where.
    bool Matches(std::u16string_view text, std::size_t at, std::uint64_t step, std::size_t& begin,
                 std::size_t& end) const {
        const std::u16string_view address = addresses_[step / 3];
        const auto pass = static_cast<Pass>(step % 3);
        const std::size_t left = address.find(u'@');
        if (left > at || text.substr(at - left, address.size()) != address) return false;
        const std::size_t b = at - left, e = b + address.size();
        if (pass == kPlain) {
            begin = b;
            end = e;
            return true;
        }
        if (!Quoted(text, b, e, pass)) return false;
        begin = b - PrefixOf(pass).size();
        end = e + 1;
        return true;
    }

    // The stretch a pass replaces around its at sign: units before and after it.
    std::pair<std::size_t, std::size_t> Reach(std::uint64_t step) const {
        const std::u16string_view address = addresses_[step / 3];
        const auto pass = static_cast<Pass>(step % 3);
        const std::size_t left = address.find(u'@');
        return {left + PrefixOf(pass).size(), address.size() - left - 1 + (pass == kPlain ? 0 : 1)};
    }

private:
    static void Set(std::vector<std::uint64_t>& filter, std::uint64_t key) {
        const std::uint64_t bit = key & (filter.size() * 64 - 1);
        filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    static bool Holds(const std::vector<std::uint64_t>& filter, std::uint64_t key) {
        const std::uint64_t bit = key & (filter.size() * 64 - 1);
        return ((filter[bit / 64] >> (bit % 64)) & 1) != 0;
    }

    static std::uint64_t Key(std::u16string_view item, std::size_t at) {
        std::uint64_t left = 0, right = 0, power = 1;
        for (std::size_t k = at; k > 0; --k) Step(left, power, item[k - 1]);
        power = 1;
        for (std::size_t k = at + 1; k < item.size(); ++k) Step(right, power, item[k]);
        return KeyOf(LeftKey(left, at), right, item.size() - at - 1);
    }

    std::vector<std::u16string_view> addresses_;
    std::vector<std::uint32_t> next_;  // the next address of the same key
    FlatTable table_;
    std::vector<std::vector<std::size_t>>
        rightSizes_;  // by size of the part before '@': ascending sizes after it
    std::size_t maxRight_ = 0;
    // A bit per left part (by its key) among eight per address: most sizes
    // tried at an at sign are ruled out without a look into the table.
    std::vector<std::uint64_t> leftFilter_;
    mutable std::vector<std::uint64_t> rightHashes_;
};

// Makes the replacement of an occurrence when it is written. The conversions
// of one address draw from a source seeded by the address's place in the
// list, so they come out the same every time they are made.
class FormMaker {
public:
    explicit FormMaker(const AddressFixSettings& settings)
        : plainType_(settings.plainEncodeType),
          lineEnd_(settings.lineEnd),
          reveal_(settings.reveal),
          draws_(std::make_shared<RandomSource>(0)),
          core_(draws_) {
        RandomSource* random = settings.random.get();
        RandomSource clockSeeded;
        if (random == nullptr) random = &clockSeeded;
        base_ = (std::uint64_t{random->Draw(0xFFFFFFFFu)} << 32) | random->Draw(0xFFFFFFFFu);
        core_.SetNotConvertHTMLTag(true);
        core_.SetConvertINQuotes(true);
        core_.SetConvertTwoByte(true);
        core_.SetInsertBRTag(true);
        core_.SetUseHexCode(settings.useHexCode);
        core_.SetPercentCodes(settings.percentCodes);
        core_.SetNumericReferencesOnly(settings.numericReferencesOnly);
    }

    // What the pass writes for the address in the context.
    std::u16string_view Form(std::uint32_t id, std::u16string_view address, Pass pass,
                             std::uint8_t context) {
        // The forms of the addresses met last are kept, each in a slot of its
        // own key; an address met again after its forms were dropped gets the
        // same ones made again.
        const std::uint64_t key = (std::uint64_t{id} << 8) | (std::uint64_t{pass} << 4) | context;
        Slot& slot = recent_[Mix(key) & (kSlots - 1)];
        if (slot.key != key) {
            slot.form = Make(id, address, pass, context);
            slot.key = key;
        }
        return slot.form;
    }

private:
    enum Conversion : std::uint64_t { kLinkValue = 0, kReferences = 1, kPlainText = 2 };

    std::u16string Convert(std::uint32_t id, std::u16string_view address, Conversion conversion) {
        *draws_ = RandomSource(Mix(base_ ^ Mix((std::uint64_t{id} << 2) | conversion)));
        if (conversion == kLinkValue) {
            core_.SetEncodeType(2);
            std::u16string tag = u"<a href=\"mailto:";
            tag += address;
            tag += u"\">";
            // Without "<a " and ">", what remains is the converted attribute.
            const std::u16string link = core_.ConvertStrings(tag);
            return link.size() >= 4 ? link.substr(3, link.size() - 4) : std::u16string();
        }
        if (conversion == kPlainText && reveal_ != nullptr)
            return RevealLinkForAddress(address, reveal_->Texts(), reveal_->Key());
        core_.SetEncodeType(conversion == kReferences ? 2 : plainType_);
        std::u16string form = core_.ConvertStrings(address);
        UseLineEnd(form, lineEnd_);
        return form;
    }

    std::u16string Make(std::uint32_t id, std::u16string_view address, Pass pass,
                        std::uint8_t context) {
        if (pass == kLink && context == kInTag) return Convert(id, address, kLinkValue);
        std::u16string body;
        switch (context) {
            case kScriptCode:
                body = WithEscapedAtSign(address, kScriptAtSign);
                break;
            case kStyleSheet:
                body = WithEscapedAtSign(address, kStyleAtSign);
                break;
            case kReferencesOnly:
            case kInTag:
                body = Convert(id, address, kReferences);
                break;
            default:
                body = Convert(id, address, kPlainText);
                break;
        }
        if (pass == kPlain) return body;
        std::u16string out(pass == kLink ? kLinkPrefix : kAttributePrefix);
        out += body;
        out += u'"';
        return out;
    }

    const int plainType_;
    const std::u16string lineEnd_;
    const RevealPage* reveal_;
    std::shared_ptr<RandomSource> draws_;
    TessaronCore core_;
    std::uint64_t base_ = 0;
    struct Slot {
        std::uint64_t key = ~std::uint64_t{0};
        std::u16string form;
    };
    static constexpr std::size_t kSlots = 1024;
    std::vector<Slot> recent_ = std::vector<Slot>(kSlots);
};

}  // namespace

bool IsSingleAddress(std::u16string_view item) {
    std::size_t atSigns = 0;
    for (char16_t c : item) {
        if (c == u'@')
            ++atSigns;
        else if (!IsAddressChar(c))
            return false;
    }
    return atSigns == 1;
}

namespace {

constexpr std::uint32_t kNoStep = 0xFFFFFFFFu;

// True when some unit between positions from and to of text is one that no
// pattern can hold: no occurrence at one of them reaches the other's.
bool BarrierBetween(std::u16string_view text, std::size_t from, std::size_t to) {
    for (std::size_t i = from + 1; i < to; ++i)
        if (!IsPatternChar(text[i])) return true;
    return false;
}

// At signs with no barrier between them: an occurrence at one may take units
// another's occurrence needs, so which pass gets each one is settled the way
// the passes one after the other settle it. Each pass is a step; the steps
// are taken in order, each left to right, and an occurrence is taken when its
// at sign is still free and it shares no unit with an occurrence taken before
// (only the neighbouring at signs' occurrences can reach its units).
class AtSignRun {
public:
    AtSignRun(std::u16string_view text, const AddressIndex& index,
              std::span<const std::uint8_t> classes)
        : text_(text), index_(index), classes_(classes) {}

    // The step taken at each at sign of the run from first (the atSign-th of
    // the text) to last, count of them; kNoStep where none is.
    const std::vector<std::uint32_t>& Choose(std::size_t first, std::size_t count,
                                             std::size_t atSign) {
        first_ = first;
        atSign_ = atSign;
        chosen_.assign(count, kNoStep);
        std::vector<std::uint32_t> steps;
        ForEachAtSign([&](std::size_t k, std::size_t at, std::size_t) {
            if (LeftAlone(k)) return;
            index_.ForEachMatch(text_, at, [&](std::uint64_t step, std::size_t, std::size_t) {
                if (steps.empty() || steps.back() != step)
                    steps.push_back(static_cast<std::uint32_t>(step));
            });
            // A run of a million at signs names few addresses: keep the list short.
            if (steps.size() > 4096) SortUnique(steps);
        });
        SortUnique(steps);
        if (steps.size() <= 16) {
            // Few steps: one sweep over the run each.
            for (std::uint32_t step : steps) {
                std::size_t previous = 0;
                ForEachAtSign([&](std::size_t k, std::size_t at, std::size_t next) {
                    Try(k, previous, at, next, step);
                    previous = at;
                });
            }
            return chosen_;
        }
        // Many: every candidate once, in the order of the steps.
        std::vector<std::size_t> positions;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;
        ForEachAtSign([&](std::size_t k, std::size_t at, std::size_t) {
            positions.push_back(at);
            if (LeftAlone(k)) return;
            index_.ForEachMatch(text_, at, [&](std::uint64_t step, std::size_t, std::size_t) {
                candidates.emplace_back(static_cast<std::uint32_t>(step),
                                        static_cast<std::uint32_t>(k));
            });
        });
        positions.push_back(std::u16string_view::npos);
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [step, k] : candidates) {
            std::size_t begin = 0, end = 0;
            if (chosen_[k] != kNoStep) continue;
            index_.Matches(text_, positions[k], step, begin, end);
            if (!Blocked(k, k == 0 ? 0 : positions[k - 1], positions[k + 1], begin, end))
                chosen_[k] = step;
        }
        return chosen_;
    }

    template <class Visit>
    void ForEachAtSign(Visit&& visit) const {
        std::size_t at = first_;
        for (std::size_t k = 0; k < chosen_.size(); ++k) {
            const std::size_t next =
                k + 1 < chosen_.size() ? text_.find(u'@', at + 1) : std::u16string_view::npos;
            visit(k, at, next);
            at = next;
        }
    }

private:
    bool LeftAlone(std::size_t k) const {
        return atSign_ + k < classes_.size() && classes_[atSign_ + k] == kLeftAlone;
    }

    static void SortUnique(std::vector<std::uint32_t>& steps) {
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    }

    void Try(std::size_t k, std::size_t previous, std::size_t at, std::size_t next,
             std::uint32_t step) {
        std::size_t begin = 0, end = 0;
        if (chosen_[k] != kNoStep || LeftAlone(k) || !index_.Matches(text_, at, step, begin, end))
            return;
        if (!Blocked(k, previous, next, begin, end)) chosen_[k] = step;
    }

    // Whether an occurrence at the k-th at sign over [begin, end) shares units
    // with one taken at a neighbour (at positions previous and next).
    bool Blocked(std::size_t k, std::size_t previous, std::size_t next, std::size_t begin,
                 std::size_t end) const {
        if (k > 0 && chosen_[k - 1] != kNoStep &&
            previous + 1 + index_.Reach(chosen_[k - 1]).second > begin)
            return true;
        return k + 1 < chosen_.size() && chosen_[k + 1] != kNoStep &&
               next - index_.Reach(chosen_[k + 1]).first < end;
    }

    std::u16string_view text_;
    const AddressIndex& index_;
    std::span<const std::uint8_t> classes_;
    std::size_t first_ = 0, atSign_ = 0;
    std::vector<std::uint32_t> chosen_;
};

}  // namespace

bool ReplaceAddressesInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                              std::span<const std::uint8_t> atSignClasses,
                              const AddressFormSource& forms,
                              const std::function<bool(std::u16string_view)>& put) {
    const AddressIndex index(items);
    if (index.Size() > kNoStep / 3) throw std::length_error("too many addresses in one text");
    AtSignRun run(text, index, atSignClasses);
    // Unchanged text goes out in stretches of bounded size, so a receiver
    // that encodes them never holds a long text a second time.
    constexpr std::size_t kPiece = std::size_t{1} << 15;
    std::size_t written = 0;
    auto putText = [&](std::size_t to) {
        for (; written < to; written = std::min(to, written + kPiece))
            if (!put(text.substr(written, std::min(kPiece, to - written)))) return false;
        return true;
    };
    auto contextOf = [&](std::size_t atSign) {
        return atSign < atSignClasses.size() ? atSignClasses[atSign] : std::uint8_t{kShownText};
    };
    auto putForm = [&](std::uint64_t step, std::size_t begin, std::size_t end,
                       std::uint8_t context) {
        const auto id = static_cast<std::uint32_t>(step / 3);
        if (!putText(begin) ||
            !put(forms(id, index.Address(id), static_cast<int>(step % 3), context)))
            return false;
        written = end;
        return true;
    };
    std::size_t atSign = 0;
    for (std::size_t at = text.find(u'@'); at != std::u16string_view::npos;) {
        // The at signs up to the next barrier settle among themselves.
        std::size_t last = at, count = 1;
        std::size_t next = text.find(u'@', at + 1);
        while (next != std::u16string_view::npos && !BarrierBetween(text, last, next)) {
            last = next;
            ++count;
            next = text.find(u'@', next + 1);
        }
        if (count == 1) {
            std::uint64_t step = 0;
            std::size_t begin = 0, end = 0;
            if (contextOf(atSign) != kLeftAlone &&
                index.EarliestMatch(text, at, step, begin, end) &&
                !putForm(step, begin, end, contextOf(atSign)))
                return false;
        } else {
            const std::vector<std::uint32_t>& chosen = run.Choose(at, count, atSign);
            bool ok = true;
            run.ForEachAtSign([&](std::size_t k, std::size_t a, std::size_t) {
                std::size_t begin = 0, end = 0;
                if (!ok || chosen[k] == kNoStep) return;
                index.Matches(text, a, chosen[k], begin, end);
                ok = putForm(chosen[k], begin, end, contextOf(atSign + k));
            });
            if (!ok) return false;
        }
        atSign += count;
        at = next;
    }
    return putText(text.size());
}

bool FixAddressesInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                          std::span<const std::uint8_t> atSignClasses,
                          const AddressFixSettings& settings,
                          const std::function<bool(std::u16string_view)>& put) {
    FormMaker maker(settings);
    return ReplaceAddressesInPieces(
        text, items, atSignClasses,
        [&](std::uint32_t id, std::u16string_view address, int pass, std::uint8_t context) {
            return maker.Form(id, address, static_cast<Pass>(pass), context);
        },
        put);
}

std::u16string WithEscapedAtSign(std::u16string_view item, std::u16string_view escape) {
    std::u16string out;
    for (char16_t c : item) {
        if (c == u'@')
            out += escape;
        else
            out += c;
    }
    return out;
}

}  // namespace glyphveil
