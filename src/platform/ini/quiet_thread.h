#pragma once

#include <functional>
#include <future>

// Work split in two for a large file: one half on a thread of its own, which takes no signal,
// so that the program's handlers keep running where they did. Internal to the engine and the
// lists built on it.
namespace platform::ini {

// Runs `work` on such a thread; an invalid future where no thread could be started, and the
// caller then does the work itself. An exception `work` throws comes out of the future's get.
std::future<void> StartQuietly(const std::function<void()>& work);

}  // namespace platform::ini
