#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ini/ini_document.h"
#include "platform/ini/profile_batch.h"

// A batch of edits made in one pass over the file: the bytes the same edits leave when made one
// by one on the file each write leaves, without a copy and an index of the whole text per edit.
namespace platform::ini {

struct OnePassResult {
    // False when the batch is not one this pass makes: the caller makes the edits one by one.
    // Those are batches whose edits meet (a key both set and deleted, a deleted section named
    // by another edit, a delete that moves the place a new key or section goes or the line
    // ends around it, a delete from the start of the text), a text that would pass
    // IniDocument::kMaxSize on the way, and a set a UTF-16 file cannot spell.
    bool made = false;
    bool changed = false;
    // The new text in the document's terms (its Bytes()) when it changed, as pieces that follow
    // each other: views into the document, into the edits, into `text` and into constant text,
    // valid as long as those are.
    std::vector<std::string_view> pieces;
    // Text of the pieces that neither the document nor the edits hold: the lines the sets add.
    std::vector<std::unique_ptr<char[]>> text;
};

// Every edit of `edits`, which have passed the checks of the profile functions' write, in
// order on `doc`.
OnePassResult ApplyEditsInOnePass(const IniDocument& doc, std::span<const ProfileEdit> edits);

}  // namespace platform::ini
