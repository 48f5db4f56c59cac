// The journal of a sheet: what the document holds, kept on disk within about a
// second of each change, so that neither Quit on a sheet that never had a
// file nor a kill or a power cut loses what was typed.
//
// Each window keeps one journal file, <id>.journal, in the recovery folder,
// and holds <id>.lock while it runs. A journal whose lock no running program
// holds is an orphan: the sheet of a window that was closed unsaved, or that
// never closed. The next start takes one orphan over (adopt), restores the
// document from it and goes on writing there.
//
// Writing never waits on the disk where the user types: the document's state
// is copied on a timer and written by a thread of the journal's own, the
// newest copy replacing one that waits. Each write goes to a temporary file,
// is flushed to the disk and then renamed over the journal, so that a journal
// is whole, old or new, whenever the program stops.
#pragma once

#include "document/Document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

namespace recovery {

// What a journal holds: the document as restore() takes it, and whether the
// window that wrote it was closed (Quit) rather than stopped.
struct State {
    Document::Kept document;
    bool closed = false;
};

// The journal's bytes: a versioned header, the state, and a digest that a
// torn or damaged file fails.
QByteArray encode(const State& state);

// Why a journal's bytes give no state.
enum class Unreadable { Damaged, NewerVersion };
// The state encode() wrote, or why there is none: any byte changed, cut off
// or added is Damaged; a version later than this program's is NewerVersion.
std::variant<State, Unreadable> decode(QByteArrayView bytes);

// $XDG_STATE_HOME/velmora when XDG_STATE_HOME names a folder, otherwise the
// application's local data folder (QStandardPaths::AppLocalDataLocation).
QString defaultFolder();

// Writes `bytes` to `path` whole or not at all, as sheet::detail::ReplacingFile
// does (a temporary file beside it, flushed to the disk, renamed over it),
// readable by its user alone (0600). Gives errno's number on failure (EIO
// when the target is not a regular file or a planted link).
std::optional<int> writeWhole(const QString& path, const QByteArray& bytes);
using WriteFile = std::function<std::optional<int>(const QString& path, const QByteArray& bytes)>;

// A journal left by a window that no longer runs, locked by the caller while
// it holds this.
struct Orphan {
    QString path;
    std::unique_ptr<QLockFile> lock;
    std::variant<State, Unreadable> content;
    QDateTime written;
};
// The orphans of `folder`, the newest first.
std::vector<Orphan> orphans(const QString& folder);
// Renames an unreadable journal out of the way (to <name>.unreadable, never
// over another) and gives its new path, or an empty one when it cannot.
QString setAside(const Orphan& orphan);
// Removes an orphan's journal and lock: its sheet is not to come back.
void discard(Orphan& orphan);

class Journal final : public QObject {
    Q_OBJECT

public:
    // Keeps `document` in a new journal in `folder`; nothing is written (and
    // the folder is not made) until the document first changes. `write` is
    // how a journal reaches the disk (writeWhole unless a test says).
    Journal(Document& document, QString folder, WriteFile write = writeWhole,
            QObject* parent = nullptr);
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Goes on in an orphan's journal: its file and its lock become this
    // journal's.
    void adopt(Orphan orphan);
    // The window closes: the journal is written one last time and kept when
    // the sheet has something to come back to (a sheet without a file that is
    // not blank), and removed otherwise. Returns at once; the destructor
    // waits for that write and then lets the journal go.
    void close();
    // Waits until everything changed so far is on the disk (or has failed).
    void flush();

    const QString& path() const noexcept { return path_; }
    // Milliseconds from a change to its write.
    static constexpr int kDelayMs = 750;

signals:
    // A write failed after the last one that did not: `error` is errno's.
    void failed(int error);

private:
    struct Job {
        std::optional<State> state;  // none: remove the journal
    };
    void changed();
    void writeNow();
    std::optional<State> toKeep(bool closing) const;
    void post(Job job);
    void work();
    bool lock();

    Document& document_;
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QTimer timer_;
    bool reported_ = false;

    // Shared with the writing thread, under mutex_.
    WriteFile write_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    bool onDisk_ = false;  // the journal file exists, as far as this knows
    std::thread writer_;
};

}  // namespace recovery
