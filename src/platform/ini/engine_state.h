#pragma once

#include <memory>
#include <mutex>

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_paths.h"

// What the profile functions share within a process. Internal to the engine.
namespace platform::ini {

// Held by every read and write while it uses the cache and the remembered paths.
std::mutex& EngineMutex();
ProfileHostPaths& HostPaths();
// The file as a read sees it (the cache's copy, checked as every read checks it), taking the
// engine's mutex itself; null when the file cannot be read. Defined with the profile functions.
std::shared_ptr<const IniDocument> LoadDocument(const char* file);

}  // namespace platform::ini
