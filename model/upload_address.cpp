// The ftp address and the targets of the upload.
#include "model/upload_address.h"

#include "platform/ascii_text.h"

std::string FtpAddress(std::string_view server, std::string_view user, std::string_view password) {
  return "ftp://" + platform::PercentEncoded(user, platform::IsUnreserved) + ":" +
         platform::PercentEncoded(password, platform::IsUnreserved) + "@" + std::string(server);
}

std::vector<std::string> UploadTargets(const std::string& outputFolder, std::string_view server,
                                       std::string_view user, std::string_view password) {
  return {outputFolder, FtpAddress(server, user, password)};
}
