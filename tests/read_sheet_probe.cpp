// Reads one sheet file as the window's Open does and tells what it cost:
// prints the peak memory of the reading in KiB, as getrusage measures it for a
// process that did nothing else, then the fault (its kind as a number, then
// its args, a line each), or nothing more for a sheet. Exits with 0 when the
// reading ran to its end.
//   read_sheet_probe FILE
//
// The reading runs in a child of this small process: a child's peak counts
// the memory of the process it was forked from, and the test that starts the
// probe is large.
#include "sheet/sheet.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    int output[2];
    if (::pipe(output) != 0) return 3;
    const pid_t child = ::fork();
    if (child < 0) return 3;
    if (child == 0) {
        ::close(output[0]);
        const sheet::ReadResult read = sheet::readSheetFile(argv[1], 160, measure::NumberFormat{});
        std::string said;
        if (read.fault) {
            said += std::to_string(static_cast<int>(read.fault->kind)) + "\n";
            for (const std::string& arg : read.fault->args) said += arg + "\n";
        }
        const bool sent =
            ::write(output[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(output[1]);
    std::string said;
    char block[256];
    for (ssize_t got; (got = ::read(output[0], block, sizeof block)) > 0;)
        said.append(block, static_cast<std::size_t>(got));
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 5;
    std::printf("%ld\n%s", usage.ru_maxrss, said.c_str());
    return 0;
}
