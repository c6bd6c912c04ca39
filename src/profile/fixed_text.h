#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/ini/line_limit.h"

namespace profile {

// An 8-bit text of at most Capacity bytes, the kind every field of the program's records is.
// Every copy into it is cut at Capacity bytes; callers that must not cut test the length
// first. The text is held in a string, so a large capacity costs only what the text takes.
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

    void Assign(std::string_view text) { text_.assign(text.substr(0, Capacity)); }

    void Clear() { text_.clear(); }

    const char* c_str() const { return text_.c_str(); }
    std::string_view view() const { return text_; }
    std::string str() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }

    operator std::string_view() const { return view(); }  // NOLINT: implicit by design

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

  private:
    std::string text_;
};

// A section name, key name or value, whole up to the one line limit.
using EntryText = FixedText<platform::ini::kMaxLineLength>;
// A full DOS path, whole up to the host's PATH_MAX.
using PathText = FixedText<platform::dos::kMaxPathLength>;

}  // namespace profile
