#pragma once

#include "editor/editor_state.h"

namespace app {
using EditorState = editor::EditorState;
}  // namespace app
