#include "data/DataLock.h"

#include "data/SafeFile.h"
#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Folders this process holds, with how many DataLock objects share each.
QMutex registryMutex;
QHash<QString, int> &heldFolders()
{
    static QHash<QString, int> folders;
    return folders;
}

std::function<void()> &takeoverHook()
{
    static std::function<void()> hook;
    return hook;
}

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return withTrailingSlash(canonical.isEmpty() ? QDir::cleanPath(folder) : canonical);
}

qint64 currentPid()
{
    return QCoreApplication::applicationPid();
}

QString programName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.isEmpty() ? u"soranowa"_s : name;
}

QString userName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
#ifndef Q_OS_WIN
    if (user.isEmpty()) {
        if (const passwd *entry = ::getpwuid(::geteuid()))
            user = QString::fromLocal8Bit(entry->pw_name);
    }
#endif
    return user.isEmpty() ? u"?"_s : user;
}

QByteArray holderText()
{
    const QString text = u"pid=%1\nhost=%2\nuser=%3\nprogram=%4\nsince=%5\n"_s.arg(currentPid())
                             .arg(QSysInfo::machineHostName(), userName(), programName(),
                                  QDateTime::currentDateTime().toString(Qt::ISODate));
    return text.toUtf8();
}

std::optional<DataLock::Holder> parseHolder(const QByteArray &bytes)
{
    DataLock::Holder holder;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"pid"_s)
            holder.pid = value.toLongLong();
        else if (key == u"host"_s)
            holder.host = value;
        else if (key == u"user"_s)
            holder.user = value;
        else if (key == u"program"_s)
            holder.program = value;
        else if (key == u"since"_s)
            holder.since = QDateTime::fromString(value, Qt::ISODate);
    }
    if (holder.pid <= 0)
        return std::nullopt;
    return holder;
}

std::optional<DataLock::Holder> readHolder(const QString &path)
{
    QByteArray bytes;
    if (readFileLimited(path, 4096, &bytes) != ReadResult::Ok)
        return std::nullopt;
    return parseHolder(bytes);
}

// The lock itself is the operating system's, on the open lock file, held for the writer's
// lifetime and let go by the system when the writer ends however it ends. So there is no
// stale lock to take over, and two writers can never both decide that they hold it.
bool lockOpenFile(QFile &file)
{
#ifdef Q_OS_WIN
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED at{};
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
#else
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
#endif
}

// Whether a writer holds the folder's lock now: the lock can be taken only when none does.
bool lockIsHeld(const QString &path)
{
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return false;
#ifdef Q_OS_WIN
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(probe.handle()));
    OVERLAPPED at{};
    if (!LockFileEx(handle, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return true;
    UnlockFileEx(handle, 0, 1, 0, &at);
    return false;
#else
    if (::flock(probe.handle(), LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(probe.handle(), LOCK_UN);
    return false;
#endif
}

// Open lock files of this process, by folder.
QHash<QString, QFile *> &openLockFiles()
{
    static QHash<QString, QFile *> files;
    return files;
}

} // namespace

QString DataLock::Holder::describe() const
{
    return u"%1 (利用者 %2, 計算機 %3, プロセス %4, %5 から)"_s.arg(program, user, host)
        .arg(pid)
        .arg(since.isValid() ? since.toString(u"yyyy-MM-dd HH:mm"_s) : u"?"_s);
}

QString DataLock::fileName()
{
    return u"soranowa.lock"_s;
}

std::optional<DataLock::Holder> DataLock::holderOf(const QString &folder)
{
    const QString key = canonicalFolder(folder);
    const QString path = joinPath(key, fileName());
    {
        QMutexLocker lock(&registryMutex);
        if (heldFolders().contains(key))
            return parseHolder(holderText());
    }
    if (!lockIsHeld(path))
        return std::nullopt;
    return readHolder(path).value_or(Holder{});
}

void DataLock::setTakeoverHook(std::function<void()> hook)
{
    takeoverHook() = std::move(hook);
}

bool DataLock::acquire(const QString &folder, QString *error)
{
    const QString key = canonicalFolder(folder);
    if (m_folder == key)
        return true;
    release();
    QMutexLocker lock(&registryMutex);
    if (heldFolders().contains(key)) {
        ++heldFolders()[key];
        m_folder = key;
        return true;
    }
    const QString path = joinPath(key, fileName());
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite)) {
        if (error)
            *error = u"データフォルダ %1 に %2 を作れません。書き込みが許されているか確認して"
                     u"ください。"_s.arg(QDir::toNativeSeparators(key), fileName());
        return false;
    }
    if (takeoverHook())
        takeoverHook()(); // tests: another writer may try here, between opening and locking
    if (!lockOpenFile(*file)) {
        if (error) {
            const auto holder = readHolder(path);
            *error = u"データフォルダ %1 は書き込み中のため使えません。\n使用中: %2\n"
                     u"そのプログラムが終わってから、もう一度実行してください。"_s.arg(
                         QDir::toNativeSeparators(key), holder ? holder->describe() : u"不明"_s);
        }
        return false;
    }
    // Who holds it, for the message another writer gets; the lock does not depend on it.
    const QByteArray text = holderText();
    file->resize(0);
    file->seek(0);
    file->write(text);
    file->flush();
    heldFolders()[key] = 1;
    openLockFiles()[key] = file.release();
    m_folder = key;
    return true;
}

void DataLock::release()
{
    if (m_folder.isEmpty())
        return;
    QMutexLocker lock(&registryMutex);
    auto it = heldFolders().find(m_folder);
    if (it != heldFolders().end() && --it.value() <= 0) {
        heldFolders().erase(it);
        // The file stays (removing it would let a waiting writer lock a file nobody else
        // sees); it is emptied so that it names nobody, and closing it lets the lock go.
        if (QFile *file = openLockFiles().take(m_folder)) {
            file->resize(0);
            file->close();
            delete file;
        }
    }
    m_folder.clear();
}

} // namespace soranowa
