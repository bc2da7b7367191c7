// Reading a draft, writing a finished page, removing scripts and filling the
// colour and font placeholders: the text operations that read the run's settings.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "model/project.h"
#include "pages/draft_text.h"
#include "platform/text_file.h"

std::string CProject::ResourceFolderUrl() const {
  return PageAddress(settings.storageFolder) + "/_gvr_" + std::to_string(projectType);
}

std::string CProject::DraftPath(const std::string& fileName) const {
  return draftsFolder + std::to_string(projectType) + "/" + fileName;
}

bool CProject::ReadDraft(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Add(path, "", "draft could not be read");
    return false;
  }
  draftText = std::move(*text);
  ReplaceAll(draftText, "gvr_image_folder", ResourceFolderUrl());
  return true;
}

// The style placeholders are filled before the one write rather than by
// rewriting the file: the bytes on disk are the same, and a page never exists
// half filled.
bool CProject::WritePage(const std::string& path, const std::string& page, bool draft) {
  if (!MayWriteOutput("", path)) return false;
  std::string text = page;
  if (draft) FillStylePlaceholders(text);
  if (output.WriteFile(path, platform::TextFileBytes(text))) return true;
  report.Add("", path, std::string("page could not be written: ") + std::strerror(errno));
  return false;
}

std::string CProject::StripScripts(const std::string& text) const {
  std::string result = text;
  if (!settings.noJavaScript) return result;
  std::string lower = result;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::string_view kOpen = "<script type=\"text/javascript\">";
  constexpr std::string_view kClose = "</script>";
  std::size_t start = lower.find(kOpen);
  std::size_t end = start == std::string::npos ? std::string::npos : lower.find(kClose, start);
  if (end != std::string::npos) result.erase(start, end + kClose.size() - start);
  ReplaceAll(result, "onclick=\"Galvora_openimg(this.href); return false\"", " ");
  ReplaceAll(result, "onclick=\"GalvoraOpenWin (this.href); return false\"", " ");
  return result;
}

int CProject::FillStylePlaceholders(std::string& text) const {
  int count = 0;
  count += ReplaceAll(text, "OSTREL_GALVORA_TABLECOLOR", settings.borderColor);
  count += ReplaceAll(text, "OSTREL_GALVORA_BACKCOLOR", settings.backgroundColor);
  count += ReplaceAll(text, "OSTREL_GALVORA_FONTTYPE", settings.fontFace);
  count += ReplaceAll(text, "OSTREL_GALVORA_FONTCOLOR", settings.textColor);
  count += ReplaceAll(text, "OSTREL_GALVORA_LINKCOLOR", settings.linkColor);
  count += ReplaceAll(text, "OSTREL_GALVORA_FONTSIZE", settings.textSize);
  return count;
}

bool CProject::ApplyStylePlaceholders(std::string& fileBytes) const {
  std::string text = platform::TextOfFileBytes(fileBytes);
  if (FillStylePlaceholders(text) == 0) return false;
  fileBytes = platform::TextFileBytes(text);
  return true;
}
