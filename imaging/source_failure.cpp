// SourceFailureKind (see source_failure.h).
#include "imaging/source_failure.h"

#include <fstream>

#include "platform/file_system.h"

namespace imaging {

ReportKind SourceFailureKind(const std::string& path) {
  if (!platform::IsRegularFile(path)) return ReportKind::Other;
  // Merely opening the file is the test, so a regular file this process may not read still counts
  // as Other.
  const std::ifstream file(path, std::ios::binary);
  return file.is_open() ? ReportKind::Damaged : ReportKind::Other;
}

}  // namespace imaging
