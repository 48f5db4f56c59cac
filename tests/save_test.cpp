// Saving a sheet through a replacing file: what a failed save must leave as
// it was, and what a successful one must keep of the file it replaces.
#include "sheet/save.h"
#include "full_disk.h"
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Not a sheet on purpose: whatever the target held must come back as it was.
constexpr std::string_view kOldBytes = "Feet,Inches\r\nthe old file, byte for byte\n\x01\xff";

bool isRoot() {
    return ::geteuid() == 0;
}

// Big enough to overflow a full disk or a small file size limit.
const sheet::Sheet& sample() {
    static const sheet::Sheet lines = [] {
        sheet::Sheet made{{}, 87};
        for (int i = 1; i <= 200; ++i)
            made.lines.push_back(
                {MeasureColumn::MM, std::to_string(i * 25), "", "siding " + std::to_string(i)});
        return made;
    }();
    return lines;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string octal(unsigned mode) {
    std::ostringstream out;
    out << "0" << std::oct << mode;
    return out.str();
}

std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with(".velmora-"))
            found.push_back(entry.path().filename().string());
    return found;
}

// Where a row saves, what it expects there, and what it must undo.
struct Place {
    fs::path dir;
    fs::path target;                // the path the sheet is saved to
    fs::path written;               // the file that must get the new bytes
    std::string oldBytes;           // what the replaced file held, if anything
    std::vector<fs::path> folders;  // where no temporary may stay
    std::string reason;             // when it depends on who runs the test
    std::optional<std::size_t> room;
    std::optional<test_support::SmallDisk> disk;
    int fifoReader = -1;
    mode_t umask = 022;
    mode_t mode = 0644;
    std::optional<std::pair<uid_t, gid_t>> owner;
    std::vector<std::pair<fs::path, fs::path>> links;  // a link and what it names
    std::vector<std::function<void()>> undo;
    // The user and group a save runs as, in a child process; none: this
    // process's own.
    std::optional<std::pair<uid_t, gid_t>> saver;

    fs::path folder(const std::string& name) {
        fs::create_directories(dir / name);
        folders.push_back(dir / name);
        return dir / name;
    }
    fs::path old(const fs::path& file, mode_t permissions = 0644) {
        std::ofstream(file, std::ios::binary) << kOldBytes;
        ::chmod(file.c_str(), permissions);
        oldBytes = kOldBytes;
        mode = permissions;
        return file;
    }
    void link(const fs::path& at, const fs::path& to) {
        fs::create_symlink(to, at);
        links.emplace_back(at, to);
    }
    void restore() {
        for (; !undo.empty(); undo.pop_back()) undo.back()();
    }
};

// saveSheetFile run by another user, in a child process that takes on the
// user's ids before it saves and sends back the fault it got, if any.
std::optional<sheet::Fault> saveAs(std::pair<uid_t, gid_t> user, const std::string& path,
                                   const sheet::Sheet& sheet) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 ||
            ::setresgid(user.second, user.second, user.second) != 0 ||
            ::setresuid(user.first, user.first, user.first) != 0)
            ::_exit(3);
        std::string said;
        if (const std::optional<sheet::Fault> fault =
                sheet::saveSheetFile(path, sheet, sheet::kCommaDialect)) {
            said = std::to_string(static_cast<int>(fault->kind)) + "\n" + fault->file + "\n" +
                   std::to_string(fault->line);
            for (const std::string& arg : fault->args) said += "\n" + arg;
        }
        const bool sent =
            ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the save as another user did not run");
    if (said.empty()) return std::nullopt;
    std::vector<std::string> parts;
    std::istringstream lines(said);
    for (std::string part; std::getline(lines, part);) parts.push_back(part);
    sheet::Fault fault;
    fault.kind = static_cast<sheet::Fault::Kind>(std::stoi(parts.at(0)));
    fault.file = parts.at(1);
    fault.line = std::stoul(parts.at(2));
    fault.args.assign(parts.begin() + 3, parts.end());
    return fault;
}

// Gives why the row cannot run here, or an empty text.
using Prepare = std::function<std::string(Place&)>;

constexpr std::pair<uid_t, gid_t> kNobody{65534, 65534};

// Runs a command as nobody, through setpriv as an administrator would; gives
// whether it ran and succeeded.
bool runAsNobody(std::vector<std::string> command) {
    std::vector<std::string> line{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    line.insert(line.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& part : line) argv.push_back(part.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The test's folder made sticky and writable by everyone, as /tmp is.
void shareFolder(Place& p) {
    ::chmod(p.dir.c_str(), 01777);
}

constexpr const char* kPlantedLink =
    "a link that another user made in a shared folder; it is not followed";

std::string failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The old file on a small disk of its own.
std::string onSmallDisk(Place& p) {
    std::string whyNot;
    auto disk = test_support::SmallDisk::make(64 * 1024, whyNot);
    if (!disk) return whyNot;
    p.disk.emplace(std::move(*disk));
    p.target = p.old(p.disk->folder() / "layout.csv");
    return {};
}

class Scratch : public testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        place_.dir = fs::temp_directory_path() /
                     ("velmora-save-test-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(place_.dir);
        place_.target = place_.dir / "layout.csv";
    }
    void TearDown() override {
        place_.restore();
        if (place_.fifoReader >= 0) ::close(place_.fifoReader);
        place_.disk.reset();
        std::error_code ignored;
        fs::remove_all(place_.dir, ignored);
    }
    void expectNoTemporaries() {
        if (place_.folders.empty()) place_.folders.push_back(place_.target.parent_path());
        for (const fs::path& folder : place_.folders)
            EXPECT_EQ(temporaries(folder), std::vector<std::string>{}) << "in " << folder;
    }
    Place place_;
};

// Table rows print as their names in test listings.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

template <class Row>
std::string rowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// ------------------------------------------------------------- failures

struct Refusal {
    const char* name;
    Prepare prepare;
    const char* reason;  // empty: the one prepare chose
    fs::file_type kind;  // what the target still is afterwards
};

class Refused : public Scratch, public testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"FullDisk",
     [](Place& p) -> std::string {
         if (std::string whyNot = onSmallDisk(p); !whyNot.empty()) return whyNot;
         p.disk->fill();
         struct statvfs space {};
         if (::statvfs(p.disk->folder().c_str(), &space) == 0)
             p.room = space.f_bavail * space.f_frsize;
         return {};
     },
     "No space left on device", fs::file_type::regular},
    {"ReadOnlyFolder",
     [](Place& p) -> std::string {
         if (!isRoot()) {
             p.target = p.old(p.folder("locked") / "layout.csv");
             ::chmod(p.target.parent_path().c_str(), 0555);
             p.undo.push_back([folder = p.target.parent_path()] { ::chmod(folder.c_str(), 0755); });
             p.reason = "Permission denied";
             return {};
         }
         // Root writes into any folder whatever its permissions: only a
         // read-only mount stops it.
         if (std::string whyNot = onSmallDisk(p); !whyNot.empty()) return whyNot;
         const char* folder = p.disk->folder().c_str();
         if (::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
             return failed("the disk cannot be made read-only");
         p.reason = "Read-only file system";
         return {};
     },
     "", fs::file_type::regular},
    {"Fifo",
     [](Place& p) -> std::string {
         if (::mkfifo(p.target.c_str(), 0644) != 0) return failed("no FIFO can be made here");
         // With a reader already there, even a save that opened the FIFO
         // would go on instead of waiting for one; what it wrote shows.
         p.fifoReader = ::open(p.target.c_str(), O_RDONLY | O_NONBLOCK);
         return {};
     },
     "not a regular file (a FIFO)", fs::file_type::fifo},
    {"Device",
     [](Place& p) -> std::string {
         // The numbers of /dev/null, made in the test's own folder.
         if (::mknod(p.target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             return failed("no device can be made here");
         return {};
     },
     "not a regular file (a device)", fs::file_type::character},
    {"Socket",
     [](Place& p) -> std::string {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (p.target.string().size() >= sizeof address.sun_path) return "the path is too long";
         std::strcpy(address.sun_path, p.target.c_str());
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound =
             ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
         const std::string why = std::strerror(errno);
         ::close(socket);
         return bound ? std::string() : "no socket can be made here: " + why;
     },
     "not a regular file (a socket)", fs::file_type::socket},
    {"Folder",
     [](Place& p) -> std::string {
         p.target = p.folder("layout.csv");
         std::ofstream(p.target / "inside.csv") << kOldBytes;
         p.folders.push_back(p.dir);
         return {};
     },
     "not a regular file (a folder)", fs::file_type::directory},
    {"UnwritableFile",
     [](Place& p) -> std::string {
         p.old(p.target, 0444);
         // Root may write any file: the save runs as nobody, in a folder
         // that lets anyone make a file, so that only the file's own
         // permissions stop it.
         if (isRoot()) {
             ::chmod(p.dir.c_str(), 0777);
             p.saver = std::pair<uid_t, gid_t>{65534, 65534};
         }
         return {};
     },
     "Permission denied", fs::file_type::regular},
    // Another user's link in a shared folder, to a file of ours (root's,
    // when the suite runs as root): the kernel would not follow it to open
    // the file, and a save does not follow it to replace it.
    {"LinkPlantedByAnotherUser",
     [](Place& p) -> std::string {
         if (!isRoot()) return "only root can make a link as another user";
         shareFolder(p);
         p.old(p.dir / "victim.csv");
         if (!runAsNobody({"ln", "-s", "victim.csv", p.target.string()}))
             return failed("setpriv cannot make a link as nobody");
         return {};
     },
     kPlantedLink, fs::file_type::symlink},
    {"LoopOfLinks",
     [](Place& p) -> std::string {
         fs::create_symlink("other.csv", p.target);
         fs::create_symlink("layout.csv", p.dir / "other.csv");
         return {};
     },
     "Too many levels of symbolic links", fs::file_type::symlink},
    {"WriteStoppedHalfWay",
     [](Place& p) -> std::string {
         p.old(p.target);
         // Past the limit a write fails with EFBIG instead of the process
         // being stopped by SIGXFSZ.
         rlimit before{};
         struct sigaction ignore {};
         struct sigaction previous {};
         ignore.sa_handler = SIG_IGN;
         if (::getrlimit(RLIMIT_FSIZE, &before) != 0 ||
             ::sigaction(SIGXFSZ, &ignore, &previous) != 0)
             return failed("no file size limit here");
         p.undo.push_back([previous] { ::sigaction(SIGXFSZ, &previous, nullptr); });
         rlimit small = before;
         small.rlim_cur = 1024;
         if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
             return failed("the file size limit cannot be lowered");
         p.undo.push_back([before] { ::setrlimit(RLIMIT_FSIZE, &before); });
         p.room = small.rlim_cur;
         return {};
     },
     "File too large", fs::file_type::regular},
};

TEST_P(Refused, LeavesTheTargetAsItWasAndSaysWhy) {
    const Refusal& row = GetParam();
    if (std::string why = row.prepare(place_); !why.empty()) GTEST_SKIP() << why;
    const std::string bytes = sheet::writeSheet(sample(), sheet::kCommaDialect);
    if (place_.room) {
        ASSERT_LT(*place_.room, bytes.size()) << "the new sheet must not fit";
    }

    const std::optional<sheet::Fault> result =
        place_.saver ? saveAs(*place_.saver, place_.target.string(), sample())
                     : sheet::saveSheetFile(place_.target.string(), sample(), sheet::kCommaDialect);
    place_.restore();

    ASSERT_TRUE(result.has_value());
    const bool systemError =
        (row.kind == fs::file_type::regular || row.kind == fs::file_type::symlink) &&
        std::string_view(row.reason) != kPlantedLink;
    EXPECT_EQ(result->kind,
              systemError ? sheet::Fault::Kind::SystemError : sheet::Fault::Kind::NotARegularFile);
    EXPECT_EQ(result->file, place_.target.string());
    EXPECT_EQ(sheet::englishWhat(*result), *row.reason != '\0' ? row.reason : place_.reason);
    EXPECT_EQ(fs::symlink_status(place_.target).type(), row.kind);
    if (!place_.oldBytes.empty()) {
        EXPECT_EQ(slurp(place_.target), place_.oldBytes);
    }
    if (row.kind == fs::file_type::directory) {
        EXPECT_EQ(slurp(place_.target / "inside.csv"), kOldBytes);
    }
    if (place_.fifoReader >= 0) {
        char byte = 0;
        EXPECT_LE(::read(place_.fifoReader, &byte, 1), 0) << "something went into the FIFO";
    }
    expectNoTemporaries();
}

INSTANTIATE_TEST_SUITE_P(Save, Refused, testing::ValuesIn(kRefusals), rowName<Refusal>);

// ------------------------------------------------------------- successes

struct Kept {
    const char* name;
    Prepare prepare;
};

class Replaced : public Scratch, public testing::WithParamInterface<Kept> {};

// A file of the test's own folder, its name nameLength bytes long.
Prepare existing(std::size_t nameLength, mode_t mode) {
    return [=](Place& p) -> std::string {
        const std::string name = std::string(nameLength - 4, 'n') + ".csv";
        p.target = p.written = p.old(p.dir / name, mode);
        return fs::exists(p.target) ? "" : "the file system takes no such name";
    };
}

// A file the save makes, under a umask.
Prepare created(mode_t mask, mode_t mode) {
    return [=](Place& p) -> std::string {
        p.target = p.written = p.dir / "new.csv";
        p.umask = mask;
        p.mode = mode;
        return {};
    };
}

const Kept kKept[] = {
    // In a shared folder, our own link is followed as the kernel follows it.
    {"OwnLinkInASharedFolder",
     [](Place& p) -> std::string {
         shareFolder(p);
         p.written = p.old(p.dir / "layout-file.csv");
         p.link(p.target = p.dir / "link.csv", "layout-file.csv");
         return {};
     }},
    // And so is a link of the folder's owner, whoever saves through it.
    {"FolderOwnersLinkInASharedFolder",
     [](Place& p) -> std::string {
         if (!isRoot()) return "only root can give a folder to another user";
         shareFolder(p);
         p.written = p.old(p.dir / "layout-file.csv", 0666);
         p.link(p.target = p.dir / "link.csv", "layout-file.csv");
         if (::lchown(p.target.c_str(), kNobody.first, kNobody.second) != 0 ||
             ::chown(p.dir.c_str(), kNobody.first, kNobody.second) != 0)
             return failed("the link cannot be given to nobody");
         p.mode = 0666;
         return {};
     }},
    {"LinkToAFileInAnotherFolder",
     [](Place& p) -> std::string {
         p.written = p.old(p.folder("b") / "layout.csv");
         p.link(p.target = p.folder("a") / "link.csv", p.written);
         return {};
     }},
    {"ChainOfTwoLinks",
     [](Place& p) -> std::string {
         p.written = p.old(p.folder("c") / "layout.csv");
         p.link(p.folder("b") / "second.csv", p.written);
         p.link(p.target = p.folder("a") / "first.csv", p.dir / "b" / "second.csv");
         return {};
     }},
    {"RelativeLink",
     [](Place& p) -> std::string {
         p.written = p.old(p.folder("b") / "layout.csv");
         p.link(p.target = p.folder("a") / "link.csv", "../b/layout.csv");
         return {};
     }},
    {"DanglingLink",
     [](Place& p) -> std::string {
         p.written = p.folder("b") / "new.csv";
         p.link(p.target = p.folder("a") / "link.csv", "../b/new.csv");
         return {};
     }},
    {"PrivateFile", existing(10, 0600)},
    {"GroupReadableFile", existing(10, 0640)},
    {"ExecutableFile", existing(10, 0755)},
    {"OwnerAndGroup",
     [](Place& p) -> std::string {
         if (!isRoot()) return "only root gives a file to another user";
         p.written = p.old(p.target, 0640);
         if (::chown(p.target.c_str(), 1234, 1234) != 0) return failed("no chown");
         p.owner = {1234, 1234};
         return {};
     }},
    {"NewFileUmask022", created(022, 0644)},
    {"NewFileUmask027", created(027, 0640)},
    {"NewFileUmask077", created(077, 0600)},
    {"NameOf245Bytes", existing(245, 0644)},
    {"NameOf255Bytes", existing(255, 0644)},
};

TEST_P(Replaced, WritesTheNewBytesAndKeepsWhatTheOldFileHad) {
    const Kept& row = GetParam();
    if (std::string why = row.prepare(place_); !why.empty()) GTEST_SKIP() << why;

    const mode_t before = ::umask(place_.umask);
    const std::optional<sheet::Fault> result =
        sheet::saveSheetFile(place_.target.string(), sample(), sheet::kCommaDialect);
    ::umask(before);

    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(fs::symlink_status(place_.written).type(), fs::file_type::regular);
    EXPECT_EQ(slurp(place_.written), sheet::writeSheet(sample(), sheet::kCommaDialect));
    struct stat info {};
    ASSERT_EQ(::stat(place_.written.c_str(), &info), 0);
    EXPECT_EQ(octal(info.st_mode & 07777), octal(place_.mode));
    if (place_.owner) {
        EXPECT_EQ(info.st_uid, place_.owner->first);
        EXPECT_EQ(info.st_gid, place_.owner->second);
    }
    for (const auto& [link, names] : place_.links) {
        EXPECT_TRUE(fs::is_symlink(link)) << link << " is no longer a link";
        EXPECT_EQ(fs::read_symlink(link), names);
    }
    expectNoTemporaries();
}

INSTANTIATE_TEST_SUITE_P(Save, Replaced, testing::ValuesIn(kKept), rowName<Kept>);

// A save killed half way (SIGKILL) leaves its temporary; the next save into
// the folder removes it, and only it: not a save's in progress (locked), not
// one just written, not a file of another name.
TEST_F(Scratch, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
    const auto make = [&](const char* name, bool old) {
        const fs::path file = place_.dir / name;
        std::ofstream(file) << "half a sheet";
        if (old) {
            const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        }
        return file;
    };
    make(".velmora-killed12", true);
    const fs::path inProgress = make(".velmora-running1", true);
    make(".velmora-justnow1", false);
    make(".velmora-other-name", true);
    const int lock = ::open(inProgress.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(sheet::saveSheetFile(place_.target.string(), sample(), sheet::kCommaDialect),
              std::nullopt);
    ::close(lock);
    std::vector<std::string> left = temporaries(place_.dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".velmora-justnow1", ".velmora-other-name",
                                              ".velmora-running1"}));
}

// A save's stamp keeps the digest of the bytes it wrote (the output of
// --convert skips it): once the file's time differs from the stamp's, its
// bytes alone tell a mere touch from a change of the same size.
TEST_F(Scratch, ASavedFilesStampTellsATouchFromAChangeOfTheSameSize) {
    const fs::path target = place_.dir / "stamped.csv";
    sheet::FileStamp stamp;
    ASSERT_EQ(sheet::saveSheetFile(target.string(), sample(), sheet::kCommaDialect, {}, &stamp),
              std::nullopt);
    sheet::Digest bytes;
    bytes.add(slurp(target));
    EXPECT_EQ(stamp.digest, bytes.value());

    sheet::FileStamp touched = stamp;
    touched.modifiedNs += 1;
    EXPECT_FALSE(sheet::changedSince(target.string(), touched));

    std::string changed = slurp(target);
    changed[changed.size() - 2] = changed[changed.size() - 2] == '0' ? '1' : '0';
    std::ofstream(target, std::ios::binary | std::ios::trunc) << changed;
    EXPECT_TRUE(sheet::changedSince(target.string(), touched));
}

TEST_F(Scratch, AnUncommittedFileLeavesTheOldOneAndNoTemporary) {
    const fs::path target = place_.old(place_.dir / "layout.csv");
    {
        sheet::detail::ReplacingFile file(target.string());
        ASSERT_TRUE(file.open()) << file.reason();
        ASSERT_TRUE(file.write(sheet::writeSheet(sample(), sheet::kCommaDialect))) << file.reason();
        // Until commit() the new bytes are beside the target, under a short name.
        const std::vector<std::string> found = temporaries(place_.dir);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].size(), std::string_view(".velmora-").size() + 8) << found[0];
        EXPECT_EQ(slurp(target), kOldBytes);
    }
    EXPECT_EQ(slurp(target), kOldBytes);
    EXPECT_EQ(temporaries(place_.dir), std::vector<std::string>{});
}

// ------------------------------------------------- the writer's options

// Writes `bytes` to `target` through a ReplacingFile, and gives its reason
// when a step fails ("" when it succeeds).
std::string replace(const fs::path& target, std::string_view bytes,
                    std::optional<mode_t> permissions = std::nullopt,
                    const std::string& firstName = {}) {
    sheet::detail::ReplacingFile file(
        target.string(), sheet::detail::ReplacingFile::Digesting::Skipped, permissions);
    if (!firstName.empty()) file.tryTemporaryNameFirst(firstName);
    if (file.open() && file.write(bytes) && file.commit()) return {};
    return file.reason().empty() ? "failed" : file.reason();
}

struct Permissions {
    const char* name;
    std::optional<mode_t> given;  // what the writer is asked for
    std::optional<mode_t> old;    // the replaced file's; none: a new file
    mode_t umask;
    mode_t expected;
};

const Permissions kPermissions[] = {
    {"GivenOnANewFile", 0600, std::nullopt, 0, 0600},
    {"GivenOverTheOldFiles", 0600, 0666, 022, 0600},
    {"GivenWhateverTheUmask", 0640, std::nullopt, 077, 0640},
    {"OldFilesKeptWhenNoneGiven", std::nullopt, 0640, 0, 0640},
    {"UmasksForANewFileWhenNoneGiven", std::nullopt, std::nullopt, 027, 0640},
};

class Permissioned : public Scratch, public testing::WithParamInterface<Permissions> {};

TEST_P(Permissioned, TheNewFileHasThem) {
    const Permissions& row = GetParam();
    if (row.old) place_.old(place_.target, *row.old);
    const mode_t before = ::umask(row.umask);
    const std::string why = replace(place_.target, "new bytes", row.given);
    ::umask(before);
    ASSERT_EQ(why, "");
    struct stat info {};
    ASSERT_EQ(::stat(place_.target.c_str(), &info), 0);
    EXPECT_EQ(octal(info.st_mode & 07777), octal(row.expected));
    EXPECT_EQ(slurp(place_.target), "new bytes");
    expectNoTemporaries();
}

INSTANTIATE_TEST_SUITE_P(Write, Permissioned, testing::ValuesIn(kPermissions),
                         rowName<Permissions>);

// Root reads any file: whether another user may read the written one is
// asked of nobody, in a child process of nobody's.
struct Reader {
    const char* name;
    mode_t given;
    bool readable;
};

const Reader kReaders[] = {
    {"PrivateFileIsNotReadByAnother", 0600, false},
    {"SharedFileIsReadByAnother", 0644, true},
};

class ReadByNobody : public Scratch, public testing::WithParamInterface<Reader> {};

TEST_P(ReadByNobody, OnlyWhenThePermissionsSay) {
    ::chmod(place_.dir.c_str(), 0755);
    ASSERT_EQ(replace(place_.target, "typed lengths", GetParam().given), "");
    // The control row shows that nobody reaches the folder at all.
    EXPECT_EQ(runAsNobody({"dd", "if=" + place_.target.string(), "of=/dev/null", "status=none"}),
              GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(Write, ReadByNobody, testing::ValuesIn(kReaders), rowName<Reader>);

// Whatever was planted at the name the temporary would take is left alone,
// and what a link there names is never written.
struct Planted {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& victim)> plant;
    bool link;
};

const Planted kPlanted[] = {
    {"LinkToAFile",
     [](const fs::path& at, const fs::path& victim) {
         std::ofstream(victim, std::ios::binary) << kOldBytes;
         fs::create_symlink(victim, at);
     },
     true},
    {"DanglingLink",
     [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }, true},
    {"RegularFile",
     [](const fs::path& at, const fs::path&) { std::ofstream(at, std::ios::binary) << kOldBytes; },
     false},
};

class PlantedAtTheTemporary : public Scratch, public testing::WithParamInterface<Planted> {};

TEST_P(PlantedAtTheTemporary, IsNeitherFollowedNorReplaced) {
    const fs::path at = place_.dir / ".velmora-planted0";
    const fs::path victim = place_.dir / "victim";
    GetParam().plant(at, victim);
    const bool victimWas = fs::exists(victim);

    ASSERT_EQ(replace(place_.target, "new bytes", 0600, at.filename().string()), "");
    EXPECT_EQ(slurp(place_.target), "new bytes");
    EXPECT_EQ(fs::exists(victim), victimWas);
    if (victimWas) {
        EXPECT_EQ(slurp(victim), kOldBytes);
    }
    if (GetParam().link) {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(at)));
        EXPECT_EQ(fs::read_symlink(at), victim);
    } else {
        EXPECT_EQ(slurp(at), kOldBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Write, PlantedAtTheTemporary, testing::ValuesIn(kPlanted),
                         rowName<Planted>);

// Two threads replacing files in one folder at once, each file guarded
// against signals: every file gets its own bytes whole, and no temporary
// stays.
TEST_F(Scratch, TwoThreadsWriteAtOnce) {
    constexpr int kRounds = 150;
    std::vector<std::string> why(2);
    const auto writeMany = [&](int thread) {
        std::string& failed = why[static_cast<std::size_t>(thread)];
        for (int round = 0; round < kRounds && failed.empty(); ++round) {
            const fs::path target =
                place_.dir / ("thread" + std::to_string(thread) + "-" + std::to_string(round % 5));
            sheet::detail::ReplacingFile file(target.string(),
                                              sheet::detail::ReplacingFile::Digesting::Skipped);
            file.removeOnSignals();
            const std::string bytes(4096, static_cast<char>('a' + thread * 10 + round % 10));
            if (!(file.open() && file.write(bytes) && file.commit())) failed = file.reason();
        }
    };
    std::thread first(writeMany, 0);
    std::thread second(writeMany, 1);
    first.join();
    second.join();
    EXPECT_EQ(why, (std::vector<std::string>{"", ""}));
    for (int thread = 0; thread < 2; ++thread)
        for (int last = 0; last < 5; ++last) {
            const int round = kRounds - 5 + last;
            const fs::path target =
                place_.dir / ("thread" + std::to_string(thread) + "-" + std::to_string(round % 5));
            EXPECT_EQ(slurp(target),
                      std::string(4096, static_cast<char>('a' + thread * 10 + round % 10)))
                << target;
        }
    expectNoTemporaries();
}

// A file that commits while another, on another thread, is still being
// written leaves that one guarded: the signal that then stops the process
// removes its temporary.
TEST_F(Scratch, ASignalRemovesTheTemporaryOfEveryFileStillOpen) {
    const fs::path done = place_.dir / "done.csv";
    const fs::path pending = place_.dir / "pending.csv";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        using sheet::detail::ReplacingFile;
        ReplacingFile first(done.string(), ReplacingFile::Digesting::Skipped);
        ReplacingFile second(pending.string(), ReplacingFile::Digesting::Skipped);
        bool opened[2] = {false, false};
        std::thread one([&] {
            first.removeOnSignals();
            opened[0] = first.open() && first.write("done");
        });
        std::thread two([&] {
            second.removeOnSignals();
            opened[1] = second.open() && second.write("half");
        });
        one.join();
        two.join();
        if (!opened[0] || !opened[1] || !first.commit()) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(slurp(done), "done");
    EXPECT_FALSE(fs::exists(pending));
    expectNoTemporaries();
}

}  // namespace
