/*
 * Keeps two stacks of changes for each file, done and undone, and puts a change into words for the
 * user. A new write goes onto done and empties undone; an undo or redo moves the newest change
 * from one stack to the other, so the back of each vector is the next to go. The caller asks
 * CanUndo or CanRedo, reads the change, writes the file, and only then reports it with Undone or
 * Redone.
 */
#include "editor/write_history.h"

#include <utility>

#include "platform/dos/ascii_case.h"

namespace editor {

std::string Describe(const WrittenChange& change) {
    switch (change.kind) {
        case WriteKind::kSave:
            return "the save of " + change.keyAfter + " in [" + change.sectionAfter + "]";
        case WriteKind::kNewSection:
            return "the new section [" + change.sectionAfter + "]";
        case WriteKind::kNewKey:
            return "the new key " + change.keyAfter + " in [" + change.sectionAfter + "]";
        case WriteKind::kDeleteSection:
            return "the deletion of section [" + change.sectionBefore + "]";
        case WriteKind::kDeleteKey:
            return "the deletion of key " + change.keyBefore + " in [" + change.sectionBefore + "]";
        case WriteKind::kRestore:
            return "the restore from the backup";
    }
    return {};
}

std::string WriteHistory::Key(std::string_view fullPath) {
    return platform::dos::AsciiUpperCopy(fullPath);
}

const WriteHistory::FileHistory* WriteHistory::Find(std::string_view fullPath) const {
    // Looked up with find, not operator[], so that asking about a file never written adds no
    // entry.
    const auto it = files_.find(Key(fullPath));
    return it == files_.end() ? nullptr : &it->second;
}

void WriteHistory::Record(std::string_view fullPath, WrittenChange change) {
    FileHistory& file = files_[Key(fullPath)];
    file.done.push_back(std::move(change));
    file.undone.clear();
}

bool WriteHistory::CanUndo(std::string_view fullPath) const {
    const FileHistory* file = Find(fullPath);
    return file != nullptr && !file->done.empty();
}

bool WriteHistory::CanRedo(std::string_view fullPath) const {
    const FileHistory* file = Find(fullPath);
    return file != nullptr && !file->undone.empty();
}

const WrittenChange& WriteHistory::NextUndo(std::string_view fullPath) const {
    // The reference points into the stored list, which a later Record or Undone may change:
    // UndoOrRedo copies it first.
    return Find(fullPath)->done.back();
}

const WrittenChange& WriteHistory::NextRedo(std::string_view fullPath) const {
    return Find(fullPath)->undone.back();
}

void WriteHistory::Undone(std::string_view fullPath) {
    FileHistory& file = files_[Key(fullPath)];
    // Undoing B, then A leaves undone as B, A, so the next redo takes A first.
    file.undone.push_back(std::move(file.done.back()));
    file.done.pop_back();
}

void WriteHistory::Redone(std::string_view fullPath) {
    FileHistory& file = files_[Key(fullPath)];
    file.done.push_back(std::move(file.undone.back()));
    file.undone.pop_back();
}

}  // namespace editor
