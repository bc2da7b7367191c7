// Batch conversion may keep the sources' names: IMG_4103.jpg becomes
// IMG_4103.png rather than gvra00012.png, which keeps the order photographers
// sort by. Names that meet in one folder are told apart by " (2)", " (3)".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/project_item.h"

namespace engine {

// The kept file name of every image of `items` (albums left out), in their
// order: the source's name with `extension`, unique within the image's folder.
std::vector<std::string> KeptNames(const std::vector<std::unique_ptr<CProjectItem>>& items,
                                   std::string_view extension);

}  // namespace engine
