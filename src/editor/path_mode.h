#pragma once

namespace editor {

// What the path display shows: the pattern of the directory of FullPath, or FullPath itself.
constexpr int PATH_PATTERN = 1;
constexpr int PATH_FILE = 2;

}  // namespace editor
