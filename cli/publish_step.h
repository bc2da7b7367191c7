// galvora-cli's publishing: --publish URL after a build, or --publish-only.
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "engine/publish_address.h"

namespace cli {

// The address of --publish, checked before anything is built; nothing
// without the option. Throws UsageError for an address that cannot be used.
std::optional<engine::PublishAddress> PublishAddressOf(const CommandLine& line);

// Publishes `siteFolder` to `address`, printing progress, notices, failures
// and the count; the exit status (0, 1 when files failed, 2 when nothing
// could be done).
int PublishSite(const CommandLine& line, const engine::PublishAddress& address, const std::string& siteFolder,
                bool quiet);

}  // namespace cli
