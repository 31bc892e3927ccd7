// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_options.h"
#include "engine/random_source.h"
#include "engine/reveal_link.h"

namespace glyphveil {

enum class FixMethod { NormalCodes = 0, JavaScript = 1, Delete = 2 };

struct FixItem {
    std::u16string text;
    bool checked = true;
};

// The 42-character notice that replaces an item with the delete method.
extern const std::u16string_view kDeletionText;

// Called before each checked item is fixed (index into items, the item text).
using FixProgress = std::function<void(std::size_t index, std::u16string_view item)>;

// What a fix found out about the page that its user should hear of.
struct FixNotes {
    // The page's policy forbids inline scripts: a script method would write
    // blocks that never run, so every address got references instead.
    bool inlineScriptsForbidden = false;
    // The page is read as XML (XHTML), where document.write does not exist:
    // the script method wrote numeric references instead.
    bool xmlPageWithoutScripts = false;
};

struct FixOptions {
    FixMethod method = FixMethod::JavaScript;
    int useHexCode = kHexDecimalPercent;
    // Output type for plain occurrences; by default 2 for NormalCodes, 5 for
    // JavaScript. The batch fix passes the "EncodeType" setting.
    int plainEncodeType = -1;
    // With the JavaScript method and a script output type: a mail link to a
    // checked address whose content is simple enough is written whole (start
    // tag, content, end tag) by one script block, so that its address stands
    // nowhere in the page, not even in references. Off: every link keeps the
    // link form in its href and the plain form in its text.
    bool scriptWholeLink = true;
    std::shared_ptr<RandomSource> random;  // null: clock-seeded
    FixNotes* notes = nullptr;             // filled in when given
    // The page is read as XML (XHTML): numeric references only. Script
    // methods can't serve such a page (document.write does not work there);
    // the caller refuses them.
    bool xmlPage = false;
    // With the JavaScript method and output type kEncodeReveal: what the
    // links show and say (RevealLinkTexts). Every mail link to a checked
    // address that can be rewritten whole, and every checked address shown
    // as text, becomes a link revealed on a person's gesture; the page's
    // key is drawn from random.
    RevealLinkTexts revealTexts;
};

// Rewrites every occurrence of each checked item (link form, attribute form,
// plain form, items in list order) in a page's text and returns the result.
// When the checked items are all single addresses and the method is not
// delete, each address's forms are drawn from a seed of its own, and no pass
// finds units that an earlier one wrote.
std::u16string FixText(std::u16string_view text, const std::vector<FixItem>& items,
                       const FixOptions& options, const FixProgress& progress = {});

// Receives consecutive pieces of a fixed text; returns false to stop.
using FixedTextSink = std::function<bool(std::u16string_view piece)>;

// FixText for a list of items that are all checked, given as views (the
// batch fix lists an address once per occurrence, as views into the page),
// with the result handed to put in consecutive pieces as it is produced
// rather than built whole. When every item is a single address (as scanned)
// and the method is not delete, the memory used beyond text is a few dozen
// bytes per distinct item and a few per at sign (see FixAddressesInPieces).
// Returns false as soon as put does.
bool FixTextInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                     const FixOptions& options, const FixedTextSink& put);

// What the risk checker and the harvester check say of an address that a fix
// leaves as it stands: it sits in the page's own data (a script of another
// type than JavaScript), in text used as written (xmp, plaintext, a CDATA
// section) or where the context can't be told for sure, so no coded form is
// safe there.
extern const std::u16string_view kLeftAloneReason;

// The addresses of text (as FindMailAddresses gives them: one per occurrence,
// views into text) that every fix method leaves as they stand.
std::vector<std::u16string_view> AddressesLeftAlone(std::u16string_view text);

}  // namespace glyphveil
