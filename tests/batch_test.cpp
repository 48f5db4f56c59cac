// The batch conversion run as its own process, the way a shell or a script
// runs it: stopped by signals halfway, fed an endless or a very long input,
// and started with little or nothing in its environment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// "Velmora 1.2.3\n": the name, three dotted numbers, one line.
bool isVersionLine(std::string_view text) {
    if (!text.starts_with("Velmora ") || !text.ends_with('\n')) return false;
    text = text.substr(8, text.size() - 9);
    int numbers = 0;
    for (;;) {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0) return false;
        ++numbers;
        text.remove_prefix(digits);
        if (text.empty()) return numbers == 3;
        if (text.front() != '.') return false;
        text.remove_prefix(1);
    }
}

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kHeader =
    "Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale";
// 25.4 typed in the Millimetres box, at the default scale of 1:160.
constexpr std::string_view kInchLine = "0.000,1.000,25.4,0.159,0.006,,Millimetres,1:160";
// Peak resident memory the conversion may reach, in KiB, however long its input.
constexpr long kMemoryBound = 64 * 1024;
// Generous bounds on waiting for the program, so that a hang fails instead of
// stalling the run; they are no measure of speed.
constexpr auto kAppears = 20s;
constexpr auto kEnds = 180s;

// AddressSanitizer maps shadow memory for everything the program touches, so
// its resident size says nothing about the program's own buffers there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

// Table rows print as their names in test listings.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A fresh folder of its own for each test, removed with what it holds.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "velmora-batch-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }
    // The replacing files the program has under way, or left behind.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".velmora-")) found.push_back(name);
        }
        return found;
    }

private:
    fs::path path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

// A converted file whose rows all hold the same length: its line count, its
// first line, and the first later line that is not `row`, if any.
struct Lines {
    std::size_t count = 0;
    std::string first;
    std::string stray;
};
Lines readLines(const std::string& path, std::string_view row) {
    Lines lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line); ++lines.count) {
        if (lines.count == 0) {
            lines.first = line;
        } else if (line != row && lines.stray.empty()) {
            lines.stray = "line " + std::to_string(lines.count + 1) + ": " + line;
        }
    }
    return lines;
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry{*variable};
        const std::string_view name = entry.substr(0, entry.find('='));
        bool removed = false;
        for (const std::string& unwanted : names) removed = removed || name == unwanted;
        if (!removed) kept.emplace_back(entry);
    }
    return kept;
}

struct Launch {
    std::vector<std::string> arguments;    // after the program's name
    std::vector<std::string> environment;  // as execve takes it
    int input = -1;                        // standard input; -1 for /dev/null
    int ignored = 0;                       // a signal ignored from the start, as nohup does
    std::string output = "/dev/null";      // where standard output goes
    std::string error = "/dev/null";       // where standard error goes
};

struct Ended {
    bool inTime = false;
    int status = 0;
    long peakKiB = 0;  // the largest resident size it reached
};

// The program, started as a shell would start it: the stop signals at their
// defaults (whatever the test runner left) but for the one to ignore. A test
// that stops early kills it rather than leave it waiting on its input.
class Child {
public:
    explicit Child(Launch launch) {
        std::vector<char*> argv{const_cast<char*>(VELMORA_PROGRAM)};
        for (std::string& argument : launch.arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : launch.environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) exec(launch, argv, envp);
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    bool send(int signal) const { return ::kill(pid_, signal) == 0; }

    // Waits for the end; kills the program when it runs past kEnds.
    Ended finish() {
        Ended ended;
        rusage usage{};
        for (const Clock::time_point deadline = Clock::now() + kEnds;;) {
            const pid_t got = ::wait4(pid_, &ended.status, WNOHANG, &usage);
            ended.inTime = got == pid_;
            if (got == pid_ || (got < 0 && errno != EINTR)) break;
            if (Clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::wait4(pid_, &ended.status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        pid_ = -1;
        ended.peakKiB = usage.ru_maxrss;
        return ended;
    }

private:
    // Only async-signal-safe calls here: the test may have threads.
    [[noreturn]] static void exec(const Launch& launch, std::vector<char*>& argv,
                                  std::vector<char*>& envp) {
        const int input = launch.input >= 0 ? launch.input : ::open("/dev/null", O_RDONLY);
        const int output = ::open(launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = ::open(launch.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || error < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
            ::dup2(error, 2) < 0)
            ::_exit(127);
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            action.sa_handler = signal == launch.ignored ? SIG_IGN : SIG_DFL;
            ::sigaction(signal, &action, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    pid_t pid_;
};

// Writes all of bytes to a non-blocking descriptor, waiting for the reader to
// make room; false once the reader is gone or the deadline has passed.
bool writeAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty() && Clock::now() < deadline) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, 100);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return bytes.empty();
}

void expectBoundedMemory(const Ended& ended) {
    ::testing::Test::RecordProperty("PeakResidentKiB", std::to_string(ended.peakKiB));
    // Sanitizer builds: see kMemoryIsMeaningful.
    if (!kMemoryIsMeaningful) return;
    EXPECT_LT(ended.peakKiB, kMemoryBound) << "peak resident KiB";
}

std::string repeated(std::string_view row, std::size_t times) {
    std::string text;
    text.reserve(row.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += row;
    return text;
}

struct SignalRow {
    const char* name;
    int signal;
    bool ignoredFromStart;
};

class ConvertStopped : public ::testing::TestWithParam<SignalRow> {};

TEST_P(ConvertStopped, LeavesTheOutputAsItWasOrFinishesWhenTheSignalIsIgnored) {
    const SignalRow& row = GetParam();
    std::signal(SIGPIPE, SIG_IGN);  // a program that died shows as EPIPE here
    Folder folder;
    const std::string fifo = folder / "layout.csv";
    const std::string output = folder / "converted.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string before = "Feet,Source\n12,Feet\n";
    writeFile(output, before);

    Child child({.arguments = {"--convert", fifo, "--output", output},
                 .environment = environmentWithout({}),
                 .ignored = row.ignoredFromStart ? row.signal : 0,
                 .error = folder / "stderr"});
    ASSERT_TRUE(child.started());

    // The program opens the FIFO for reading; until it does there is no
    // reader, and a non-blocking open for writing is refused.
    int fd = -1;
    for (const Clock::time_point deadline = Clock::now() + kAppears;
         fd < 0 && Clock::now() < deadline && child.running(); std::this_thread::sleep_for(10ms))
        fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    Descriptor writer(fd);
    ASSERT_GE(writer.get(), 0) << "the program never opened its input";

    // A read from a pipe waits for a whole block (a MiB) or the end of the
    // input, so the rows go past one block; the writer stays open after them
    // and the program waits for more, with its output half written.
    constexpr std::size_t kRows = 250'000;
    ASSERT_TRUE(writeAll(writer.get(), "Millimetres\n" + repeated("25.4\n", kRows),
                         Clock::now() + kAppears));
    const Clock::time_point deadline = Clock::now() + kAppears;
    while (folder.temporaries().empty() && Clock::now() < deadline && child.running())
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(folder.temporaries().size(), 1u) << "no replacing file appeared beside the output";

    ASSERT_TRUE(child.send(row.signal));
    if (row.ignoredFromStart) writer.close();  // the end of the input ends the conversion
    const Ended ended = child.finish();
    writer.close();
    ASSERT_TRUE(ended.inTime) << "the program did not end";

    EXPECT_EQ(folder.temporaries(), std::vector<std::string>{});
    if (row.ignoredFromStart) {
        ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
        EXPECT_EQ(WEXITSTATUS(ended.status), 0);
        EXPECT_EQ(readFile(folder / "stderr"), "");
        const Lines lines = readLines(output, kInchLine);
        EXPECT_EQ(lines.first, kHeader);
        EXPECT_EQ(lines.count, kRows + 1);
        EXPECT_EQ(lines.stray, "");
    } else {
        ASSERT_TRUE(WIFSIGNALED(ended.status)) << "status " << ended.status;
        EXPECT_EQ(WTERMSIG(ended.status), row.signal);
        EXPECT_EQ(readFile(output), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ConvertStopped,
    ::testing::Values(SignalRow{"Interrupt", SIGINT, false}, SignalRow{"Terminate", SIGTERM, false},
                      SignalRow{"HangUp", SIGHUP, false},
                      SignalRow{"HangUpIgnoredAsUnderNohup", SIGHUP, true},
                      SignalRow{"InterruptIgnoredAsInABackgroundJob", SIGINT, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ConvertMemory, EndlessRecordIsRefusedWithBoundedMemory) {
    Folder folder;
    Child child({.arguments = {"--convert", "/dev/zero"},
                 .environment = environmentWithout({}),
                 .output = folder / "stdout",
                 .error = folder / "stderr"});
    ASSERT_TRUE(child.started());
    const Ended ended = child.finish();
    ASSERT_TRUE(ended.inTime) << "the program kept reading /dev/zero";
    ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), 2);
    EXPECT_EQ(readFile(folder / "stderr"),
              "/dev/zero:1: a record of more than 1 MiB starts here; is this a sheet file?\n");
    EXPECT_EQ(readFile(folder / "stdout"), "");
    expectBoundedMemory(ended);
}

TEST(ConvertMemory, MillionPipedRowsWithoutAScaleStayBounded) {
    std::signal(SIGPIPE, SIG_IGN);
    Folder folder;
    const std::string output = folder / "converted.csv";
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    Descriptor reader(ends[0]);
    Descriptor writer(ends[1]);
    ASSERT_EQ(::fcntl(writer.get(), F_SETFL, O_NONBLOCK), 0);  // the program's end still blocks
    Child child({.arguments = {"--convert", "/dev/stdin", "--output", output},
                 .environment = environmentWithout({}),
                 .input = reader.get(),
                 .error = folder / "stderr"});
    ASSERT_TRUE(child.started());
    reader.close();

    // Every row leaves its scale empty, so every one waits for a scale that
    // never comes: the whole input passes through the program's spool.
    constexpr std::size_t kRows = 1'000'000;
    std::thread feeder([fd = std::move(writer)]() mutable {
        const Clock::time_point deadline = Clock::now() + kEnds;
        if (!writeAll(fd.get(), "Millimetres,Scale\n", deadline)) return;
        const std::string block = repeated("25.4,\n", 10'000);
        for (std::size_t sent = 0; sent < kRows; sent += 10'000)
            if (!writeAll(fd.get(), block, deadline)) return;
    });
    const Ended ended = child.finish();
    feeder.join();
    ASSERT_TRUE(ended.inTime) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), 0);
    EXPECT_EQ(readFile(folder / "stderr"), "");
    const Lines lines = readLines(output, kInchLine);
    EXPECT_EQ(lines.first, kHeader);
    EXPECT_EQ(lines.count, kRows + 1);
    EXPECT_EQ(lines.stray, "");
    expectBoundedMemory(ended);
}

struct EnvironmentRow {
    const char* name;
    bool empty;                        // nothing at all
    std::vector<std::string> removed;  // otherwise the test's own, less these
};

struct CommandRow {
    const char* name;
    std::vector<std::string> arguments;  // "INPUT" stands for a small sheet file
};

class QuietStart : public ::testing::TestWithParam<std::tuple<EnvironmentRow, CommandRow>> {};

TEST_P(QuietStart, SucceedsWithNothingOnStandardError) {
    const auto& [environment, command] = GetParam();
    Folder folder;
    const std::string input = folder / "layout.csv";
    writeFile(input, "Millimetres\n25.4\n25.4\n");
    Launch launch{.arguments = {},
                  .environment = environment.empty ? std::vector<std::string>{}
                                                   : environmentWithout(environment.removed),
                  .output = folder / "stdout",
                  .error = folder / "stderr"};
    for (const std::string& argument : command.arguments)
        launch.arguments.push_back(argument == "INPUT" ? input : argument);
    Child child(std::move(launch));
    ASSERT_TRUE(child.started());
    const Ended ended = child.finish();
    ASSERT_TRUE(ended.inTime) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(ended.status)) << "status " << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), 0);
    EXPECT_EQ(readFile(folder / "stderr"), "");

    const std::string out = readFile(folder / "stdout");
    if (command.arguments.front() == "--convert") {
        const std::string line(kInchLine);
        EXPECT_EQ(out, std::string(kHeader) + "\n" + line + "\n" + line + "\n");
    } else if (command.arguments.front() == "--version") {
        EXPECT_TRUE(isVersionLine(out)) << out;
    } else {
        EXPECT_NE(out.find("--convert <INPUT>"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, QuietStart,
    ::testing::Combine(
        ::testing::Values(
            EnvironmentRow{"NoRuntimeFolder", false, {"XDG_RUNTIME_DIR"}},
            EnvironmentRow{"EmptyEnvironment", true, {}},
            EnvironmentRow{"NoDisplay", false, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}),
        ::testing::Values(CommandRow{"Convert", {"--convert", "INPUT"}},
                          CommandRow{"Help", {"--help"}}, CommandRow{"Version", {"--version"}})),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    });

}  // namespace
