#pragma once

#include <mutex>

// The one mutex that guards what the profile functions keep between calls (the parsed files and
// the remembered host paths). Every entry point of the engine that touches them holds it.
namespace platform::ini {

std::mutex& ProfileMutex();

}  // namespace platform::ini
