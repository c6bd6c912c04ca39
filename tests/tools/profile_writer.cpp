// A separate program that writes through the profile functions, for tests that need writers in
// processes of their own. The prefix comes from QUINTELL_PREFIX.
//
//   profile_writer FILE SECTION KEY COUNT
//
// Writes KEY<i>=<i> for i = 0 .. COUNT-1, one write each; with COUNT < 0, writes KEY=<i> for
// ever (until killed). Each failed write prints a line "<i> <step>" (the step by its name in
// write_failure.h) to standard output. The exit code is the number of failed writes, at most 100.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini/profile.h"
#include "platform/ini/write_failure.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        return 101;
    }
    platform::ini::IgnoreFileSizeSignal();
    const char* file = argv[1];
    const char* section = argv[2];
    const std::string key = argv[3];
    const long count = std::strtol(argv[4], nullptr, 10);
    int failed = 0;
    for (long i = 0; count < 0 || i < count; ++i) {
        const std::string value = std::to_string(i);
        const std::string name = count < 0 ? key : key + value;
        if (!platform::ini::WritePrivateProfileString(section, name.c_str(), value.c_str(), file)) {
            ++failed;
            const std::string step(
                platform::ini::WriteStepName(platform::ini::LastWriteFailure().step));
            std::printf("%ld %s\n", i, step.c_str());
        }
    }
    return failed > 100 ? 100 : failed;
}
