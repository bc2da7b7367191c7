// One page of an album's page set, as the album walk hands it to a page writer.
#pragma once

#include <cstdint>
#include <string>

struct PageSlice {
  std::string folder;         // the project folder, ends with "/"
  std::string albumPath;      // "/" for the top album
  std::int32_t startIndex = 0;  // index in items at which the scan for this page's cells starts
  std::int32_t perPage = 0;     // cells per page; 0 = no limit
  std::int32_t firstPage = 0;   // number of the album's first page
  std::int32_t lastPage = 0;    // number of the album's last page
  std::int32_t currentPage = 0;
  std::int32_t upPage = -1;  // first page of the parent album; -1 for the top album
};
