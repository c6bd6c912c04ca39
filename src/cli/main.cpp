#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/run.h"

int main(int argc, char** argv) {
    // A file-size limit or a full disk must fail the write, not kill the process mid-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> words(argv + 1, argv + argc);
    const int code = cli::Run(words, std::cin, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout.good()) {
        // What was asked for did not reach the reader: no script may take it as an answer.
        std::cerr << "quintl-ini: standard output: write error\n";
        return cli::ToInt(cli::ExitCode::kWriteFailed);
    }
    return code;
}
