#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/json_dump.h"
#include "cli/status_report.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_batch.h"

namespace cli {
namespace {

using platform::ini::ProfileStatus;

// No value read back can be a line break, so this default tells a missing key from any value.
constexpr const char* kMissing = "\n";

// The result of a profile read into a buffer grown until nothing is cut: `cutAt` is the result
// that means the text did not fit (size - 1 for a value, size - 2 for a key list).
template <typename Read>
std::string ReadWhole(Read read, int cutBy) {
    std::vector<char> buffer(4096);
    for (;;) {
        const int size = static_cast<int>(buffer.size());
        const int n = read(buffer.data(), size);
        if (n < size - cutBy || buffer.size() >= static_cast<std::size_t>(INT_MAX / 2)) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 4);
    }
}

// The file's document, or the report of why there is none.
bool Load(const TargetFile& file, const std::string& name, std::ostream& err,
          platform::ini::LoadedProfile& loaded, ExitCode& code) {
    loaded = platform::ini::LoadProfileFile(file.host);
    if (loaded.status == ProfileStatus::kOk) {
        return true;
    }
    code = ReportStatus(err, name, loaded.status, loaded.error);
    return false;
}

}  // namespace

ExitCode RunGet(const Arguments& args, const TargetFile& file, Streams io) {
    const std::string& name = args.operands[0];
    const std::string& section = args.operands[1];
    const std::string& key = args.operands[2];
    int intDefault = 0;
    if (args.asInt && args.defaultText) {
        try {
            std::size_t used = 0;
            intDefault = std::stoi(*args.defaultText, &used);
            if (used != args.defaultText->size()) {
                throw std::invalid_argument("trailing text");
            }
        } catch (const std::exception&) {
            ReportError(io.err, "--default with --int needs a whole number");
            return ExitCode::kUsage;
        }
    }

    const auto read = [&](char* buffer, int size) {
        return platform::ini::GetPrivateProfileString(section.c_str(), key.c_str(), kMissing,
                                                      buffer, size, file.dos.c_str());
    };
    // Most gets find their value, and the profile functions read one value of a file without
    // loading it whole: only a value not found needs the file's state, to tell why.
    if (!args.asInt) {
        if (const std::string value = ReadWhole(read, 1); value != kMissing) {
            io.out << value << '\n';
            return ExitCode::kOk;
        }
    }
    // A missing file gives the default, as it does to the profile functions.
    const platform::ini::LoadedProfile loaded = platform::ini::LoadProfileFile(file.host);
    if (loaded.status != ProfileStatus::kOk &&
        !(loaded.status == ProfileStatus::kMissingFile && args.defaultText)) {
        return ReportStatus(io.err, name, loaded.status, loaded.error);
    }
    const std::string value = loaded.doc ? ReadWhole(read, 1) : std::string(kMissing);
    if (value == kMissing) {
        if (!args.defaultText) {
            ReportError(io.err, name + ": no key \"" + key + "\" in section [" + section + "]");
            return ExitCode::kNotFound;
        }
        if (args.asInt) {
            io.out << static_cast<short>(intDefault) << '\n';
        } else {
            io.out << *args.defaultText << '\n';
        }
        return ExitCode::kOk;
    }
    if (args.asInt) {
        io.out << platform::ini::GetPrivateProfileInt(section.c_str(), key.c_str(), 0,
                                                      file.dos.c_str())
               << '\n';
    } else {
        io.out << value << '\n';
    }
    return ExitCode::kOk;
}

ExitCode RunSections(const Arguments& args, const TargetFile& file, Streams io) {
    platform::ini::LoadedProfile loaded;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, args.operands[0], io.err, loaded, code)) {
        return code;
    }
    for (const auto& s : loaded.doc->Sections()) {
        // A name with a zero byte cannot be asked for by any command, so it is not listed,
        // as the key list leaves such keys out.
        const std::string_view section = loaded.doc->SectionName(s);
        if (section.find('\0') == std::string_view::npos) {
            io.out << section << '\n';
        }
    }
    return ExitCode::kOk;
}

ExitCode RunKeys(const Arguments& args, const TargetFile& file, Streams io) {
    const std::string& name = args.operands[0];
    const std::string& section = args.operands[1];
    platform::ini::LoadedProfile loaded;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, name, io.err, loaded, code)) {
        return code;
    }
    if (loaded.doc->FindSection(section) == nullptr) {
        ReportError(io.err, name + ": no section [" + section + "]");
        return ExitCode::kNotFound;
    }
    loaded.doc.reset();
    const std::string list = ReadWhole(
        [&](char* buffer, int size) {
            return platform::ini::GetPrivateProfileString(section.c_str(), nullptr, "", buffer,
                                                          size, file.dos.c_str());
        },
        2);
    // Each name ends in a zero byte.
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        io.out.write(list.data() + start, static_cast<std::streamsize>(end - start)) << '\n';
        start = end + 1;
    }
    return ExitCode::kOk;
}

ExitCode RunDump(const Arguments& args, const TargetFile& file, Streams io) {
    platform::ini::LoadedProfile loaded;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, args.operands[0], io.err, loaded, code)) {
        return code;
    }
    DumpJson(*loaded.doc, io.out);
    return ExitCode::kOk;
}

}  // namespace cli
