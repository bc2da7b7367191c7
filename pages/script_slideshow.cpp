// The JavaScript slideshow: one page whose script holds every picture and steps
// through them in the browser.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"
#include "pages/slideshow_script.h"

namespace {

using Fillers = std::vector<std::pair<std::string_view, std::string>>;

// Fills every placeholder in one scan, so that a caption holding a placeholder
// word is not filled again inside the script, where the inserted quotes would
// end its string. For drafts and captions without such words the result is
// the same as replacing the words one after the other.
std::string FillInOnePass(const std::string& text, const Fillers& fillers) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = std::string_view(text).substr(i);
    const auto match = std::find_if(fillers.begin(), fillers.end(),
                                    [&](const auto& f) { return rest.starts_with(f.first); });
    if (match == fillers.end()) {
      out += text[i++];
      continue;
    }
    out += match->second;
    i += match->first.size();
  }
  return out;
}

}  // namespace

bool CProject::WriteScriptSlideshow(const std::string& folder) {
  if (!ReadDraft(DraftPath("javasld.html"))) return false;
  const SlideshowScript script = BuildSlideshowScript(items, settings);
  const std::string picture = "<img name=\"Galvora_Image\" id=\"Galvora_Image\" src=\"" +
                              script.firstPicture + "\" border=\"0\">";
  draftText = FillInOnePass(
      draftText,
      {{"OSTREL_GALVORA_JAVA_CODE", script.script},
       {"OSTREL_GALVORA_CURRENTIMAGE", "1/" + std::to_string(items.size())},
       {"OSTREL_GALVORA_COMMENT", HtmlText(script.firstCaption)},
       {"OSTREL_GALVORA_IMAGE",
        script.anyLink ? "<a href=\"javascript:Galvora_openimg()\">" + picture + "</a>\n"
                       : picture + "\n"},
       {"OSTREL_GALVORA_TITLE", HtmlText(settings.projectName)}});
  TidyPage(draftText);
  WritePage(folder + FirstPageFileName(settings.shortName), draftText, true);
  return true;
}
