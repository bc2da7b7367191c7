// FreeImage writes only the application record (2:xx) of IPTC and so cannot
// declare a character set. This adds the envelope record's version (1:00) and
// the UTF-8 marker (1:90, ESC % G) to the IPTC block of an encoded JPEG.
#pragma once

#include <string>

namespace imaging {

// False, leaving `jpeg` unchanged, when it has no IPTC block or the segment
// would grow too large.
bool DeclareIptcUtf8(std::string& jpeg);

}  // namespace imaging
