// Between the project's values and the picture functions of imaging/: the
// conversion settings of a run, the caption sources of an import, and the
// facts a picture gave back.
#pragma once

#include "imaging/convert_settings.h"
#include "imaging/metadata.h"
#include "model/job_settings.h"
#include "model/page_values.h"
#include "model/project_item.h"

imaging::ConvertSettings ConvertSettingsOf(const JobSettings& job, const MetadataTexts& texts);
imaging::CaptionSources CaptionSourcesOf(const ProjectSettingsValues& values);

// The caption and camera texts of `facts` into `item`.
void TakePictureTexts(const imaging::PictureFacts& facts, CProjectItem& item);
// The item as the import fills it from the facts, without its thumbnail.
CProjectItem ItemOf(const imaging::PictureFacts& facts);
