// The project's background jobs go through its one job frame.
#include "model/project.h"

WorkOutcome CProject::RunJob(WorkOutcome::Work kind, const RunReport* jobReport, const std::function<void()>& work) {
  return jobs_.Run(*window, {kind, work, jobReport});
}
