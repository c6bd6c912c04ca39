/*
 * Keeps the lock in a function-local static, usable even during static initialisation.
 */
#include "platform/ini/profile_mutex.h"

namespace platform::ini {

std::mutex& ProfileMutex() {
    static std::mutex m;
    return m;
}

}  // namespace platform::ini
