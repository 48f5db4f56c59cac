/*
 * Keeps a window's sheet in a journal file on disk and finds the journals left by windows that no
 * longer run. encode and decode turn a State into a magic line, a version, the payload size, the
 * payload and a SHA-256 digest, and back again. Journal gathers the document's change signals with
 * a single-shot timer and copies the state on its own thread. It hands each job to one writer
 * thread through pending_ under mutex_, where a newer job replaces one not yet taken. The writer
 * writes or unlinks the file, updates onDisk_, wakes waiters through idle_ and reports failures
 * back on the object's thread. A lock file beside each journal marks it as in use, and orphans()
 * gathers the journals whose lock it can take.
 */
#include "document/Journal.h"

#include "sheet/save.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace recovery {
namespace {

constexpr char kMagic[] = "VELMORA-JOURNAL\n";
// The terminating NUL of the literal is not part of the magic.
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
constexpr quint32 kVersion = 1;
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Sha256;
// Fixed so that a journal is read with the same encoding it was written with, whatever Qt's
// default is.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr char kJournalSuffix[] = ".journal";
constexpr char kLockSuffix[] = ".lock";

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string textOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString lockPathOf(const QString& journalPath) {
    QString path = journalPath;
    // Expects a path ending in ".journal": "/f/abc.journal" gives "/f/abc.lock".
    path.chop(static_cast<qsizetype>(sizeof kJournalSuffix - 1));
    return path + QLatin1String(kLockSuffix);
}

std::unique_ptr<QLockFile> lockFor(const QString& journalPath) {
    auto lock = std::make_unique<QLockFile>(lockPathOf(journalPath));
    // A running program holds its lock for as long as it runs: only a lock
    // whose program is gone is stale, however old.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QByteArray encode(const State& state) {
    const Document::Kept& kept = state.document;
    // Blank lines at the end come back as the sheet's own.
    auto end = kept.lines.end();
    while (end != kept.lines.begin() && std::prev(end)->isBlank()) --end;

    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // The order here is the order decode reads in; a field added on one side only shifts every
        // field after it.
        out << state.closed << kept.ratio << bytesOf(kept.notation.decimal)
            << bytesOf(kept.notation.group) << kept.filePath
            << static_cast<qint8>(kept.dialect.separator) << kept.dialect.decimalComma
            << kept.modified << kept.stamp.has_value();
        if (const std::optional<sheet::FileStamp>& stamp = kept.stamp)
            out << quint64{stamp->size} << qint64{stamp->modifiedNs} << quint64{stamp->device}
                << quint64{stamp->inode} << quint64{stamp->digest};
        // No count is written: decode reads back as many names as a fresh Kept's headings hold, so
        // both sizes must agree.
        for (const std::string& name : kept.headings.names) out << bytesOf(name);
        for (const std::string& name : kept.headings.sources) out << bytesOf(name);
        out << static_cast<quint32>(end - kept.lines.begin());
        for (auto line = kept.lines.begin(); line != end; ++line) {
            // -1 stands for a line with no source column.
            out << static_cast<qint8>(line->source ? static_cast<int>(*line->source) : -1)
                << bytesOf(line->typed) << bytesOf(line->partner) << bytesOf(line->note);
        }
    }
    QByteArray bytes(kMagic, kMagicSize);
    QDataStream header(&bytes, QIODevice::Append);
    header.setVersion(kStreamVersion);
    // Header layout: a 4-byte version and an 8-byte payload size. A 100-byte payload gives 16 + 12
    // + 100 + 32 digest bytes, 160 in all.
    header << kVersion << static_cast<quint64>(payload.size());
    bytes += payload;
    bytes += QCryptographicHash::hash(payload, kDigest);
    return bytes;
}

std::variant<State, Unreadable> decode(QByteArrayView bytes) {
    // 16 magic bytes, 4 for the version and 8 for the size: 28.
    constexpr qsizetype kHeaderSize = kMagicSize + 4 + 8;
    const qsizetype digestSize = QCryptographicHash::hashLength(kDigest);
    if (bytes.size() < kHeaderSize || bytes.first(kMagicSize) != QByteArrayView(kMagic))
        return Unreadable::Damaged;
    QDataStream header(bytes.sliced(kMagicSize, 12).toByteArray());
    header.setVersion(kStreamVersion);
    quint32 version = 0;
    quint64 size = 0;
    header >> version >> size;
    // A later program may write anything after its version.
    if (version > kVersion) return Unreadable::NewerVersion;
    // For a 160-byte file the size must be exactly 160 - 28 - 32 = 100. A file too short for its
    // digest gives a negative value that wraps to a huge quint64, which never matches.
    if (version != kVersion ||
        size != static_cast<quint64>(bytes.size() - kHeaderSize - digestSize))
        return Unreadable::Damaged;
    const QByteArrayView payload = bytes.sliced(kHeaderSize, static_cast<qsizetype>(size));
    // Only a payload that matches its digest is parsed, so the checks below see bytes encode
    // wrote.
    if (QCryptographicHash::hash(payload, kDigest) != bytes.last(digestSize))
        return Unreadable::Damaged;

    State state;
    Document::Kept& kept = state.document;
    const QByteArray payloadBytes = payload.toByteArray();
    QDataStream in(payloadBytes);
    in.setVersion(kStreamVersion);
    QByteArray decimal;
    QByteArray group;
    qint8 separator = 0;
    quint32 count = 0;
    in >> state.closed >> kept.ratio >> decimal >> group >> kept.filePath >> separator >>
        kept.dialect.decimalComma >> kept.modified;
    bool stamped = false;
    in >> stamped;
    if (stamped) {
        quint64 fileSize = 0;
        qint64 modifiedNs = 0;
        quint64 device = 0;
        quint64 inode = 0;
        quint64 digest = 0;
        in >> fileSize >> modifiedNs >> device >> inode >> digest;
        kept.stamp = sheet::FileStamp{fileSize, modifiedNs, device, inode, digest};
    }
    const auto readNames = [&in](auto& names) {
        for (std::string& name : names) {
            QByteArray written;
            in >> written;
            name = textOf(written);
        }
    };
    readNames(kept.headings.names);
    readNames(kept.headings.sources);
    in >> count;
    // Checked after every field is read: a short payload sets the stream status instead of failing
    // each read. The line count bounds the resize below. The ratio test is written so that NaN
    // fails.
    if (in.status() != QDataStream::Ok || count > static_cast<quint32>(sheet::kMaxLines) ||
        !(kept.ratio >= measure::kMinRatio && kept.ratio <= measure::kMaxRatio) ||
        (separator != ',' && separator != ';' && separator != '\t'))
        return Unreadable::Damaged;
    kept.notation = {textOf(decimal), textOf(group)};
    kept.dialect.separator = static_cast<char>(separator);
    kept.lines.resize(count);
    for (sheet::Line& line : kept.lines) {
        qint8 source = 0;
        QByteArray typed;
        QByteArray partner;
        QByteArray note;
        in >> source >> typed >> partner >> note;
        // Valid sources run from -1 (none) up to the last MeasureColumn, NScaleI.
        if (source < -1 || source > static_cast<int>(MeasureColumn::NScaleI))
            return Unreadable::Damaged;
        if (source >= 0) line.source = static_cast<MeasureColumn>(source);
        line.typed = textOf(typed);
        line.partner = textOf(partner);
        line.note = textOf(note);
    }
    // Bytes left in the payload after the last line make it Damaged too.
    if (in.status() != QDataStream::Ok || !in.atEnd()) return Unreadable::Damaged;
    return state;
}

QString defaultFolder() {
    const QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty or relative XDG_STATE_HOME is ignored.
    if (QDir::isAbsolutePath(stateHome)) return stateHome + QStringLiteral("/velmora");
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

std::optional<int> writeWhole(const QString& path, const QByteArray& bytes) {
    // Only its user may read a journal: it holds whatever was typed.
    sheet::detail::ReplacingFile file(QFile::encodeName(path).toStdString(),
                                      sheet::detail::ReplacingFile::Digesting::Skipped, 0600);
    if (file.open() &&
        file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) &&
        file.commit())
        return std::nullopt;
    // A failure that left no error number still gives a nonzero one, so the caller never sees 0.
    return file.error() != 0 ? file.error() : EIO;
}

std::vector<Orphan> orphans(const QString& folder) {
    std::vector<Orphan> found;
    const QDir dir(folder);
    if (!dir.exists()) return found;
    const QFileInfoList journals =
        dir.entryInfoList({QStringLiteral("*") + QLatin1String(kJournalSuffix)},
                          QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& journal : journals) {
        std::unique_ptr<QLockFile> lock = lockFor(journal.filePath());
        // Held: the journal of a window that is open now.
        if (!lock->tryLock(0)) continue;
        QFile file(journal.filePath());
        std::variant<State, Unreadable> content = Unreadable::Damaged;
        // A journal is small; one that is not cannot be this program's.
        constexpr qint64 kMostBytes = qint64{1} << 30;
        if (journal.size() <= kMostBytes && file.open(QIODevice::ReadOnly))
            content = decode(file.readAll());
        found.push_back(
            {journal.filePath(), std::move(lock), std::move(content), journal.lastModified()});
    }
    return found;
}

QString setAside(const Orphan& orphan) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Tries "x.journal.unreadable", then "x.journal-1.unreadable", and so on up to "-99".
        const QString path = orphan.path +
                             (attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt)) +
                             QStringLiteral(".unreadable");
        if (QFileInfo::exists(path)) continue;
        if (QFile::rename(orphan.path, path)) return path;
        // A failed rename onto a free name ends the attempts rather than trying the next name.
        return {};
    }
    return {};
}

void discard(Orphan& orphan) {
    // The journal goes before its lock, so no other start finds it unlocked and takes it for an
    // orphan.
    QFile::remove(orphan.path);
    orphan.lock.reset();
}

Journal::Journal(Document& document, QString folder, WriteFile write, QObject* parent)
    : QObject(parent),
      document_(document),
      folder_(std::move(folder)),
      path_(folder_ + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) +
            QLatin1String(kJournalSuffix)),
      write_(std::move(write)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &Journal::writeNow);
    connect(&document_, &Document::linesChanged, this, &Journal::changed);
    connect(&document_, &Document::linesAdded, this, &Journal::changed);
    connect(&document_, &Document::scaleChanged, this, &Journal::changed);
    connect(&document_, &Document::modifiedChanged, this, &Journal::changed);
    connect(&document_, &Document::fileChanged, this, &Journal::changed);
}

Journal::~Journal() {
    {
        const std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void Journal::adopt(Orphan orphan) {
    const bool due = timer_.isActive();
    timer_.stop();
    QString mine;
    {
        std::unique_lock guard(mutex_);
        // Waits for the writer to go idle, so path_ does not change under a write in progress.
        idle_.wait(guard, [this] { return !pending_ && !busy_; });
        if (onDisk_) mine = path_;
        path_ = std::move(orphan.path);
        // The orphan's file exists, so a later removal job is not skipped.
        onDisk_ = true;
    }
    // The orphan's file is this window's journal from now on.
    if (!mine.isEmpty()) QFile::remove(mine);
    // Any lock this journal held is released as the old pointer is replaced.
    lock_ = std::move(orphan.lock);
    if (due) timer_.start();
}

void Journal::changed() {
    // Not restarted by the next keystroke: a change is on the disk within
    // the delay however fast the user types.
    if (!timer_.isActive()) timer_.start();
}

std::optional<State> Journal::toKeep(bool closing) const {
    const bool hasFile = !document_.filePath().isEmpty();
    // A file holds what was saved; a blank sheet without one holds nothing.
    if (hasFile ? !document_.isModified() || closing : document_.model().isBlank())
        return std::nullopt;
    return State{document_.kept(), closing};
}

void Journal::writeNow() {
    timer_.stop();
    post({toKeep(false)});
}

void Journal::flush() {
    // A write still waiting on the timer is posted first, so the wait below covers it.
    if (timer_.isActive()) writeNow();
    std::unique_lock guard(mutex_);
    idle_.wait(guard, [this] { return !pending_ && !busy_; });
}

void Journal::close() {
    timer_.stop();
    // No later signal can restart the timer after the last job is posted.
    disconnect(&document_, nullptr, this, nullptr);
    // The writer finishes the last write while the window goes; the lock is
    // let go once it has (~Journal).
    post({toKeep(true)});
}

bool Journal::lock() {
    if (lock_) return true;
    // The folder is made only now, on the first write.
    if (!QDir().mkpath(folder_)) return false;
    lock_ = lockFor(path_);
    if (lock_->tryLock(0)) return true;
    // Dropped on failure, so the next call tries a fresh lock.
    lock_.reset();
    return false;
}

void Journal::post(Job job) {
    if (job.state && !lock()) {
        // Reported once until a write succeeds and clears reported_.
        if (!std::exchange(reported_, true)) emit failed(EACCES);
        return;
    }
    {
        const std::lock_guard guard(mutex_);
        // Nothing written and nothing to keep: the folder stays untouched.
        if (!job.state && !onDisk_ && !busy_ && !pending_) return;
        // Replaces any job the writer has not yet taken.
        pending_ = std::move(job);
    }
    // The thread starts with the first job and lives until the destructor joins it.
    if (!writer_.joinable()) writer_ = std::thread(&Journal::work, this);
    wake_.notify_one();
}

void Journal::work() {
    std::unique_lock guard(mutex_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || pending_; });
        // Only reached when stopping with nothing pending, so a job posted by close() is still
        // written before the thread ends.
        if (!pending_) return;
        Job job = std::move(*std::exchange(pending_, std::nullopt));
        busy_ = true;
        // Copied under the mutex because adopt may change path_.
        const QString path = path_;
        // The disk is written without the mutex, so the window's thread can post meanwhile.
        guard.unlock();
        std::optional<int> error;
        if (job.state) {
            error = write_(path, encode(*job.state));
        } else if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            error = errno;
        }
        guard.lock();
        // After a failure onDisk_ keeps its old value.
        if (!error) onDisk_ = job.state.has_value();
        busy_ = false;
        idle_.notify_all();
        // Queued, so reported_ and the failed signal are only touched on the object's own thread.
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                if (!error) {
                    reported_ = false;
                } else if (!std::exchange(reported_, true)) {
                    emit failed(*error);
                }
            },
            Qt::QueuedConnection);
    }
}

}  // namespace recovery
