#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/line_change.h"

// The writes this window made, for each file, newest last: what Undo takes back and Redo makes
// again. Kept while the program runs; files are told apart by their full DOS path, any case.
namespace editor {

enum class WriteKind { kSave, kNewSection, kNewKey, kDeleteSection, kDeleteKey, kRestore };

struct WrittenChange {
    WriteKind kind = WriteKind::kSave;
    LineChange lines;
    // The entry chosen before the write and after it (sections without brackets): an undo
    // shows the first again, a redo the second.
    std::string sectionBefore, keyBefore;
    std::string sectionAfter, keyAfter;
};

// "the save of Dev in [Ports]", "the new section [Ports]", ...: what the confirmation and the
// status line name.
std::string Describe(const WrittenChange& change);

class WriteHistory {
  public:
    // A new write of this window: the one newest to undo; what was undone before is gone.
    void Record(std::string_view fullPath, WrittenChange change);

    bool CanUndo(std::string_view fullPath) const;
    bool CanRedo(std::string_view fullPath) const;
    // The change an undo (resp. redo) would make; only when CanUndo (CanRedo).
    const WrittenChange& NextUndo(std::string_view fullPath) const;
    const WrittenChange& NextRedo(std::string_view fullPath) const;
    // After the undo (redo) was written: the change moves to the other list.
    void Undone(std::string_view fullPath);
    void Redone(std::string_view fullPath);

  private:
    struct FileHistory {
        std::vector<WrittenChange> done;
        std::vector<WrittenChange> undone;
    };
    static std::string Key(std::string_view fullPath);
    const FileHistory* Find(std::string_view fullPath) const;

    std::map<std::string, FileHistory> files_;
};

}  // namespace editor
