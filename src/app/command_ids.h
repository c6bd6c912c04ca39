#pragma once

#include "editor/control_ids.h"

// The window's commands and controls go by the editor's identifiers.
namespace app {
namespace ids = editor::ids;
}  // namespace app
