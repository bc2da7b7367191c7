// The metadata texts between the project, the dialog and the settings file.
#include "model/metadata_texts.h"

#include "model/project.h"
#include "platform/ascii_text.h"
#include "platform/profile.h"

// The CR of a CR LF pair is skipped so the pair yields one blank: "a\r\nb" gives "a b", while
// "a\n\nb" gives two blanks.
std::string SingleLineText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

MetadataTexts CProject::CurrentMetadataTexts() const {
  return {iptcTitle, iptcCaption, iptcAuthor, iptcCopyright, jpegComment};
}

void CProject::SetMetadataTexts(const MetadataTexts& texts) {
  // Line breaks become blanks before the trim, so a break at either end is treated like the blanks
  // around it.
  const auto clean = [](const std::string& text) {
    return std::string(platform::TrimBlanks(SingleLineText(text)));
  };
  iptcTitle = clean(texts.title);
  iptcCaption = clean(texts.caption);
  iptcAuthor = clean(texts.author);
  iptcCopyright = clean(texts.copyright);
  jpegComment = clean(texts.jpegComment);
}

// The defaults get only the line breaks replaced, without the trim that SetMetadataTexts applies
// to the project's texts.
bool CProject::SaveMetadataDefaults(const MetadataTexts& texts) const {
  const struct {
    std::string_view key;
    const std::string& value;
  } keys[] = {{"TITLE", texts.title},
              {"AUTHOR", texts.author},
              {"CAPTION", texts.caption},
              {"COPYRIGHT", texts.copyright},
              {"JPEGCOMMENT", texts.jpegComment}};
  // The loop goes on after a failed write, so every key is tried; the result is false if any one
  // write failed.
  bool saved = true;
  for (const auto& key : keys) {
    saved &= platform::WriteProfileString(iniPath, "IPTC", key.key, SingleLineText(key.value));
  }
  return saved;
}
