// SPDX-License-Identifier: MIT
#include "pageencode/placeholder_feed.h"

#include <algorithm>
#include <cassert>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "html/html_tag.h"

namespace glyphveil {
namespace {

// How far back from the end a cut point is looked for before trying later.
constexpr std::size_t kCutSearch = 1 << 12;
// Units that must be in the input beyond a cut to judge it: the engine looks
// behind a quote for "href=" and matches URL prefixes of up to eight units.
constexpr std::size_t kLookAhead = 8;

constexpr std::u16string_view kUrlPrefixes[] = {u"mailto:", u"http://", u"https://", u"ftp://"};

// Where the next placeholder stands in text from `from`, or npos. The engine's
// output is several units for every unit of the page and placeholders are
// sparse, so the search looks at eight units at once where it can.
std::size_t FindPlaceholder(std::u16string_view text, std::size_t from) {
    const char16_t* s = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi16(static_cast<short>(PlaceholderFeed::kPlaceholder));
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(units, mark));
        if (hits != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == PlaceholderFeed::kPlaceholder) return i;
    return std::u16string_view::npos;
}

}  // namespace

PlaceholderFeed::PlaceholderFeed(std::u16string_view page, TessaronCore& core, const Sink& sink,
                                 std::size_t chunkUnits)
    : page_(page),
      core_(core),
      sink_(sink),
      chunkUnits_(std::max(chunkUnits, 2 * kLookAhead)),
      nextCutAt_(chunkUnits_) {
    input_.reserve(chunkUnits_ + kLookAhead);
}

void PlaceholderFeed::Protect(std::size_t begin, std::size_t end) {
    if (begin >= end) return;
    if (lastProtected_) {
        // Stretches meet: the page holds them side by side, so one placeholder does.
        stretches_.back().end = end;
        return;
    }
    input_.push_back(kPlaceholder);
    stretches_.push_back({begin, end, {}});
    lastProtected_ = true;
    if (input_.size() >= nextCutAt_) TryCut();
}

void PlaceholderFeed::Write(std::u16string_view text) {
    input_.push_back(kPlaceholder);
    stretches_.push_back({0, 0, text});
    lastProtected_ = false;  // a page stretch after it must not extend it
    if (input_.size() >= nextCutAt_) TryCut();
}

bool PlaceholderFeed::SafeCut(std::size_t k) const {
    const std::u16string_view in(input_);
    if (in[k - 1] == u'\r' && in[k] == u'\n') return false;
    for (const std::u16string_view prefix : kUrlPrefixes) {
        const std::size_t first = k >= prefix.size() ? k - prefix.size() + 1 : 0;
        for (std::size_t j = first; j < k; ++j)
            if (in.substr(j, prefix.size()) == prefix) return false;
    }
    // A quote is a link's opening quote when the pass's own output ends in
    // "href=" (and holds six units), so neither may be cut off from it.
    for (std::size_t q = k; q < k + 6; ++q)
        if (in[q] == u'"' && q >= 5 && EqualsIgnoringAsciiCase(in.substr(q - 5, 5), u"href="))
            return false;
    return true;
}

void PlaceholderFeed::TryCut() {
    const std::size_t size = input_.size();
    const std::size_t last = size - kLookAhead;
    const std::size_t first = last > kCutSearch ? last - kCutSearch : 1;
    for (std::size_t k = last; k >= first; --k) {
        if (SafeCut(k)) {
            Convert(k);
            nextCutAt_ = input_.size() + chunkUnits_;
            return;
        }
    }
    // No place to cut near the end (a pathological page): gather more first.
    nextCutAt_ = size + chunkUnits_;
}

void PlaceholderFeed::Convert(std::size_t units) {
    const std::u16string_view converted =
        core_.ConvertStringsView(std::u16string_view(input_).substr(0, units));
    piece_.clear();
    piece_.reserve(converted.size());
    std::size_t stretch = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t mark = FindPlaceholder(converted, from);
        piece_.append(converted, from,
                      mark == std::u16string::npos ? std::u16string::npos : mark - from);
        if (mark == std::u16string::npos) break;
        assert(stretch < stretches_.size());
        const Stretch& s = stretches_[stretch++];
        piece_.append(s.written.data() != nullptr ? s.written
                                                  : page_.substr(s.begin, s.end - s.begin));
        from = mark + 1;
    }
    stretches_.erase(stretches_.begin(), stretches_.begin() + static_cast<std::ptrdiff_t>(stretch));
    input_.erase(0, units);
    if (input_.empty()) lastProtected_ = false;
    if (sinkOk_ && !piece_.empty()) sinkOk_ = sink_(piece_);
}

bool PlaceholderFeed::Finish() {
    if (!input_.empty()) Convert(input_.size());
    return sinkOk_;
}

}  // namespace glyphveil
