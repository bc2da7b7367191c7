/*
 * Scans written pages as plain text, without an HTML parser, for link attributes and leftover
 * placeholders, and applies these scans to every matching file below a folder. BrokenLinks takes
 * FindLinks' values, strips query and fragment, skips schemes and absolute paths, decodes %XX and
 * tests the file beside the page. Files come through FilesBelow in sorted path order, so the Below
 * reports come out in the same order from run to run.
 */
#include "support/page_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "support/test_support.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Goes through unsigned char so bytes above 127 never reach tolower as negative values; the length
// stays the same, so an index found in the lower copy also fits the original.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The text with every <script ...>...</script> block blanked out (same length).
std::string WithoutScripts(const std::string& html) {
  std::string result = html;
  const std::string lower = Lower(html);
  std::size_t start = lower.find("<script");
  while (start != std::string::npos) {
    // Blanking starts after the opening tag's '>', so a src inside <script src=...> itself is
    // still found; a script with no closing tag is blanked to the end of the text.
    std::size_t open = lower.find('>', start);
    if (open == std::string::npos) break;
    std::size_t close = lower.find("</script", open);
    if (close == std::string::npos) close = lower.size();
    std::fill(result.begin() + open + 1, result.begin() + close, ' ');
    start = lower.find("<script", close);
  }
  return result;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

bool HasScheme(const std::string& link) {
  // Only a colon preceded solely by letters, digits, '+', '-' or '.' marks a scheme: "mailto:a"
  // has one, while "dir/a:b.htm" does not and is checked as a path.
  std::size_t colon = link.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  return std::all_of(link.begin(), link.begin() + colon, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::string PercentDecoded(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both characters after '%' must be hex digits, otherwise the '%' is copied as it is;
    // "100%25.htm" decodes to "100%.htm".
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
      continue;
    }
    result += text[i];
  }
  return result;
}

bool IsPage(const fs::path& path) {
  const std::string ext = Lower(path.extension().string());
  return ext == ".htm" || ext == ".html";
}

// Captureless lambdas convert to this function pointer; sorting removes any dependence on the
// directory iteration order.
std::vector<fs::path> FilesBelow(const std::string& folder, bool (*wanted)(const fs::path&)) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> FindLinks(const std::string& html) {
  const std::string text = WithoutScripts(html);
  const std::string lower = Lower(text);
  std::vector<std::string> links;
  for (std::size_t pos = 0; pos < lower.size(); ++pos) {
    std::size_t nameLength = 0;
    if (lower.compare(pos, 4, "href") == 0) nameLength = 4;
    if (lower.compare(pos, 3, "src") == 0) nameLength = 3;
    // A preceding name character means the match only ends a longer name, such as data-href, so it
    // is skipped.
    if (nameLength == 0 || (pos > 0 && IsNameChar(lower[pos - 1]))) continue;
    std::size_t at = pos + nameLength;
    while (at < lower.size() && lower[at] == ' ') ++at;
    if (at >= lower.size() || lower[at] != '=') continue;
    ++at;
    while (at < lower.size() && lower[at] == ' ') ++at;
    if (at >= lower.size() || (lower[at] != '"' && lower[at] != '\'')) continue;
    // The value ends at the same quote character it began with, so the other kind may appear
    // inside it; an unclosed quote ends the whole scan.
    std::size_t end = text.find(text[at], at + 1);
    if (end == std::string::npos) break;
    links.push_back(text.substr(at + 1, end - at - 1));
    pos = end;
  }
  return links;
}

std::vector<std::string> BrokenLinks(const std::string& pagePath) {
  const fs::path folder = fs::path(pagePath).parent_path();
  std::vector<std::string> broken;
  for (const std::string& link : FindLinks(ReadBytes(pagePath))) {
    // "pic.htm#top" becomes "pic.htm"; "#top" or "?a=1" become empty and are skipped.
    std::string target = link.substr(0, link.find_first_of("#?"));
    if (target.empty() || HasScheme(link) || target.front() == '/') continue;
    if (!fs::is_regular_file(folder / PercentDecoded(target))) {
      broken.push_back(fs::path(pagePath).filename().string() + ": " + link);
    }
  }
  return broken;
}

std::vector<std::string> BrokenLinksBelow(const std::string& folder) {
  std::vector<std::string> broken;
  for (const fs::path& page : FilesBelow(folder, IsPage)) {
    std::vector<std::string> found = BrokenLinks(page.string());
    broken.insert(broken.end(), found.begin(), found.end());
  }
  return broken;
}

std::vector<std::string> LeftPlaceholders(const std::string& text) {
  std::vector<std::string> words;
  // All OSTREL_GALVORA_ words are listed before all GVR_ words, and a prefix inside a longer word
  // is reported from the prefix onward.
  for (const std::string prefix : {"OSTREL_GALVORA_", "GVR_"}) {
    for (std::size_t pos = text.find(prefix); pos != std::string::npos;
         pos = text.find(prefix, pos + 1)) {
      std::size_t end = pos;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      words.push_back(text.substr(pos, end - pos));
    }
  }
  return words;
}

std::vector<std::string> LeftPlaceholdersBelow(const std::string& folder) {
  std::vector<std::string> found;
  auto wanted = [](const fs::path& path) { return IsPage(path) || Lower(path.extension().string()) == ".css"; };
  for (const fs::path& file : FilesBelow(folder, wanted)) {
    for (const std::string& word : LeftPlaceholders(ReadBytes(file.string()))) {
      found.push_back(file.filename().string() + ": " + word);
    }
  }
  return found;
}

std::vector<std::string> PageNames(const std::string& folder) {
  std::vector<std::string> names;
  // Unlike FilesBelow, directory_iterator does not descend into subfolders.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && IsPage(entry.path())) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
