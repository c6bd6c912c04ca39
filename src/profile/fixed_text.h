#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace profile {

// A zero-terminated 8-bit text in a fixed array of Capacity + 1 bytes. Every copy into it is
// cut at Capacity bytes, the way the program's records have always behaved; nothing ever
// writes past the array.
template <std::size_t Capacity>
class FixedText {
  public:
    static constexpr std::size_t kCapacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

    FixedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), Capacity);
        if (n > 0) {  // an empty view may hold no pointer at all
            std::memmove(data_, text.data(), n);
        }
        data_[n] = '\0';
    }

    void Clear() { data_[0] = '\0'; }

    const char* c_str() const { return data_; }
    char* data() { return data_; }  // for APIs that fill a buffer of kCapacity + 1 bytes
    std::string_view view() const { return std::string_view(data_); }
    std::string str() const { return std::string(data_); }
    std::size_t size() const { return std::strlen(data_); }
    bool empty() const { return data_[0] == '\0'; }

    operator std::string_view() const { return view(); }  // NOLINT: implicit by design

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

  private:
    char data_[Capacity + 1] = {};
};

}  // namespace profile
