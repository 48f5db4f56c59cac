// Saving a file so that nothing is lost when the save fails: the window's
// Save and the batch conversion's --output both write through ReplacingFile.
#pragma once

#include <string>
#include <string_view>

namespace sheet::detail {

// A file written through a temporary one in the target's folder, which
// replaces the target by a rename only when commit() succeeds. Until then,
// and whenever a step fails, the target is as it was; destroying the file
// uncommitted removes the temporary.
//
//  - A symbolic link is followed to the file it names (through any number of
//    links, up to the system's limit), and that file is replaced; the link
//    stays a link.
//  - A target that exists but is not a regular file (a directory, a FIFO, a
//    device, a socket), or that the user may not write, is refused and left
//    alone.
//  - The temporary has a short name (".velmora-" and eight characters), so
//    any name the file system takes for the target works.
//  - The new file keeps the old one's permissions, and its owner and group
//    where the system allows; a new target gets the permissions the umask
//    gives.
//  - Every write is checked, and commit() has the data reach the disk
//    (fsync) before the rename.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Each gives false, with reason() set, when the system refuses.
    bool open();
    bool write(std::string_view bytes);
    bool commit();

    // Why the last step failed, as a code (systemReason in fault.h): the
    // errno value ("28"), or what the target is instead of a regular file
    // ("FIFO").
    const std::string& reason() const noexcept { return reason_; }

    // While the file is open, a SIGINT, SIGTERM or SIGHUP removes the
    // temporary before it ends the process as the signal would (a signal the
    // process ignores stays ignored). For a program that may be stopped in
    // the middle of a long write; one file of the process at a time.
    void removeOnSignals();

private:
    bool fail(int code);
    bool fail(std::string reason);
    void stopRemovingOnSignals() noexcept;

    std::string target_;
    std::string replaced_;  // the file the rename replaces: the target, its links followed
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
    bool guarded_ = false;
    std::string reason_;
};

// The reason for an errno value, as a Fault holds it (systemReason).
std::string reason(int code);

}  // namespace sheet::detail
