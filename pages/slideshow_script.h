// The script of the JavaScript slideshow: every picture, link and caption in
// arrays, and the functions that step, play and fade through them. The script
// slideshow page and the own page of type 2003 both carry it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/job_settings.h"
#include "model/project_item.h"

struct SlideshowScript {
  std::string script;        // the functions and arrays, ready for a script element
  std::string firstPicture;  // entry 0 of the first item, for the picture shown on load
  std::string firstCaption;  // the first item's caption as it is, possibly empty
  bool anyLink = false;      // some item has a larger picture to open
};

// Built from `items` in list order with slideDuration, widthB and fadeEffect.
SlideshowScript BuildSlideshowScript(const std::vector<std::unique_ptr<CProjectItem>>& items,
                                     const JobSettings& settings);
