#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Growing a string by bytes a read writes, without setting them to zero first. A file-sized
// string grown by resize() is written twice, once with zeros and once by the read; the zeros
// also fault in every page before the read does. Internal to the engine.
namespace platform::ini {

// Asks `fill` to write up to `count` bytes after the end of `text` and keeps as many as it says
// it wrote (at most `count`): `text` grows by exactly that. `fill` is given where to write and
// the room there, and must not throw.
using FillBytes = std::function<std::size_t(char* into, std::size_t room)>;
void AppendFilled(std::string& text, std::size_t count, const FillBytes& fill);

}  // namespace platform::ini
