#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/profile_lists.h"

// Names as spans of one text that the list keeps alive without copying it: the section headers
// of a file as views into the engine's own copy of the file, so that listing half a million
// sections costs 8 bytes a name instead of a string each.
namespace profile {

class NameList {
  public:
    // Where a name stands in the text.
    using Span = platform::ini::TextSpan;

    NameList() = default;
    // Views into `text`, which `owner` keeps alive; every span lies within it. `bracketed`
    // tells that every name is "[" name "]" with no blank inside either bracket, as the
    // engine's index of a file may know of its section headers without reading them again.
    NameList(std::shared_ptr<const void> owner, std::string_view text, std::vector<Span> spans,
             bool bracketed = false);
    // The names copied into a text of the list's own.
    explicit NameList(const std::vector<std::string>& names);

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return text_.substr(spans_[i].start, spans_[i].size);
    }
    std::vector<std::string> Strings() const;

    const std::shared_ptr<const void>& Owner() const { return owner_; }
    std::string_view Text() const { return text_; }
    const std::vector<Span>& Spans() const { return spans_; }
    // Known to be "[" name "]" each, no blank inside either bracket; false where not known.
    bool Bracketed() const { return bracketed_; }
    // The spans, handed over; the list keeps its text and is empty afterwards.
    std::vector<Span> TakeSpans();

  private:
    std::shared_ptr<const void> owner_;
    std::string_view text_;
    std::vector<Span> spans_;
    bool bracketed_ = false;
};

}  // namespace profile
