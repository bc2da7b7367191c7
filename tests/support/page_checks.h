// Checks on written pages shared by the page tests: every relative href and
// src resolves to a written file, and no placeholder is left in a page.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The values of every href= and src= attribute in `html`, in order (quoted
// with " or ', attribute names in any case). Script blocks are left out: what
// looks like an attribute there is script text.
std::vector<std::string> FindLinks(const std::string& html);

// The relative links of the page at `pagePath` whose file does not exist,
// each as "page: link". Resolved against the page's folder after dropping
// "#..." and "?..." and decoding %XX; "#", "javascript:", other schemes
// ("http:", "mailto:", ...) and absolute paths are not checked.
std::vector<std::string> BrokenLinks(const std::string& pagePath);

// BrokenLinks of every .htm and .html file in `folder` and below.
std::vector<std::string> BrokenLinksBelow(const std::string& folder);

// Every word starting with "OSTREL_GALVORA_" or "GVR_" (upper case, as the
// placeholders are written) left in `text`.
std::vector<std::string> LeftPlaceholders(const std::string& text);

// LeftPlaceholders of every .htm, .html and .css file in `folder` and below,
// each as "file: word".
std::vector<std::string> LeftPlaceholdersBelow(const std::string& folder);

// The .htm and .html files in `folder` itself (not below), names only, sorted.
std::vector<std::string> PageNames(const std::string& folder);

}  // namespace testing_support
