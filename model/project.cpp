// Construction and destruction of the program-wide project object.
#include "model/project.h"

CProject::CProject() = default;

CProject::~CProject() = default;
