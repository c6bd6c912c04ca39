/*
 * Keeps names as start and size pairs into one text, which a shared owner holds alive for as long
 * as the list needs it.
 */
#include "profile/name_list.h"

#include <stdexcept>
#include <utility>

namespace profile {

NameList::NameList(std::shared_ptr<const void> owner, std::string_view text,
                   std::vector<Span> spans, bool bracketed)
    : owner_(std::move(owner)), text_(text), spans_(std::move(spans)), bracketed_(bracketed) {}

NameList::NameList(const std::vector<std::string>& names) {
    std::size_t total = 0;
    for (const std::string& name : names) {
        total += name.size();
    }
    // Spans hold 32-bit positions, so a longer total is refused before the casts below could wrap.
    if (total > UINT32_MAX) {
        throw std::length_error("names too long for one list");
    }
    auto text = std::make_shared<std::string>();
    text->reserve(total);
    spans_.reserve(names.size());
    for (const std::string& name : names) {
        spans_.push_back(Span{static_cast<std::uint32_t>(text->size()),
                              static_cast<std::uint32_t>(name.size())});
        *text += name;
    }
    // The view is taken after the last append, and moving the pointer leaves the string itself in
    // place, so the view stays valid.
    text_ = *text;
    owner_ = std::move(text);
}

std::vector<std::string> NameList::Strings() const {
    std::vector<std::string> names;
    names.reserve(spans_.size());
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        names.emplace_back((*this)[i]);
    }
    return names;
}

std::vector<NameList::Span> NameList::TakeSpans() {
    // Hands the spans over without copying them and leaves the list empty.
    return std::exchange(spans_, {});
}

}  // namespace profile
