// SPDX-License-Identifier: MIT
#include "folderrun/page_jobs.h"

#include <memory>

#include "html/html_lexer.h"
#include "pageencode/page_encoder.h"
#include "riskcheck/detect/search_ma.h"

namespace glyphveil {
namespace {

// Where whole-page encoding keeps the page's characters as they are: code,
// text used as written, and markup too tangled to tell.
bool LeftAsWritten(HtmlContext context) {
    switch (context) {
        case HtmlContext::Script:
        case HtmlContext::Style:
        case HtmlContext::PageCode:
        case HtmlContext::RawText:
        case HtmlContext::CData:
        case HtmlContext::Uncertain:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The lambda captures options and fixedSeed by value, so the job stays usable after the caller's
// arguments are gone. Each call builds a fresh RandomSource from the seed, so with a seed every
// page starts from the same sequence; without one it passes nullptr.
PageJob MakeFixPageJob(const BatchFixOptions& options, std::optional<std::uint64_t> fixedSeed) {
    return [options, fixedSeed](const QString& source, const QString& destination) {
        return FixHTMLFile(source, destination, options,
                           fixedSeed ? std::make_shared<RandomSource>(*fixedSeed) : nullptr);
    };
}

PageJob MakeEncodePageJob(std::optional<std::uint64_t> fixedSeed) {
    return [fixedSeed](const QString& source, const QString& destination) {
        // EncodeHTMLFile is handed count as a callback with the page's text, and count fills these
        // two. They start at zero, so a page whose text never reaches count reports no addresses.
        std::size_t found = 0;
        std::size_t hidden = 0;
        const auto count = [&](std::u16string_view text) {
            const std::vector<std::u16string_view> addresses = FindMailAddresses(text);
            found = addresses.size();
            if (addresses.empty()) return;
            // The page is lexed only when it holds an address.
            const std::vector<HtmlSpan> spans = LexHtml(text);
            for (const std::u16string_view address : addresses)
                if (!LeftAsWritten(
                        ContextAt(spans, static_cast<std::size_t>(address.data() - text.data()))))
                    ++hidden;
        };
        auto random = fixedSeed ? std::make_shared<RandomSource>(*fixedSeed) : nullptr;
        BatchResult result = EncodeHTMLFile(source, destination, std::move(random), count);
        result.addressesFound = found;
        // An unchanged page has hidden nothing, so hidden is reported only when result.changed.
        // found is reported either way.
        result.addressesHidden = result.changed ? hidden : 0;
        return result;
    };
}

}  // namespace glyphveil
