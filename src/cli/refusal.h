#pragma once

#include <string>

#include "platform/ini/profile_batch.h"

// Why the engine refuses an edit (ProfileStatus::kRefused): which name or value, and what in
// it would not read back as written.
namespace cli {

// For example "key name \";x\": begins with \";\", so it would read as a comment". Empty when
// the edit is one the engine takes.
std::string WhyRefused(const platform::ini::ProfileEdit& edit);

}  // namespace cli
