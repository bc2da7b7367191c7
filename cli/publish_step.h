// galvora-cli's publishing: --publish URL after a build, or --publish-only.
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "engine/publish_address.h"

class CProject;

namespace cli {

// The address of --publish (which the project then keeps), or with
// --publish-only alone the one the project keeps; checked before anything is
// built. Nothing without either. Throws UsageError for an address that cannot be used.
std::optional<engine::PublishAddress> PublishAddressOf(const CommandLine& line, CProject& project);

// Publishes `siteFolder` to `address`, printing progress, notices, failures
// and the count; the exit status (0, 1 when files failed, 2 when nothing
// could be done).
int PublishSite(const CommandLine& line, const engine::PublishAddress& address, const std::string& siteFolder,
                bool quiet);

}  // namespace cli
