#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The key names of one section, handed out one at a time from one process-wide buffer that
// lives from LoadKeyList to FreeKeyList. The one-argument forms (section only) address WIN.INI;
// the others the file given by its full DOS path.
namespace profile {

bool SectionHasKeys(std::string_view section);
bool SectionHasKeys(std::string_view fullPath, std::string_view section);

// Finds a buffer size that holds the section's key-name list (from 1024 up in steps of 256)
// and allocates the buffer.
void LoadKeyList(std::string_view section);
void LoadKeyList(std::string_view fullPath, std::string_view section);

// The Nth key name (N from 1), read afresh into the buffer; empty past the last name.
std::string GetKey(std::string_view section, int n);
std::string GetKey(std::string_view fullPath, std::string_view section, int n);

void FreeKeyList();

// The size the last LoadKeyList chose, and whether the buffer is present.
std::uint32_t KeyBufferSize();
bool KeyBufferPresent();

// The names the loop SectionHasKeys, LoadKeyList, GetKey(1, 2, ...) until empty, FreeKeyList
// gives, from one read of the list. Leaves the process-wide buffer alone.
std::vector<std::string> AllKeyNames(std::string_view section);
std::vector<std::string> AllKeyNames(std::string_view fullPath, std::string_view section);

}  // namespace profile
