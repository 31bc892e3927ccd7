// SPDX-License-Identifier: MIT
#pragma once
#include <atomic>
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
// The same notice for pages in other languages than Japanese. Like the
// Japanese one it holds no space, quote or angle bracket as written, so it
// may stand in any attribute value, quoted or not.
extern const std::u16string_view kEnglishDeletionText;

// The notice for a page: its readers see it, so the page's own language
// decides (its root element's lang); a page that names none gets the notice
// of the language its user works in (englishUser).
std::u16string_view DeletionTextFor(std::u16string_view page, bool englishUser);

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
    // Delete method: occurrences left as they were because they stand in a
    // tag outside any attribute value (a tag's or an attribute's name),
    // where no notice can stand; and the first few of those items.
    int keptInTags = 0;
    std::vector<std::u16string> itemsKeptInTags;
    // Reveal on gesture: at signs a harvester still reads where no break may
    // stand without a change a reader sees (a form's value, a textarea, raw
    // text, a tagged template literal...).
    int readableKept = 0;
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
    // The page's own line end (PageLineEnd): the lines of the script blocks
    // a script method writes end with it.
    std::u16string lineEnd = u"\r\n";
    // The page is read as XML (XHTML): numeric references only. Script
    // methods can't serve such a page (document.write does not work there);
    // the caller refuses them.
    bool xmlPage = false;
    // With xmlPage: the page is XHTML by its markup but named as HTML (".html"),
    // so browsers opening it and servers sending it read it as HTML. Reveal
    // links, whose markup and script are well-formed XML as well, still stand
    // on it (the other script output needs document.write and does not).
    bool xmlMarkupInHtmlFile = false;
    // With the JavaScript method and output type kEncodeReveal: what the
    // links show and say (RevealLinkTexts). Every mail link to a checked
    // address that can be rewritten whole, and every checked address shown
    // as text, becomes a link revealed on a person's gesture; the page's
    // key is drawn from random.
    RevealLinkTexts revealTexts;
    // The delete method's notice (DeletionTextFor); empty: kDeletionText.
    std::u16string_view deletionText;
    // When set and true, FixText stops soon and returns a partial text (its
    // caller, told to stop, writes nothing).
    const std::atomic<bool>* cancel = nullptr;
    // Hears, as the fix goes through the page in one pass, how many units of
    // its total it has dealt with (called often: the caller thins it out).
    std::function<void(std::size_t done, std::size_t total)> reached;
};

// Rewrites every occurrence of each checked item (link form, attribute form,
// plain form, items in list order) in a page's text and returns the result.
// The delete method puts the notice where the item stood and keeps what is
// around it (the href="mailto: and the quotes of a link, an attribute's name
// and quotes), so every tag stays a tag; an occurrence that stands in a tag
// outside any value is kept (FixNotes::keptInTags).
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
