// The caption that HEIF and WebP files carry in XMP: they have no room for
// IPTC's own datasets, so photo tools write its description as XMP's
// dc:description (IPTC Core), and phones and editors do the same.
#pragma once

#include <FreeImage.h>

#include <string>
#include <string_view>

namespace imaging {

// The first entry of the packet's dc:description with XML's escapes undone;
// empty when it has none.
std::string XmpDescription(std::string_view packet);

// Gives `picture` the packet's description as its IPTC caption, which the
// caption sources read, unless it has an IPTC caption already.
void AttachXmpCaption(FIBITMAP* picture, std::string_view packet);

}  // namespace imaging
