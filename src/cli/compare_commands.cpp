/*
 * Carries out the find and diff commands. Both turn a FILE operand into a target with
 * ResolveForReading and then into a document with LoadInput, and print what the ini library
 * reports on it as text or as JSON. A find goes on past a file that cannot be loaded, while a diff
 * ends there because it needs both documents. The exit code sums up the run: kNotFound stands for
 * no hit in a find and for differing files in a diff.
 */
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/input_file.h"
#include "cli/json_dump.h"
#include "platform/ini/ini_diff.h"
#include "platform/ini/ini_find.h"

namespace cli {
namespace {

using platform::ini::Change;
using platform::ini::FindHit;
using platform::ini::IniDocument;

// Writes by length, so a zero byte goes out like any other and a width set on the stream has no
// effect. The stream comes back so that calls can nest, the innermost writing first.
std::ostream& Text(std::ostream& out, std::string_view text) {
    return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One hit as a line: FILE TAB SECTION, then TAB KEY TAB VALUE for a key line. The value comes
// last and may itself hold tabs, as in apply's input.
void PrintHit(std::string_view file, const IniDocument& doc, const FindHit& hit, bool json,
              std::ostream& out) {
    const IniDocument::Section& s = doc.Sections()[hit.at.section];
    const std::string_view section = doc.SectionName(s);
    const char* field = hit.field == FindHit::Field::kSection ? "section"
                        : hit.field == FindHit::Field::kKey   ? "key"
                                                              : "value";
    if (hit.field == FindHit::Field::kSection) {
        if (json) {
            HitJson(file, field, section, nullptr, nullptr, out);
        } else {
            Text(Text(out, file) << '\t', section) << '\n';
        }
        return;
    }
    // Section hits have returned above, so at.key is read only for a hit on a key line. It counts
    // within this section's keys, not within the file.
    const IniDocument::Key& k = doc.BodyOf(s).keys[hit.at.key];
    const std::string_view key = doc.KeyName(k);
    const std::string_view value = doc.KeyValue(k);
    if (json) {
        HitJson(file, field, section, &key, &value, out);
    } else {
        Text(Text(Text(Text(out, file) << '\t', section) << '\t', key) << '\t', value) << '\n';
    }
}

// A changed key passes both tests and gives two lines, "- shell=a" and then "+ shell=b"; a removed
// key gives only the first, an added key only the second.
void PrintKey(const platform::ini::KeyDifference& k, std::ostream& out) {
    if (k.change != Change::kAdded) {
        Text(Text(out << "- ", k.name) << '=', k.before) << '\n';
    }
    if (k.change != Change::kRemoved) {
        Text(Text(out << "+ ", k.name) << '=', k.after) << '\n';
    }
}

}  // namespace

ExitCode RunFind(const Arguments& args, Streams io) {
    const std::string& pattern = args.operands[0];
    platform::ini::FindScope scope;
    // With no flag given, the scope keeps its own defaults. One flag is enough to set all three
    // fields, so the parts not asked for are then switched off.
    if (args.inSections || args.inKeys || args.inValues) {
        scope = {args.inSections, args.inKeys, args.inValues};
    }
    bool found = false;
    ExitCode failed = ExitCode::kOk;
    // Operand 0 is the pattern, so the files start at 1.
    for (std::size_t i = 1; i < args.operands.size(); ++i) {
        const std::string& name = args.operands[i];
        ExitCode code = ExitCode::kOk;
        const std::optional<TargetFile> file = ResolveForReading(name, io.err, code);
        // A name that did not resolve becomes an Input without a document that carries the code
        // ResolveForReading set, so the one test below covers both kinds of failure.
        const Input input = file ? LoadInput(name, *file, io.in, io.err) : Input{nullptr, code};
        if (!input.doc) {
            // The other files are still searched; the first failure is the answer.
            if (failed == ExitCode::kOk) {
                failed = input.code;
            }
            continue;
        }
        platform::ini::ForEachHit(*input.doc, pattern, scope, [&](const FindHit& hit) {
            found = true;
            PrintHit(name, *input.doc, hit, args.json, io.out);
            return true;
        });
    }
    // A failure outranks hits already printed: kOk and kNotFound are given only when each file
    // could be searched.
    if (failed != ExitCode::kOk) {
        return failed;
    }
    return found ? ExitCode::kOk : ExitCode::kNotFound;
}

ExitCode RunDiff(const Arguments& args, Streams io) {
    // Held until the function returns, so whatever the differences refer to in the documents
    // outlives the printing.
    std::shared_ptr<const IniDocument> docs[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& name = args.operands[i];
        ExitCode code = ExitCode::kOk;
        const std::optional<TargetFile> file = ResolveForReading(name, io.err, code);
        if (!file) {
            return code;
        }
        Input input = LoadInput(name, *file, io.in, io.err);
        if (!input.doc) {
            return input.code;
        }
        docs[i] = std::move(input.doc);
    }
    const std::vector<platform::ini::SectionDifference> diff =
        platform::ini::DiffDocuments(*docs[0], *docs[1]);
    if (args.json) {
        DiffJson(diff, io.out);
    } else {
        for (const auto& s : diff) {
            // The mark belongs to the section as a whole; one present in both files gets two
            // spaces, which keeps its bracket in line with the marked ones.
            const char* mark = s.change == Change::kAdded     ? "+ "
                               : s.change == Change::kRemoved ? "- "
                                                              : "  ";
            Text(io.out << mark << '[', s.name) << "]\n";
            for (const auto& k : s.keys) {
                PrintKey(k, io.out);
            }
        }
    }
    return diff.empty() ? ExitCode::kOk : ExitCode::kNotFound;
}

}  // namespace cli
