// The kind of report entry a source picture that could not be read makes:
// the same rule for a run's conversion and for an import.
#pragma once

#include <string>

#include "imaging/run_report.h"

namespace imaging {

// Damaged when `path` is a regular file this process can open, so that the
// picture itself is at fault (damaged, or of a type no decoder takes); Other
// when the path is (gone, a folder or device, not readable).
ReportKind SourceFailureKind(const std::string& path);

}  // namespace imaging
