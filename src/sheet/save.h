// Saving a file so that nothing is lost when the save fails: the window's
// Save and the batch conversion's --output both write through ReplacingFile.
#pragma once

#include "sheet/stamp.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

namespace sheet::detail {

// A file written through a temporary one in the target's folder, which
// replaces the target by a rename only when commit() succeeds. Until then,
// and whenever a step fails, the target is as it was; destroying the file
// uncommitted removes the temporary.
//
//  - A symbolic link is followed to the file it names (through any number of
//    links, up to the system's limit), and that file is replaced; the link
//    stays a link. A link in a sticky folder that everyone may write (/tmp)
//    is refused (reason "planted link") when neither the user nor the
//    folder's owner owns it, as the kernel refuses such a link to open().
//  - A target that exists but is not a regular file (a directory, a FIFO, a
//    device, a socket), or that the user may not write, is refused and left
//    alone.
//  - The temporary has a short name (".velmora-" and eight characters), so
//    any name the file system takes for the target works. It is locked
//    (flock) while its save runs; opening one removes the user's stale
//    temporaries from the folder (unlocked, unchanged for a minute), which a
//    process killed in the middle of a save leaves behind.
//  - The temporary is created with O_EXCL|O_NOFOLLOW: a name already taken,
//    by a file or by a link planted there, is never opened, and another
//    random name is tried.
//  - The new file keeps the old one's owner and group where the system
//    allows. Its permissions are `permissions` when given (exactly, whatever
//    the umask, for a file only its user may read), otherwise the old file's,
//    or the umask's for a new target.
//  - Every write is checked, and commit() has the data reach the disk
//    (fsync) before the rename.
//  - Files on different threads may be written at once: the temporaries'
//    names and the signal handling share no unguarded state.
class ReplacingFile {
public:
    // Whether stamp() holds the digest of the bytes written. A pass over
    // every byte, one multiplication each that waits for the one before:
    // worth it for a file whose later changes a save watches for, not for
    // one that nobody watches (the output of --convert).
    enum class Digesting { Kept, Skipped };

    explicit ReplacingFile(std::string target, Digesting digesting = Digesting::Kept,
                           std::optional<mode_t> permissions = std::nullopt);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Each gives false, with reason() set, when the system refuses.
    bool open();
    bool write(std::string_view bytes);
    bool commit();

    // The file as commit() left it in place: its size, time, identity and
    // the digest of the bytes written (0 with Digesting::Skipped).
    const FileStamp& stamp() const noexcept { return stamp_; }

    // Why the last step failed, as a code (systemReason in fault.h): the
    // errno value ("28"), or what the target is instead of a regular file
    // ("FIFO").
    const std::string& reason() const noexcept { return reason_; }

    // The errno value of the last step that failed on one, otherwise 0 (a
    // target that is not a regular file, a planted link).
    int error() const noexcept { return error_; }

    // The first name open() tries for the temporary, in the target's folder;
    // the random names follow when it is taken. Lets a test plant something
    // at the name the temporary would have.
    void tryTemporaryNameFirst(std::string name) { firstName_ = std::move(name); }

    // While the file is open, a SIGINT, SIGTERM or SIGHUP removes the
    // temporary before it ends the process as the signal would (a signal the
    // process ignores stays ignored). For a program that may be stopped in
    // the middle of a long write. Any number of files, on any threads, may
    // ask at once; up to kGuardedFiles of them are removed by the signal.
    void removeOnSignals();
    static constexpr int kGuardedFiles = 32;

private:
    bool fail(int code);
    bool fail(std::string reason);
    void arm() noexcept;
    void disarm() noexcept;
    void stopRemovingOnSignals() noexcept;

    std::string target_;
    std::string replaced_;  // the file the rename replaces: the target, its links followed
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
    bool guarded_ = false;
    int slot_ = -1;  // the temporary's place among those a signal removes
    bool digesting_;
    std::optional<mode_t> permissions_;
    std::string firstName_;
    std::string reason_;
    int error_ = 0;
    Digest digest_;
    FileStamp stamp_;
};

// The reason for an errno value, as a Fault holds it (systemReason).
std::string reason(int code);

// What a sheet file may be read from.
enum class Input {
    // A regular file only: anything else (a FIFO, a device, a socket, a
    // folder) is refused at once, as the window reads.
    RegularFile,
    // A regular file or a stream (a pipe, a FIFO, a device such as
    // /dev/stdin), as the batch conversion reads; a folder or a socket is
    // refused.
    FileOrStream,
};

// Opens path for reading without ever waiting on it: opened non-blocking, so
// that a FIFO with no writer or a device cannot hold the caller, and checked
// with fstat before a byte is read. (Only a FIFO that FileOrStream takes is
// opened as a pipe's reader opens it, waiting for its writer.) Gives the file, blocking again for
// the reads, or nullptr with `why` set to the reason (systemReason): the errno value, or what the
// name is when `allowed` refuses it ("FIFO", "folder").
std::FILE* openInput(const std::string& path, Input allowed, std::string& why);

}  // namespace sheet::detail
