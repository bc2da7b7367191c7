// The project page's preview: the information page of a group or of a type
// without a sample, or temp.html made from the frame draft.html with the
// template's name and sample picture. A missing file is named in the preview
// instead of leaving an empty or stale page.
#include "model/project.h"
#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace {

void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '"') escaped += "&quot;";
    else escaped += c;
  }
  return escaped;
}

// A local file as a browser address: blanks, "#", "%" and non-ASCII bytes in
// the program's folder cannot cut the link.
std::string FileAddress(std::string_view path) {
  const auto plain = [](unsigned char c) { return platform::IsUnreserved(c) || c == '/'; };
  return "file://" + platform::PercentEncoded(path, plain);
}

std::string MissingFilePage(std::string_view what, const std::string& path) {
  return "<!DOCTYPE html>\n<html lang=\"de\">\n<head><meta charset=\"utf-8\"><title>" + std::string(what) +
         "</title></head>\n<body style=\"font-family: sans-serif; margin: 20px;\">\n<p>" + std::string(what) +
         ":</p>\n<p><code>" + EscapeHtml(path) + "</code></p>\n</body>\n</html>\n";
}

bool ShowsInformationPage(std::int32_t n) { return (n > 2000 && n < 3000) || n % 1000 == 0 || n == 3001; }

}  // namespace

std::string CProject::InformationPagePath(std::int32_t n) const {
  return appFolder + "resources/DE/" + std::to_string(n) + ".html";
}

std::string CProject::TemplatePreviewText(std::int32_t n) const {
  const std::string draftPath = appFolder + "resources/DE/draft.html";
  std::optional<std::string> draft = platform::ReadTextFile(draftPath);
  if (!draft) return MissingFilePage("Die Vorlage der Vorschau fehlt", draftPath);
  std::string text = std::move(*draft);
  const std::string picture = appFolder + "resources/IMAGES/" + std::to_string(n) + ".jpg";
  ReplaceEvery(text, "##DRAFT##", templateName);
  ReplaceEvery(text, "##IMAGE##", FileAddress(picture));
  ReplaceEvery(text, "../IMAGES/tback.png", FileAddress(appFolder + "resources/IMAGES/tback.png"));
  if (!platform::IsRegularFile(picture)) {
    const std::string note = "<p>Das Beispielbild fehlt: <code>" + EscapeHtml(picture) + "</code></p>\n";
    const std::size_t end = text.rfind("</body>");
    text.insert(end == std::string::npos ? text.size() : end, note);
  }
  return text;
}

std::string CProject::BuildTemplatePreview(std::int32_t n) const {
  const std::string path = dataFolder + "temp.html";
  if (!platform::WriteTextFile(path, TemplatePreviewText(n))) return {};
  return path;
}

ProjectPreview CProject::PreviewOf(std::int32_t n) const {
  if (ShowsInformationPage(n)) {
    const std::string page = InformationPagePath(n);
    if (platform::IsRegularFile(page)) return {page, {}};
    return {{}, MissingFilePage("Die Informationsseite fehlt", page)};
  }
  std::string written = BuildTemplatePreview(n);
  if (!written.empty()) return {std::move(written), {}};
  return {{}, TemplatePreviewText(n)};
}
