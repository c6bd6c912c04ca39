#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>

// Runs `body` in a child process that, when started as root, has switched to the user and
// group nobody (65534), so that permission checks apply as they do to an ordinary user.
// Started as an ordinary user, the child stays that user. Returns the child's exit code
// (body's result), or -1 when the child could not be run or did not exit normally. The child
// ends with _exit and runs no test framework code.
int RunUnprivileged(const std::function<int()>& body);

// Runs `body` in a child process as the same user, for what must not touch the test process
// itself (resource limits, signal dispositions). The result as for RunUnprivileged.
int RunInChild(const std::function<int()>& body);

// Puts the calling process, which must have no other thread, in a mount namespace of its own
// whose mounts reach no other process: as root directly, as an ordinary user inside a user
// namespace of its own in which it is root and keeps its own user and group outside. False
// where the system allows neither.
bool EnterOwnMountNamespace();

// Gives `path`, made by the test, the rights that `mode` grants a user who neither owns the
// path nor is in its group, as the child of RunUnprivileged will see them. As root the path is
// root's and that child is nobody, so `mode` is set as it is. As an ordinary user the path is
// the user's own, and the owner class alone decides for its owner: the owner bits are set to
// the bits `mode` gives others, the group bits to those `mode` gives the owner (so that a file
// still has the write bits its owner would have), and the other bits stay. 0644 becomes 0464,
// 0755 becomes 0575, 0700 becomes 0070. False when the mode cannot be set.
bool ChmodForAnotherUser(const std::filesystem::path& path, mode_t mode);
