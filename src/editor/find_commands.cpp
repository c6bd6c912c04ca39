// Find and Find Next: section names, key names and values of the open file in file order from
// the chosen entry on, or every .INI file of the current directory, as the profile functions
// compare names (ASCII case aside).
#include <string>
#include <vector>

#include "editor/control_ids.h"
#include "editor/document_text.h"
#include "editor/dos_paths.h"
#include "editor/editor.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "profile/file_utils.h"

namespace editor {

namespace {

// A directory search stops listing here: more hits than anyone reads in a list.
constexpr std::size_t kMostDirectoryHits = 5000;

// The name is a view, so `doc` must outlive its use. `at` must come from this same document, as
// its section number is used as an index unchecked.
std::string_view SectionNameAt(const platform::ini::IniDocument& doc,
                               platform::ini::FindPosition at) {
    return doc.SectionName(doc.Sections()[at.section]);
}

std::string_view KeyNameAt(const platform::ini::IniDocument& doc, platform::ini::FindPosition at) {
    // A hit on the section header has no key, and kHeader must not be used as an index into
    // body.keys; the empty name stands for the section alone.
    if (at.key == platform::ini::FindPosition::kHeader) {
        return {};
    }
    const auto& body = doc.BodyOf(doc.Sections()[at.section]);
    return doc.KeyName(body.keys[at.key]);
}

}  // namespace

// A listed file is enough, since a directory search needs no open one; Find itself copes with an
// open file it cannot read.
bool Editor::CanFind() const {
    return profile::FileExists(state_.FullPath) || view_.List(ids::IDC_FILES).Count() > 0;
}

bool Editor::CanFindNext() const {
    return !lastFind_.pattern.empty() && profile::FileExists(state_.FullPath);
}

void Editor::Find() {
    if (!CanFind()) {
        return;
    }
    const std::optional<FindRequest> request = view_.AskFind(lastFind_);
    if (!request || request->pattern.empty()) {
        return;
    }
    // Kept before the search, whatever that finds, so FindNext can repeat the pattern; after a
    // directory search it goes on in the open file only.
    lastFind_ = *request;
    if (request->everyFile) {
        FindInDirectory(request->pattern);
        return;
    }
    const auto doc = ReadDocument(state_.FullPath);
    if (!doc) {
        view_.SetStatusTexts("No file is open to search.", "");
        return;
    }
    // The chosen entry itself is searched too, so repeating Find may stay on it, while FindNext
    // starts one position later. An entry no longer in the file starts the search at the top.
    const auto from = platform::ini::PositionOf(*doc, state_.Section, state_.Key);
    SearchFrom(*doc, from.value_or(platform::ini::FindPosition{}));
}

void Editor::FindNext() {
    if (!CanFindNext()) {
        Find();
        return;
    }
    const auto doc = ReadDocument(state_.FullPath);
    if (!doc) {
        return;
    }
    const auto at = platform::ini::PositionOf(*doc, state_.Section, state_.Key);
    SearchFrom(*doc, at ? platform::ini::PositionAfter(*doc, *at) : platform::ini::FindPosition{});
}

void Editor::SearchFrom(const platform::ini::IniDocument& doc, platform::ini::FindPosition from) {
    const platform::ini::FindScope scope;
    const std::string& pattern = lastFind_.pattern;
    std::optional<platform::ini::FindHit> hit = platform::ini::FindNext(doc, pattern, scope, from);
    bool wrapped = false;
    // The second pass covers the whole file, but the first found nothing from `from` on, so its
    // hit lies before `from`: starting in section 3 with the only match in section 1 reports a
    // wrap. From the top, a second pass would only repeat the first.
    if (!hit && from != platform::ini::FindPosition{}) {
        hit = platform::ini::FindNext(doc, pattern, scope, {});
        wrapped = hit.has_value();
    }
    if (!hit) {
        view_.SetStatusTexts("Not found: " + pattern, state_.FileName);
        return;
    }
    // A move like any other: a typed value is asked about first.
    if (!MayDropValue()) {
        return;
    }
    ShowEntry(SectionNameAt(doc, hit->at), KeyNameAt(doc, hit->at), false);
    view_.SetStatusTexts((wrapped ? "Found from the top of the file: " : "Found: ") + pattern,
                         state_.FileName);
}

void Editor::FindInDirectory(const std::string& pattern) {
    // GetCurrentDir answers for the current drive, so that is first set to the open path's;
    // otherwise names from the file list could be joined to another drive's directory. front()
    // needs a path that is not empty.
    if (!state_.FullPath.empty()) {
        platform::dos::SetCurrentDrive(state_.FullPath.view().front());
    }
    const std::string dir = platform::dos::GetCurrentDir();
    const ListView& files = view_.List(ids::IDC_FILES);
    std::vector<FoundEntry> hits;
    view_.PutUpWaitCursor();
    view_.ShowStatus(STATUS_PROCESSING, "the directory's .INI files");
    for (int i = 0; i < files.Count() && hits.size() < kMostDirectoryHits; ++i) {
        const std::string name(files.Entry(i));
        const auto doc = ReadDocument(JoinDosPath(dir, name));
        if (!doc) {
            continue;
        }
        platform::ini::ForEachHit(
            *doc, pattern, platform::ini::FindScope{}, [&](const platform::ini::FindHit& hit) {
                FoundEntry entry;
                entry.file = name;
                entry.section = SectionNameAt(*doc, hit.at);
                entry.key = KeyNameAt(*doc, hit.at);
                if (hit.at.key != platform::ini::FindPosition::kHeader) {
                    const auto& body = doc->BodyOf(doc->Sections()[hit.at.section]);
                    entry.value = doc->KeyValue(body.keys[hit.at.key]);
                }
                hits.push_back(std::move(entry));
                // Stops inside a file as the loop condition stops between files: the 5000th hit is
                // kept and ends both.
                return hits.size() < kMostDirectoryHits;
            });
    }
    view_.RestoreCursor();
    view_.ShowStatus(STATUS_READY);
    if (hits.empty()) {
        view_.SetStatusTexts("Not found: " + pattern, "");
        return;
    }
    const std::optional<std::size_t> chosen = view_.ChooseFoundEntry(hits);
    if (!chosen || *chosen >= hits.size()) {
        return;
    }
    const FoundEntry& hit = hits[*chosen];
    // Another file, or an open one that is gone, is opened through the file list, where
    // FileSelected asks about a typed value; for the same file MayDropValue asks here instead.
    if (!platform::dos::AsciiEqualIgnoreCase(hit.file, state_.FileName) ||
        !profile::FileExists(state_.FullPath)) {
        if (view_.List(ids::IDC_FILES).SelectEntry(hit.file) < 0) {
            return;
        }
        // The file's choice asks about a typed value, and may be cancelled.
        FileSelected();
        // A name that still differs means the hit's file was not opened, and ShowEntry would look
        // for the entry in the wrong one.
        if (!platform::dos::AsciiEqualIgnoreCase(hit.file, state_.FileName)) {
            return;
        }
    } else if (!MayDropValue()) {
        return;
    }
    ShowEntry(hit.section, hit.key, false);
    view_.SetStatusTexts("Found: " + pattern, state_.FileName);
}

}  // namespace editor
