// What the picture functions of imaging/ need from the project's values: the
// conversion settings of a run and the caption sources of an import.
#pragma once

#include "imaging/convert_settings.h"
#include "imaging/metadata.h"
#include "model/job_settings.h"
#include "model/page_values.h"

imaging::ConvertSettings ConvertSettingsOf(const JobSettings& job, const MetadataTexts& texts);
imaging::CaptionSources CaptionSourcesOf(const ProjectSettingsValues& values);
