// What the upload hands to the desktop: the output folder, then the server's
// ftp address with the user's name and password in it. Name and password are
// percent-encoded so that "@", ":" or "/" in them cannot move the host; the
// server stays as typed, since it may carry a port or a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "ftp://user:password@server" with user and password percent-encoded.
std::string FtpAddress(std::string_view server, std::string_view user, std::string_view password);

// The two targets to open, in order: the output folder and the ftp address.
std::vector<std::string> UploadTargets(const std::string& outputFolder, std::string_view server,
                                       std::string_view user, std::string_view password);
