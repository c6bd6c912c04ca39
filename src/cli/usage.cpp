/*
 * Writes the texts for --help and --version to the stream it is given. The help is one fixed block
 * followed by the exit codes, which are taken from ExitCodeTable and so follow that table by
 * themselves. The commands and options in the block are written by hand and have to be kept in
 * step with the command table and the option checks in Run.
 */
#include "cli/usage.h"

#include <iomanip>

#include "cli/exit_codes.h"
#include "quintl/app_info.h"

namespace cli {

void PrintHelp(std::ostream& out) {
    // A raw string literal: backslashes, quotes and line breaks are printed as they stand, so
    // C:\WINDOWS needs no escaping. A closing parenthesis directly followed by a double quote
    // would end it early. The text starts right after the opening parenthesis, which keeps a blank
    // line from coming first.
    out << R"(Usage: quintl-ini [OPTIONS] COMMAND FILE [ARGUMENTS]
Reads and changes Windows .INI files as the Windows profile functions do: names match
without regard to case and surrounding blanks, the first of two equal names wins, values
are raw (no quotes stripped), and a write changes only the lines it concerns, atomically.

Commands:
  get FILE SECTION KEY        print the value and a newline
  set FILE SECTION KEY VALUE  write one value (VALUE "-": one line from standard input)
  del FILE SECTION [KEY]      delete a key, or the section with all its keys
  sections FILE               list the section names, one a line, in file order
  keys FILE SECTION           list the key names of a section, one a line, in file order
  apply FILE                  make the edits read from standard input in one write, all or
                              none; one a line, fields separated by tabs:
                                set<TAB>SECTION<TAB>KEY<TAB>VALUE
                                del<TAB>SECTION[<TAB>KEY]
  dump FILE [--json]          print the whole file as JSON
  find [--section|--key|--value] PATTERN FILE...
                              print each section, key or value that holds PATTERN
                              (ASCII case not counting) as FILE<TAB>SECTION, and for a
                              key <TAB>KEY<TAB>VALUE, in file order; exit 1 when none
  diff FILE OTHER             print the sections and keys that read differently:
                              "- " what only FILE has, "+ " what only OTHER has, a
                              changed value as both; exit 0 when the two read the same,
                              1 when they differ

FILE is a host path (it holds a "/"), a DOS path such as C:\WINDOWS\WIN.INI, or a bare
name, which means the Windows directory of the prefix. "-" or /dev/stdin reads
standard input (get, sections, keys, dump, find, diff).

Options:
  --default TEXT   get: print TEXT (exit 0) when the file, section or key is missing
  --int            get: read the value as a signed 16-bit number, as GetPrivateProfileInt
  --changed-exit   set, del, apply: exit 12 when the file was already as asked
  --json           dump: JSON output (the only format); find, diff: the output as JSON
  --section, --key, --value
                   find: search only section names, key names or values (any of
                   them may be given; without one, all three)
  --prefix DIR     the prefix (default: $QUINTELL_PREFIX, else ~/.local/share/ini-quintell)
  -h, --help       print this help
  -v, --version    print the version
"--" ends the options, so that a value beginning with "--" can be given.

Examples:
  quintl-ini find --value progman SYSTEM.INI WIN.INI
  quintl-ini diff WIN.INI WIN.BAK || echo "the backup reads differently"

Exit codes:
)";
    for (const ExitCodeInfo& e : ExitCodeTable()) {
        // setw holds for the next item only, so it is set again for each row. It pads the code to
        // two places: 1 takes as much room as 12, and the meanings line up.
        out << "  " << std::setw(2) << ToInt(e.code) << "  " << e.meaning << '\n';
    }
    out << "\nSee quintl-ini(1).\n";
}

void PrintVersion(std::ostream& out) {
    // The two macros are joined to the text by literal concatenation, so both have to expand to
    // string literals. Nothing is written after the notice; a closing newline has to be part of
    // it.
    out << "quintl-ini (INI Quintell) " QUINTL_VERSION "\n" QUINTL_VERSION_NOTICE;
}

}  // namespace cli
