// The web addresses the window and the info dialog open: the program's own pages.
#pragma once

inline constexpr const char* kHomepageAddress = "https://galvora.example.org/";
inline constexpr const char* kSupportAddress = "https://galvora.example.org/support/";
inline constexpr const char* kUpdateAddress = "https://galvora.example.org/download/";
inline constexpr const char* kFaqAddress = "https://galvora.example.org/faq/";
inline constexpr const char* kHomepageHost = "galvora.example.org";
