#include "sheet/save.h"

#include "sheet/fault.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet::detail {
namespace {

// What a signal handler may touch: the temporaries' paths, each written
// before its slot is armed, read by the handler only once armed. A slot's
// state is lock-free, so the handler may read it whatever thread it
// interrupts.
enum SlotState : int { kFree, kFilling, kArmed };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX + 1];
};
static_assert(std::atomic<int>::is_always_lock_free);
Slot gSlots[ReplacingFile::kGuardedFiles];

// The handlers in place while any file asks for them, and the actions they
// replaced; the handler never takes the mutex.
constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};
std::mutex gHandlersMutex;
int gGuardedFiles = 0;
struct sigaction gReplaced[kStopSignals.size()];
bool gInstalled[kStopSignals.size()];

extern "C" void removeTemporaryAndStop(int signal) {
    for (Slot& slot : gSlots)
        if (slot.state.load(std::memory_order_acquire) == kArmed) ::unlink(slot.path);
    // Ends the process as the signal would have without the handler.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installHandlers() {
    const std::lock_guard guard(gHandlersMutex);
    if (gGuardedFiles++ > 0) return;
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        gInstalled[i] = false;
        if (::sigaction(kStopSignals[i], nullptr, &gReplaced[i]) != 0) continue;
        // nohup and the like ask for the signal to be ignored.
        if (gReplaced[i].sa_handler == SIG_IGN) continue;
        gInstalled[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

void removeHandlers() noexcept {
    const std::lock_guard guard(gHandlersMutex);
    if (--gGuardedFiles > 0) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        if (gInstalled[i]) ::sigaction(kStopSignals[i], &gReplaced[i], nullptr);
}

// The folder of a path, with its final slash: "" for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// What a name is instead of a regular file, as Fault::Kind::NotARegularFile
// says it.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "folder";
    if (S_ISFIFO(mode)) return "FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "device";
    if (S_ISSOCK(mode)) return "socket";
    return "other";
}

// Whether the link `link` (lstat gave `linkStat`) is one the kernel would not
// follow for us (fs.protected_symlinks): it lies in a sticky folder that
// everyone may write, such as /tmp, and neither we nor the folder's owner made
// it. Another user may have planted it there to have us replace a file of
// ours, or of root's.
bool plantedByAnother(const std::string& link, const struct stat& linkStat) {
    const std::string folder = folderOf(link);
    struct stat folderStat {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderStat) != 0) return false;
    const bool shared = (folderStat.st_mode & S_ISVTX) != 0 && (folderStat.st_mode & S_IWOTH) != 0;
    return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != folderStat.st_uid;
}

// Whether name is one randomName() makes.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view kPrefix = ".velmora-";
    if (name.size() != kPrefix.size() + 8 || !name.starts_with(kPrefix)) return false;
    for (const char c : name.substr(kPrefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes the temporaries that a save of this user left in the folder when
// its process was killed: a name this program makes, a regular file of the
// user's, unchanged for a minute, and locked by no process (a save in
// progress holds a lock on its own).
void removeStaleTemporaries(const std::string& folder, const std::string& ours) {
    DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    const time_t aMinuteAgo = ::time(nullptr) - 60;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const std::string path = folder + entry->d_name;
        if (path == ours) continue;
        const int descriptor =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0) continue;
        struct stat found {};
        if (::fstat(descriptor, &found) == 0 && S_ISREG(found.st_mode) &&
            found.st_uid == ::geteuid() && found.st_mtime < aMinuteAgo &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(descriptor);
    }
    ::closedir(listing);
}

std::string randomName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = ".velmora-";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int i = 0; i < 8; ++i) name += kLetters[pick(random)];
    return name;
}

}  // namespace

std::string reason(int code) {
    return systemReason(code);
}

std::FILE* openInput(const std::string& path, Input allowed, std::string& why) {
    // A stream the caller takes waits for its writer as a pipe's reader does:
    // opened non-blocking, a FIFO with no writer yet would read as empty.
    struct stat named {};
    const bool waitForWriter = allowed == Input::FileOrStream &&
                               ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    const int descriptor =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (waitForWriter ? 0 : O_NONBLOCK));
    if (descriptor < 0) {
        // A socket cannot be opened at all (ENXIO): say what it is instead.
        const int code = errno;
        struct stat what {};
        const bool special = ::stat(path.c_str(), &what) == 0 && !S_ISREG(what.st_mode) &&
                             !S_ISFIFO(what.st_mode) && !S_ISCHR(what.st_mode);
        why = special ? kindOf(what.st_mode) : reason(code);
        return nullptr;
    }
    struct stat kind {};
    if (::fstat(descriptor, &kind) != 0) {
        why = reason(errno);
        ::close(descriptor);
        return nullptr;
    }
    const bool stream = S_ISFIFO(kind.st_mode) || S_ISCHR(kind.st_mode);
    if (!S_ISREG(kind.st_mode) && !(allowed == Input::FileOrStream && stream)) {
        why = kindOf(kind.st_mode);
        ::close(descriptor);
        return nullptr;
    }
    // The reads of a stream wait for its bytes, as a pipe's reader does.
    const int flags = ::fcntl(descriptor, F_GETFL);
    std::FILE* const file = flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0
                                ? nullptr
                                : ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        why = reason(errno);
        ::close(descriptor);
    }
    return file;
}

ReplacingFile::ReplacingFile(std::string target, Digesting digesting,
                             std::optional<mode_t> permissions)
    : target_(std::move(target)),
      digesting_(digesting == Digesting::Kept),
      permissions_(permissions) {}

ReplacingFile::~ReplacingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    stopRemovingOnSignals();
}

bool ReplacingFile::fail(int code) {
    fail(detail::reason(code));
    error_ = code;
    return false;
}

bool ReplacingFile::fail(std::string why) {
    reason_ = std::move(why);
    error_ = 0;
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    disarm();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    stopRemovingOnSignals();
    return false;
}

bool ReplacingFile::open() {
    // Follow the links to the file they name.
    replaced_ = target_;
    struct stat old {};
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (::lstat(replaced_.c_str(), &old) != 0) {
            if (errno != ENOENT) return fail(errno);
            break;  // a new file
        }
        if (!S_ISLNK(old.st_mode)) {
            exists = true;
            break;
        }
        if (hops == 40) return fail(ELOOP);
        if (plantedByAnother(replaced_, old)) return fail(std::string("planted link"));
        std::array<char, PATH_MAX> link{};
        const ssize_t length = ::readlink(replaced_.c_str(), link.data(), link.size());
        if (length < 0) return fail(errno);
        if (static_cast<std::size_t>(length) == link.size()) return fail(ENAMETOOLONG);
        const std::string named(link.data(), static_cast<std::size_t>(length));
        replaced_ = named.starts_with('/') ? named : folderOf(replaced_) + named;
    }
    if (exists && !S_ISREG(old.st_mode)) return fail(kindOf(old.st_mode));
    if (exists && ::access(replaced_.c_str(), W_OK) != 0) return fail(errno);

    // A new file takes the umask's permissions; a replacement is private
    // until it has the old file's.
    const std::string folder = folderOf(replaced_);
    // A signal between the temporary's creation and the handler's arming
    // would leave it behind: they wait until both are done.
    sigset_t stopSignals, before;
    sigemptyset(&stopSignals);
    for (const int signal : kStopSignals) sigaddset(&stopSignals, signal);
    if (guarded_) ::pthread_sigmask(SIG_BLOCK, &stopSignals, &before);
    const bool privateAtFirst = exists || permissions_.has_value();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary =
            folder + (attempt == 0 && !firstName_.empty() ? firstName_ : randomName());
        descriptor_ = ::open(temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                             privateAtFirst ? 0600 : 0666);
        if (descriptor_ >= 0) {
            temporary_ = std::move(temporary);
            break;
        }
        if (errno != EEXIST) break;
    }
    const int created = descriptor_ >= 0 ? 0 : errno;
    if (guarded_ && descriptor_ >= 0) arm();
    if (guarded_) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (descriptor_ < 0) return fail(created);
    // The lock tells a later save that this temporary's process still lives.
    static_cast<void>(::flock(descriptor_, LOCK_EX | LOCK_NB));
    removeStaleTemporaries(folder, temporary_);
    if (exists) {
        // The owner where the system allows (root may give any, others only
        // a group of their own); the permissions follow, as a change of
        // owner may have cut them.
        if (::fchown(descriptor_, old.st_uid, old.st_gid) != 0)
            static_cast<void>(::fchown(descriptor_, static_cast<uid_t>(-1), old.st_gid));
    }
    if (permissions_ || exists) {
        const mode_t mode = permissions_ ? *permissions_ : old.st_mode;
        if (::fchmod(descriptor_, mode & 07777) != 0) return fail(errno);
    }
    return true;
}

bool ReplacingFile::write(std::string_view bytes) {
    if (descriptor_ < 0) return fail(EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (written == 0) return fail(EIO);
        if (digesting_) digest_.add(bytes.substr(0, static_cast<std::size_t>(written)));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReplacingFile::commit() {
    if (descriptor_ < 0) return fail(EBADF);
    if (::fsync(descriptor_) != 0) return fail(errno);
    struct stat written {};
    if (::fstat(descriptor_, &written) != 0) return fail(errno);
    stamp_ = {
        static_cast<std::uint64_t>(written.st_size),
        static_cast<std::int64_t>(written.st_mtim.tv_sec) * 1000000000 + written.st_mtim.tv_nsec,
        written.st_dev, written.st_ino, digesting_ ? digest_.value() : 0};
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0 && errno != EINTR) return fail(errno);
    if (::rename(temporary_.c_str(), replaced_.c_str()) != 0) return fail(errno);
    committed_ = true;
    stopRemovingOnSignals();
    // The rename is on disk once the folder is. The file is in place
    // already, so a folder that cannot be synced is no failure of the save.
    const std::string folder = folderOf(replaced_);
    const int directory =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        static_cast<void>(::fsync(directory));
        ::close(directory);
    }
    return true;
}

void ReplacingFile::arm() noexcept {
    if (temporary_.empty() || slot_ >= 0 || temporary_.size() > PATH_MAX) return;
    for (int i = 0; i < kGuardedFiles; ++i) {
        int expected = kFree;
        if (!gSlots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        std::memcpy(gSlots[i].path, temporary_.c_str(), temporary_.size() + 1);
        gSlots[i].state.store(kArmed, std::memory_order_release);
        slot_ = i;
        return;
    }
}

void ReplacingFile::disarm() noexcept {
    if (slot_ < 0) return;
    gSlots[slot_].state.store(kFree, std::memory_order_release);
    slot_ = -1;
}

void ReplacingFile::removeOnSignals() {
    if (guarded_) return;
    guarded_ = true;
    installHandlers();
    arm();
}

void ReplacingFile::stopRemovingOnSignals() noexcept {
    disarm();
    if (!guarded_) return;
    guarded_ = false;
    removeHandlers();
}

}  // namespace sheet::detail
