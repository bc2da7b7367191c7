// The create page's values: the project folder, the project name with its
// typing rule, and the output folder shown from both.
#include "model/page_values.h"

#include "platform/file_system.h"

namespace {

bool IsForbiddenNameChar(char c) {
  return std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
}

// Bytes of the first `limit` UTF-8 characters of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    if (continuation) continue;
    if (characters == limit) return i;
    ++characters;
  }
  return text.size();
}

void UpdateOutputFolder(CreatePageValues& values) {
  values.outputFolder = values.projectFolder + values.projectName;
}

}  // namespace

std::string DefaultProjectName(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::size_t length = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return std::string(text, length);
}

CreatePageValues MakeCreatePageValues(const std::string& projectFolder, std::time_t now) {
  CreatePageValues values;
  values.projectName = DefaultProjectName(now);
  SetProjectFolder(values, projectFolder);
  return values;
}

void OnProjectNameChanged(CreatePageValues& values, std::string_view text) {
  // The nine characters are ASCII and never part of a UTF-8 sequence.
  std::string name(text.substr(0, PrefixBytes(text, kProjectNameLimit)));
  for (char& c : name) {
    if (IsForbiddenNameChar(c)) c = '_';
  }
  values.projectName = std::move(name);
  UpdateOutputFolder(values);
}

void SetProjectFolder(CreatePageValues& values, const std::string& folder) {
  values.projectFolder = platform::WithTrailingSlash(folder);
  UpdateOutputFolder(values);
}
