// The HTML fragments that the own-page blocks of types 2001, 2002 and 2003
// share: the pop-up script, the table opening, the button bar and its cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/job_settings.h"
#include "model/project_item.h"

// "\n<!-- begin Galvora -->\n": the first line of every block.
inline constexpr std::string_view kOwnBlockBegin = "\n<!-- begin Galvora -->\n";
inline constexpr std::string_view kOwnBlockEnd = "<!-- end Galvora -->\n";

// The table that holds the buttons, with its first row opened.
inline constexpr std::string_view kButtonBarTable =
    "<table class=\"GalvoraCSS\" border=\"0\" width=\"100%\" cellspacing=\"5\" cellpadding=\"0\">\n"
    "<tr>\n";

// The script that opens a larger picture in its own window (types 2001 and 2002).
std::string OwnPopupScript(std::int32_t projectType);

// An image's size A picture, linked to size B through the pop-up when it has one;
// nothing for an image without pictures.
std::string PopupLinkedPicture(const CProjectItem& item);

// "<table class="GalvoraCSS" ...": border, spacing, width and colours of the
// picture table, in the form of `projectType`.
std::string OwnTableOpening(const JobSettings& settings, std::int32_t projectType);

// A button of types 2001 and 2002: a link to page `target` when `active`,
// the bare picture otherwise, in its cell of the button bar.
std::string PageButtonCell(std::string_view shortName, bool active, std::int32_t target,
                           std::string_view pictureUrl);

// The cell of the button bar that holds the page numbers (`width` "94%" or "96%").
std::string PageNumberCell(std::string_view width, std::string_view numbers);

// The row that holds the button bar in types 2002 and 2003, its cell at least
// `height` pixels high.
std::string ButtonRowOpening(std::int32_t height);
