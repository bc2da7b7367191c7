// Texts an attacker or an old file system hands the user, and a whole project
// of one template that carries them: as captions, as an album's name and in
// the project's name. Shared by the page test and the browser test.
#pragma once

#include <string>
#include <vector>

#include "resources/sample_project.h"

namespace testing_support {

// Markup that would run script, end a script or an attribute early, restyle
// the page or be filled again as a placeholder; quotes, backslashes, the line
// separator U+2028, umlauts and bytes that are not UTF-8.
inline const std::vector<std::string>& HostileTexts() {
  static const std::vector<std::string> texts = {
      "\"><img src=x onerror=alert(2)>",
      "<script>alert(3)</script>",
      "</script><script>alert(5)</script><!--",
      "<i>kursiv ohne Ende",
      "Zitat \"doppelt\" und 'einfach' `schräg`",
      "C:\\Bilder\\neu \\\" \\' \\\\",
      "Zeile eins\xE2\x80\xA8Zeile zwei",
      "Grüße aus Köln: äöü ÄÖÜ ß €",
      "Ung\xFCltig \xC3( und \xE2\x82",
      "GVR_000 OSTREL_GALVORA_TITLE GVR_EXIF_MAKE_0 &amp; &nbsp; &#60;",
  };
  return texts;
}

// The own album pages (2001) show pictures and album names, no captions.
inline bool ShowsCaptions(std::int32_t type) { return type != 2001; }

// The name of the album made from a folder an attacker named.
inline const std::string kHostileAlbum = "<img src=x onerror=alert(4)>";

// A project of `type` whose pictures carry the hostile captions; with albums,
// one more picture lies in the album of the hostile name.
inline void AddHostileTexts(SampleProject& sample) {
  sample.project.createPage.projectName = "<b>Reise</b> & \"Co\"";
  for (const std::string& text : HostileTexts()) sample.AddImage("/", text);
  if (!sample.project.albumsAllowed) return;
  sample.AddAlbum("/", kHostileAlbum);
  sample.AddImage("/" + kHostileAlbum, "im Album");
}

}  // namespace testing_support
