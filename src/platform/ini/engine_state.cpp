/*
 * Holds the engine's process-wide mutex and remembered paths, each constructed on first call.
 */
#include "platform/ini/engine_state.h"

namespace platform::ini {

std::mutex& EngineMutex() {
    static std::mutex m;
    return m;
}

ProfileHostPaths& HostPaths() {
    static ProfileHostPaths paths;
    return paths;
}

}  // namespace platform::ini
