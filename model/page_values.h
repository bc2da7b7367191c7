// The values of the settings pages and the create page, with the enabled state
// of every control a template can lock. The GUI shows these; the CLI fills them.
#pragma once

struct ImageSettingsValues {};
struct ProjectSettingsValues {};
struct CreatePageValues {};
