// One first read as a program does it: a fresh process asks the profile functions for one
// value of one file and ends. Run by first_read_bench, which times whole processes.
//
//   first_read_probe FILE SECTION KEY     prints the value
//
// FILE is a host path; it is reached through drive Z:, the whole host file system.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ini/profile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE SECTION KEY\n", argv[0]);
        return 2;
    }
    std::string dos = "Z:" + std::filesystem::absolute(argv[1]).string();
    for (char& c : dos) {
        c = c == '/' ? '\\' : c;
    }
    char value[256];
    platform::ini::GetPrivateProfileString(argv[2], argv[3], "", value, sizeof value, dos.c_str());
    std::puts(value);
    return 0;
}
