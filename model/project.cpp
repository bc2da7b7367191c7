// Construction and destruction of the program-wide project object.
#include "model/project.h"

#include "imaging/worker_pool.h"

CProject::CProject() = default;

CProject::~CProject() = default;
