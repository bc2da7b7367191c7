// The ftp address and the targets of the upload.
#include "model/upload_address.h"

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncodeUserInfo(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

std::string FtpAddress(std::string_view server, std::string_view user, std::string_view password) {
  return "ftp://" + PercentEncodeUserInfo(user) + ":" + PercentEncodeUserInfo(password) + "@" +
         std::string(server);
}

std::vector<std::string> UploadTargets(const std::string& outputFolder, std::string_view server,
                                       std::string_view user, std::string_view password) {
  return {outputFolder, FtpAddress(server, user, password)};
}
