/*
 * Makes the changes to the attached data folder all-or-nothing. Before a file is first changed in
 * an action, its old content is framed into a journal in that folder and synced, so a failure can
 * put every touched file back and a crash leaves a journal that recoverFolder replays when the
 * folder is next opened. Nested Transaction objects share one process-wide action under a
 * recursive mutex; only the outermost one commits or rolls back. JournalledWrite wraps each single
 * write and opens a one-file implicit action when no Transaction is open. A commit syncs the
 * files, removes the journal, then gives before and after images to History, and OpenFiles
 * callbacks reload whatever was rewritten in place.
 */
#include "data/Transaction.h"

#include "data/History.h"
#include "data/SafeFile.h"
#include "data/Settings.h"
#include "data/WriteFaults.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>
#include <QThread>

#include <array>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr char kJournalMagic[] = "SORANOWA JOURNAL 1\n";
// Upper bound for reading a journal back in recoverFolder.
constexpr qint64 kJournalLimit = 256LL * 1024 * 1024;

// The common CRC-32 (reflected polynomial, start and final XOR all ones), with the table built
// once on first use; an empty input gives 0.
quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A journal holds frames: length, payload, checksum. A frame cut short by a crash fails its
// checksum, and so does everything after it; the file it was to protect was not yet touched.
QByteArray frame(const QByteArray &payload)
{
    // QDataStream writes big-endian, so a 5-byte payload frames as 4 length bytes, the 5 payload
    // bytes, then 4 checksum bytes: 13 in all. The Append stream puts the checksum after the raw
    // payload.
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(payload.size());
    out.append(payload);
    QDataStream tail(&out, QIODevice::Append);
    tail << crc32(payload);
    return out;
}

// The field order must match the read in recoverFolder: description, origin, role, program, then
// the time as ISO text.
QByteArray headerPayload(const ActionInfo &action)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << action.description << action.origin << action.role << action.program
      << action.when.toString(Qt::ISODate);
    return out;
}

// When existed is false, bytes is empty, and a rollback deletes the file instead of rewriting it.
QByteArray entryPayload(const QString &path, bool existed, const QByteArray &bytes)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << path << existed << bytes;
    return out;
}

// Makes what was written reach the disk before anything that depends on it. Test runs may
// leave it to the system (SORANOWA_NO_SYNC=1): order still holds against a killed process.
bool syncToDisk(QFile &file)
{
    // Read once per process, so changing the variable later has no effect.
    static const bool skip = qEnvironmentVariableIntValue("SORANOWA_NO_SYNC") == 1;
    if (!file.flush())
        return false;
    if (skip)
        return true;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fdatasync(file.handle()) == 0;
#endif
}

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Gives an absolute, cleaned path with a trailing slash, so the prefix test in inside does not
// take a sibling folder with a longer name. An empty folder stays empty.
QString folderKey(const QString &dataDir)
{
    return dataDir.isEmpty() ? QString() : withTrailingSlash(cleanPath(dataDir));
}

bool inside(const QString &folder, const QString &path)
{
    // An empty key contains nothing, so clearing a key switches its check off.
    return !folder.isEmpty() && path.startsWith(folder);
}

// Paths in the journal and the history are relative to the data folder where they lie in it,
// so that a folder moved or copied whole still rolls back and undoes its own files.
QString storedPath(const QString &folder, const QString &path)
{
    // For folder "/d/s/" and path "/d/s/a.dat" this gives "a.dat"; a path outside the folder stays
    // absolute.
    return inside(folder, path) ? path.mid(folder.size()) : path;
}

QString resolvedPath(const QString &folder, const QString &stored)
{
    // Absolute entries, for files outside the folder, are used as they stand.
    return QDir::isAbsolutePath(stored) ? stored : cleanPath(folder + stored);
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

struct Touched
{
    QString path; // clean, absolute
    bool existed = false;
    QByteArray before;
};

// depth counts the open Transactions (an implicit action sets it to 1). failure keeps only the
// first message. keepOut skips the history for the whole action.
struct Action
{
    int depth = 0;
    bool implicit = false;
    bool keepOut = false;
    ActionInfo info;
    QString folder; // where the journal is, once the first file was touched
    std::unique_ptr<QFile> journal;
    std::vector<Touched> touched;
    QSet<QString> unrecorded; // files the history does not take
    QString failure;
};

// Recursive because restores call reload callbacks while this is held; a callback on the same
// thread that writes or opens a Transaction re-enters without a deadlock.
QRecursiveMutex actionMutex;
// One action for the whole process: every thread's Transactions and writes join the same one.
Action current;
QString attachedFolderKey;
QString programFolderKey;
QString readOnlyKey;
QString readOnlyWhy;
QString actorProgram;
QString actorRole;
std::function<QString()> originProvider;

struct OpenFile
{
    QString path;
    std::function<void()> reload;
};
QMutex openFilesMutex;
// Keyed by the owner's pointer, one path per key.
QHash<const void *, OpenFile> &openFiles()
{
    static QHash<const void *, OpenFile> files;
    return files;
}

void reloadOpenFiles(const QString &path)
{
    // The callbacks are copied out and run after the lock is released, so a callback may add or
    // remove registrations.
    std::vector<std::function<void()>> reloads;
    {
        QMutexLocker lock(&openFilesMutex);
        for (const OpenFile &f : std::as_const(openFiles())) {
            if (f.path == path)
                reloads.push_back(f.reload);
        }
    }
    for (const auto &reload : reloads)
        reload();
}

QString journalPath(const QString &folder)
{
    return folder + Transaction::journalFileName();
}

// Writes the file's content back in place (keeping the file programs hold open), or removes
// a file the action created.
bool restoreInPlace(const QString &path, bool existed, const QByteArray &bytes, QString *error)
{
    bool ok = true;
    if (!existed) {
        // Restoring a file the action created means deleting it; a file already gone counts as
        // success.
        ok = !QFileInfo::exists(path) || QFile::remove(path);
    } else {
        QFile file(path);
        // The file is rewritten through a read-write handle and cut to size, instead of being
        // replaced, so it stays the same file for readers. Reload callbacks run even when this
        // fails.
        ok = file.open(QIODevice::ReadWrite) && file.seek(0) && file.write(bytes) == bytes.size() &&
             file.resize(bytes.size()) && syncToDisk(file);
        if (!ok && error)
            *error = file.errorString();
    }
    reloadOpenFiles(path);
    return ok;
}

bool appendToJournal(Action &a, const QByteArray &bytes, QString *error)
{
    const qint64 permitted = WriteFaults::allowed(bytes.size());
    const qint64 written = a.journal->write(bytes.constData(), permitted);
    // Anything short of the full frame, including a cut allowed by WriteFaults, counts as a
    // failure; the frame must be synced before the data file changes.
    if (permitted == bytes.size() && written == bytes.size() && syncToDisk(*a.journal))
        return true;
    *error = a.journal->errorString();
    if (a.journal->error() == QFileDevice::NoError || error->isEmpty())
        *error = u"ディスクの空きが足りないか、書き込みが途中で失敗しました"_s;
    return false;
}

// Records a file's content before its first change in this action; the journal reaches the
// disk before the change does.
bool journalFile(Action &a, const QString &path, const QByteArray *currentBytes, QString *error)
{
    // Only the content before the first change matters, so later writes to the same file add
    // nothing.
    for (const Touched &t : a.touched) {
        if (t.path == path)
            return true;
    }
    // Passed-in current bytes count as an existing file even if nothing is on disk yet.
    Touched t{path, currentBytes != nullptr || QFileInfo::exists(path), {}};
    if (currentBytes) {
        t.before = *currentBytes;
    } else if (t.existed) {
        QString why;
        if (readFileLimited(path, kRecordFileLimit, &t.before, &why) != ReadResult::Ok) {
            *error = why;
            return false;
        }
    }
    QString why;
    // The journal is created with the first touched file, and it lives in the folder attached at
    // that moment; an action with no writes leaves no journal.
    if (!a.journal) {
        a.folder = attachedFolderKey;
        a.journal = std::make_unique<QFile>(journalPath(a.folder));
        if (!a.journal->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = u"変更の控え %1 を作れません。(%2)"_s.arg(
                QDir::toNativeSeparators(a.journal->fileName()), a.journal->errorString());
            a.journal.reset();
            return false;
        }
        if (!appendToJournal(a, QByteArray(kJournalMagic) + frame(headerPayload(a.info)), &why)) {
            *error = u"変更の控え %1 を書けません。(%2)"_s.arg(
                QDir::toNativeSeparators(a.journal->fileName()), why);
            return false;
        }
    }
    // If this frame fails, the file is not added to touched and the caller refuses the write, so a
    // rollback leaves that file alone.
    if (!appendToJournal(a, frame(entryPayload(storedPath(a.folder, path), t.existed, t.before)),
                         &why)) {
        *error = u"変更の控え %1 を書けません。%2 は変更していません。(%3)"_s.arg(
            QDir::toNativeSeparators(a.journal->fileName()), fileNameOf(path), why);
        return false;
    }
    a.touched.push_back(std::move(t));
    return true;
}

void fail(Action &a, const QString &message)
{
    // The first failure is the one reported; later ones are dropped.
    if (a.failure.isEmpty())
        a.failure = message.isEmpty() ? u"ファイルに書き込めませんでした。"_s : message;
}

void removeJournal(Action &a)
{
    if (!a.journal)
        return;
    a.journal->close();
    a.journal->remove();
    a.journal.reset();
}

void resetAction()
{
    current.journal.reset();
    // Brings depth back to 0, so the next Transaction or write starts a new action.
    current = Action{};
}

// Puts every touched file back; returns the failure that caused it (for the caller to show).
QString rollbackAction()
{
    Action &a = current;
    QStringList stuck;
    // Newest first. Each path appears once, holding its content from before the action.
    for (auto it = a.touched.rbegin(); it != a.touched.rend(); ++it) {
        QString why;
        if (!restoreInPlace(it->path, it->existed, it->before, &why))
            stuck << u"%1 (%2)"_s.arg(fileNameOf(it->path), why);
    }
    QString message = a.failure;
    if (stuck.isEmpty()) {
        removeJournal(a);
        // The "all undone" note is added only when files were touched and a failure caused the
        // rollback; a plain rollback returns an empty message.
        if (!a.touched.empty() && !message.isEmpty())
            message += u"\nこの操作の変更はすべて取り消し、元の内容に戻しました。"_s;
    } else {
        // The journal stays: the next opener of the folder finishes the rollback.
        if (a.journal)
            a.journal->close();
        a.journal.reset();
        message += u"\n次のファイルを元に戻せませんでした。次に開いたときに元に戻します: "_s +
                   stuck.join(u", "_s);
    }
    resetAction();
    return message;
}

// Finishes the outermost action: the files reach the disk, the journal goes (the moment the
// action is done), then the history takes it.
bool commitAction(QString *error)
{
    Action &a = current;
    // A failure recorded by any nested Transaction or write turns the outermost commit into a full
    // rollback.
    if (!a.failure.isEmpty()) {
        const QString message = rollbackAction();
        if (error)
            *error = message;
        return false;
    }
    if (a.touched.empty()) {
        resetAction();
        return true;
    }
    const QString historyFolder = a.folder + History::folderName() + u'/';
    std::vector<FileImages> images;
    // Test fixtures that build schools record by record may do without it
    // (SORANOWA_HISTORY=0); the journal stays.
    const bool historyKept = qEnvironmentVariableIntValue("SORANOWA_HISTORY") != 0 ||
                             !qEnvironmentVariableIsSet("SORANOWA_HISTORY");
    if (!a.keepOut && historyKept) {
        for (const Touched &t : a.touched) {
            // Files under the history folder itself, and files left out by leaveOutOfHistory, are
            // not recorded.
            if (inside(historyFolder, t.path) || a.unrecorded.contains(t.path))
                continue;
            FileImages image{storedPath(a.folder, t.path), t.existed, t.before, false, {}};
            image.existsAfter = QFileInfo::exists(t.path);
            // If an after-image cannot be read, the history would be incomplete, so the whole
            // action is undone and reported as failed.
            if (image.existsAfter && readFileLimited(t.path, kRecordFileLimit, &image.after,
                                                     &a.failure) != ReadResult::Ok) {
                const QString message = rollbackAction();
                if (error)
                    *error = message;
                return false;
            }
            // A file written back with the same bytes, and the same existence, leaves no history
            // entry.
            if (image.existedBefore != image.existsAfter || image.before != image.after)
                images.push_back(std::move(image));
        }
    }
    for (const Touched &t : a.touched) {
        QFile file(t.path);
        if (file.open(QIODevice::ReadWrite))
            syncToDisk(file);
    }
    // Copied because resetAction clears the action before the history is written.
    const QString folder = a.folder;
    const ActionInfo info = a.info;
    removeJournal(a);
    resetAction();
    if (!images.empty()) {
        History history(folder);
        QString why;
        if (!history.record(info, images, &why))
            qWarning("%s", qPrintable(why)); // the action stands; it cannot be undone
        history.prune();
    }
    return true;
}

} // namespace

// ---- Transaction

Transaction::Transaction(const QString &description, const QString &origin)
{
    QMutexLocker lock(&actionMutex);
    Action &a = current;
    // Only the outermost Transaction sets the action's info. The origin provider is asked only on
    // the application's main thread, when no origin was given.
    if (a.depth == 0) {
        m_outermost = true;
        a.info =
            ActionInfo{description, origin, actorRole, actorProgram, QDateTime::currentDateTime()};
        if (origin.isEmpty() && originProvider && QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            a.info.origin = originProvider();
    } else if (a.info.description.isEmpty()) {
        a.info.description = description;
        if (a.info.origin.isEmpty())
            a.info.origin = origin;
    }
    ++a.depth;
}

Transaction::~Transaction()
{
    if (m_finished)
        return;
    QMutexLocker lock(&actionMutex);
    // A Transaction dropped without commit or rollback undoes the whole action if it is the
    // outermost one; an inner one just lowers the depth.
    if (m_outermost) {
        rollbackAction();
    } else {
        --current.depth;
    }
}

bool Transaction::commit(QString *error)
{
    if (m_finished)
        return true;
    m_finished = true;
    QMutexLocker lock(&actionMutex);
    // An inner commit ends nothing. It reports whether the action has failed so far; the outermost
    // commit still decides.
    if (!m_outermost) {
        --current.depth;
        if (error && !current.failure.isEmpty())
            *error = current.failure;
        return current.failure.isEmpty();
    }
    return commitAction(error);
}

void Transaction::rollback()
{
    if (m_finished)
        return;
    m_finished = true;
    QMutexLocker lock(&actionMutex);
    if (m_outermost)
        rollbackAction();
    else
        --current.depth;
}

bool Transaction::failed() const
{
    QMutexLocker lock(&actionMutex);
    // After commit or rollback this is false even if the action failed, since the object is
    // finished.
    return !m_finished && !current.failure.isEmpty();
}

QString Transaction::failure() const
{
    QMutexLocker lock(&actionMutex);
    return m_finished ? QString() : current.failure;
}

void Transaction::describe(const QString &description)
{
    QMutexLocker lock(&actionMutex);
    if (!m_finished && !description.isEmpty())
        current.info.description = description;
}

void Transaction::keepOutOfHistory()
{
    QMutexLocker lock(&actionMutex);
    if (!m_finished)
        current.keepOut = true;
}

void Transaction::leaveOutOfHistory(const QString &path)
{
    QMutexLocker lock(&actionMutex);
    // Unlike the other setters, this applies even after this Transaction has finished, to whatever
    // action is current.
    current.unrecorded.insert(cleanPath(path));
}

void Transaction::attachFolder(const QString &dataDir, const QString &programDir)
{
    QMutexLocker lock(&actionMutex);
    attachedFolderKey = folderKey(dataDir);
    programFolderKey = folderKey(programDir);
    // Attaching the read-only folder makes it writable again; setReadOnlyFolder does the reverse
    // and detaches it.
    if (readOnlyKey == attachedFolderKey)
        readOnlyKey.clear();
}

void Transaction::detachFolder(const QString &dataDir)
{
    QMutexLocker lock(&actionMutex);
    const QString key = folderKey(dataDir);
    if (attachedFolderKey == key) {
        attachedFolderKey.clear();
        programFolderKey.clear();
    }
    if (readOnlyKey == key)
        readOnlyKey.clear();
}

QString Transaction::attachedFolder()
{
    QMutexLocker lock(&actionMutex);
    return attachedFolderKey;
}

void Transaction::setReadOnlyFolder(const QString &dataDir, const QString &reason)
{
    QMutexLocker lock(&actionMutex);
    readOnlyKey = folderKey(dataDir);
    readOnlyWhy = reason;
    if (attachedFolderKey == readOnlyKey)
        attachedFolderKey.clear();
}

bool Transaction::isReadOnly(const QString &path)
{
    QMutexLocker lock(&actionMutex);
    return inside(readOnlyKey, cleanPath(path));
}

void Transaction::setOriginProvider(std::function<QString()> provider)
{
    QMutexLocker lock(&actionMutex);
    originProvider = std::move(provider);
}

void Transaction::setActor(const QString &program, const QString &role)
{
    QMutexLocker lock(&actionMutex);
    actorProgram = program;
    actorRole = role;
}

QString Transaction::currentFailure()
{
    QMutexLocker lock(&actionMutex);
    // Empty outside any action.
    return current.depth > 0 ? current.failure : QString();
}

QString Transaction::journalFileName()
{
    return u"soranowa.journal"_s;
}

bool Transaction::hasJournal(const QString &dataDir)
{
    return QFileInfo::exists(journalPath(folderKey(dataDir)));
}

QString Transaction::Recovery::message() const
{
    const QString when =
        action.when.isValid() ? action.when.toString(u"yyyy-MM-dd HH:mm"_s) : u"日時不明"_s;
    const QString what = action.description.isEmpty() ? u"(名前のない操作)"_s : action.description;
    // The origin is preferred over the program name when naming who ran the interrupted action.
    const QString by = action.origin.isEmpty() ? action.program : action.origin;
    QString text = u"前回の操作「%1」(%2、%3) は終わらないまま中断されていました。"_s.arg(
        what, when, by.isEmpty() ? u"?"_s : by);
    if (!error.isEmpty())
        return text + u"元に戻そうとしましたが、できませんでした: "_s + error;
    return text + u"その操作の前の状態に戻しました (%1)。"_s.arg(files.join(u", "_s));
}

// Returns nothing when there is no journal, or when one only held the header or part of the magic
// text. Otherwise it restores the recorded files and reports them, or reports why it could not.
std::optional<Transaction::Recovery> Transaction::recoverFolder(const QString &dataDir)
{
    const QString folder = folderKey(dataDir);
    const QString path = journalPath(folder);
    QByteArray bytes;
    QString why;
    const ReadResult read = readFileLimited(path, kJournalLimit, &bytes, &why);
    if (read == ReadResult::Missing)
        return std::nullopt;
    Recovery recovery;
    if (read != ReadResult::Ok) {
        recovery.error = why;
        return recovery;
    }
    const QByteArray magic(kJournalMagic);
    if (!bytes.startsWith(magic)) {
        // A file holding only the first bytes of the magic text was cut short while the journal
        // was being created, before any data file changed.
        if (magic.startsWith(bytes.left(magic.size()))) {
            QFile::remove(path); // cut short before anything was changed
            return std::nullopt;
        }
        recovery.error = u"%1 は変更の控えとして読めません。"_s.arg(QDir::toNativeSeparators(path));
        return recovery;
    }
    QDataStream in(bytes);
    in.skipRawData(magic.size());
    bool header = true;
    struct Entry
    {
        QString path;
        bool existed;
        QByteArray bytes;
    };
    std::vector<Entry> entries;
    while (!in.atEnd()) {
        quint32 length = 0;
        in >> length;
        // A length larger than the whole file marks a torn frame, and checking it keeps a corrupt
        // length from driving a huge allocation. Reading stops at the first bad frame, ignoring
        // any after it.
        if (in.status() != QDataStream::Ok || length > bytes.size())
            break;
        QByteArray payload(length, Qt::Uninitialized);
        if (in.readRawData(payload.data(), int(length)) != int(length))
            break;
        quint32 sum = 0;
        in >> sum;
        if (in.status() != QDataStream::Ok || sum != crc32(payload))
            break;
        QDataStream p(payload);
        if (header) {
            QString when;
            p >> recovery.action.description >> recovery.action.origin >> recovery.action.role >>
                recovery.action.program >> when;
            recovery.action.when = QDateTime::fromString(when, Qt::ISODate);
            header = false;
            continue;
        }
        Entry e;
        p >> e.path >> e.existed >> e.bytes;
        if (p.status() != QDataStream::Ok)
            break;
        entries.push_back(std::move(e));
    }
    QStringList stuck;
    // Newest first, like rollbackAction. Prepending while walking backwards lists the names in
    // journal order, each once.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const QString target = resolvedPath(folder, it->path);
        QString error;
        if (!restoreInPlace(target, it->existed, it->bytes, &error))
            stuck << u"%1 (%2)"_s.arg(it->path, error);
        else if (!recovery.files.contains(fileNameOf(target)))
            recovery.files.prepend(fileNameOf(target));
    }
    // The journal is kept until every file is restored, so the next open tries again.
    if (!stuck.isEmpty()) {
        recovery.error = stuck.join(u", "_s);
        return recovery;
    }
    QFile::remove(path);
    if (entries.empty())
        return std::nullopt; // nothing had been changed yet
    return recovery;
}

bool Transaction::replaceFileContent(const QString &path, bool exists, const QByteArray &bytes,
                                     QString *error)
{
    const QString target = cleanPath(path);
    // Going through JournalledWrite makes this write join the open action, or run as its own
    // one-file action committed by finish.
    JournalledWrite write(target, nullptr);
    if (!write.allowed()) {
        if (error)
            *error = write.error();
        return false;
    }
    QString why;
    bool ok = true;
    if (!exists) {
        ok = !QFileInfo::exists(target) || QFile::remove(target);
        if (!ok)
            why = u"ファイル %1 を削除できません。"_s.arg(QDir::toNativeSeparators(target));
    } else {
        QFile file(target);
        const qint64 permitted = WriteFaults::allowed(bytes.size());
        ok = file.open(QIODevice::ReadWrite) && file.seek(0) &&
             file.write(bytes.constData(), permitted) == bytes.size() &&
             file.resize(bytes.size()) && file.flush();
        if (!ok)
            why = u"ファイル %1 に書き込めません。(%2)"_s.arg(QDir::toNativeSeparators(target),
                                                              file.errorString());
    }
    write.finish(ok, why);
    reloadOpenFiles(target);
    if (!ok && error)
        *error = why;
    return ok;
}

// ---- JournalledWrite

JournalledWrite::JournalledWrite(const QString &path, const QByteArray *currentBytes)
{
    QMutexLocker lock(&actionMutex);
    const QString target = cleanPath(path);
    // Checked first: a read-only folder refuses even writes that would not be journalled.
    if (inside(readOnlyKey, target)) {
        m_allowed = false;
        m_error = u"読み取り専用で開いているため、%1 には書き込みません。(%2)"_s.arg(
            fileNameOf(target), readOnlyWhy);
        return;
    }
    const bool onTheRoad =
        inside(attachedFolderKey, target) ||
        (!programFolderKey.isEmpty() && QFileInfo(target).path() + u'/' == programFolderKey);
    // Files outside the attached folder, except those directly in the program folder, are written
    // without a journal, as is the journal file itself.
    if (!onTheRoad || target == journalPath(attachedFolderKey))
        return; // not a file of the folder: written as it stands
    Action &a = current;
    // Once the action has failed, every further write in it is refused with the same message.
    if (a.depth > 0 && !a.failure.isEmpty()) {
        m_allowed = false;
        m_error = a.failure;
        return;
    }
    if (a.depth == 0) {
        m_implicit = true;
        a.implicit = true;
        a.depth = 1;
        a.info = ActionInfo{u"%1 の変更"_s.arg(fileNameOf(target)),
                            {},
                            actorRole,
                            actorProgram,
                            QDateTime::currentDateTime()};
    }
    // If the attached folder changed after the journal was created, writes to the new folder are
    // not journalled in this action.
    if (!a.journal || a.folder == attachedFolderKey) {
        if (!journalFile(a, target, currentBytes, &m_error)) {
            m_allowed = false;
            fail(a, m_error);
        }
    }
    // A refused implicit action is undone at once. m_implicit is cleared, and m_allowed is false,
    // so neither finish nor the destructor handles it again.
    if (!m_allowed && m_implicit) {
        rollbackAction();
        m_implicit = false;
    }
}

JournalledWrite::~JournalledWrite()
{
    // An allowed write that was never finished counts as failed.
    if (!m_finished && m_allowed)
        finish(false, u"書き込みが終わりませんでした。"_s);
}

void JournalledWrite::finish(bool ok, const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    QMutexLocker lock(&actionMutex);
    // A failed write marks the whole action, so the outermost commit rolls it back.
    if (!ok && current.depth > 0)
        fail(current, error);
    if (!m_implicit)
        return;
    // An implicit action ends with its single write: it commits on success and rolls back on
    // failure.
    if (ok)
        commitAction(nullptr);
    else
        rollbackAction();
}

// ---- OpenFiles

void OpenFiles::add(const void *key, const QString &path, std::function<void()> reload)
{
    QMutexLocker lock(&openFilesMutex);
    // The path is cleaned the same way restore targets are, so the equality test in
    // reloadOpenFiles matches; registering a key again replaces its entry.
    openFiles().insert(key, OpenFile{cleanPath(path), std::move(reload)});
}

void OpenFiles::remove(const void *key)
{
    QMutexLocker lock(&openFilesMutex);
    openFiles().remove(key);
}

} // namespace soranowa
