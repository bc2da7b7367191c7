// The text operations every page writer shares: the replacement rule, the
// tidying of a finished page, the EXIF cell fillers and the page file names.
// The operations that read the run's settings are members of CProject
// ("Drafts and placeholders" in model/project.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/project_item.h"
#include "platform/text_file.h"

// The whole file with CR LF read as LF, or nothing when it cannot be read.
using platform::ReadTextFile;

// Replaces every occurrence of `word`, scanning from the left and going on
// right after the inserted text. Returns the number of replacements.
int ReplaceAll(std::string& text, std::string_view word, std::string_view replacement);

// ReplaceAll for a placeholder that ends in a number: an occurrence followed
// by another digit belongs to a longer placeholder (GVR_EXIF_MAKE_1 inside
// GVR_EXIF_MAKE_10, GVR_100 inside GVR_1000) and is left alone.
int ReplaceNumbered(std::string& text, std::string_view word, std::string_view replacement);

// Drops FrontPage's meta lines, every TAB and CR, and shrinks blank lines,
// leading spaces and runs of spaces.
void TidyPage(std::string& text);

// Fills the seven EXIF placeholders of cell `n` from `item`; with no item
// (an empty cell) each becomes "&nbsp".
void ApplyExifPlaceholders(std::string& text, const CProjectItem* item, std::int32_t n);

// printf's "%0.<digits>d": at least `digits` digits, zero-padded.
std::string ZeroPadded(std::int32_t number, int digits);

// `address` (a file's path relative to the output folder) as a page carries it:
// the bytes that would cut the URL short (% # ? & "), read as markup (< >) or
// be changed by tidying the page (TAB, CR, LF, a space after a space) are
// percent-encoded, so that the link still names the written file. Other bytes
// stay as they are.
std::string PageAddress(std::string_view address);

// The short name every run's pages and their links start with.
inline constexpr std::string_view kPageShortName = "gvr";

// "gvr00012.htm": the name of page `number`, as links and files use it.
std::string PageFileName(std::string_view shortName, std::int32_t number);

// "gvr00000.htm": the page a run writes first, which the preview and "Öffnen" show.
std::string FirstPageFileName(std::string_view shortName = kPageShortName);

// "gvr-sld-00012.htm": the slide page of the item at `number`.
std::string SlidePageFileName(std::string_view shortName, std::int32_t number);
