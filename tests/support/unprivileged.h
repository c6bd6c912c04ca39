#pragma once

#include <functional>

// Runs `body` in a child process that, when started as root, has switched to the user and
// group nobody (65534), so that permission checks apply as they do to an ordinary user.
// Returns the child's exit code (body's result), or -1 when the child could not be run or
// did not exit normally. The child ends with _exit and runs no test framework code.
int RunUnprivileged(const std::function<int()>& body);

// Runs `body` in a child process as the same user, for what must not touch the test process
// itself (resource limits, signal dispositions). The result as for RunUnprivileged.
int RunInChild(const std::function<int()>& body);
