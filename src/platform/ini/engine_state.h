#pragma once

#include <mutex>

#include "platform/ini/ini_paths.h"

// What the profile functions share within a process. Internal to the engine.
namespace platform::ini {

// Held by every read and write while it uses the cache and the remembered paths.
std::mutex& EngineMutex();
ProfileHostPaths& HostPaths();

}  // namespace platform::ini
