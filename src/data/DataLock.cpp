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
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <pwd.h>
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

bool processRuns(qint64 pid, const QString &program)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // The number may have gone to another program since: the kernel keeps the first 15
    // characters of the program's name.
    QFile comm(u"/proc/%1/comm"_s.arg(pid));
    if (!program.isEmpty() && comm.open(QIODevice::ReadOnly)) {
        const QString running = QString::fromLocal8Bit(comm.readLine(64)).trimmed();
        return running.isEmpty() || program.left(15) == running;
    }
    return true;
#endif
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

// A lock file whose holder is known to have ended, or that holds nothing readable and has
// been there long enough for its writer to have finished writing it.
bool isStale(const QString &path, const std::optional<DataLock::Holder> &holder)
{
    if (!holder) {
        const QDateTime modified = QFileInfo(path).lastModified();
        return modified.isValid() && modified.secsTo(QDateTime::currentDateTime()) > 10;
    }
    if (holder->host != QSysInfo::machineHostName())
        return false; // another machine's process cannot be checked from here
    return !processRuns(holder->pid, holder->program);
}

std::optional<DataLock::Holder> readHolder(const QString &path)
{
    QByteArray bytes;
    if (readFileLimited(path, 4096, &bytes) != ReadResult::Ok)
        return std::nullopt;
    return parseHolder(bytes);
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
    const QString path = joinPath(folder, fileName());
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto holder = readHolder(path);
    if (isStale(path, holder))
        return std::nullopt;
    return holder;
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray text = holderText();
            if (file.write(text) != text.size() || !file.flush()) {
                file.close();
                QFile::remove(path);
                break;
            }
            heldFolders()[key] = 1;
            m_folder = key;
            return true;
        }
        if (!QFileInfo::exists(path))
            break; // not a lock held by anyone: the folder does not take new files
        const auto holder = readHolder(path);
        if (!isStale(path, holder)) {
            if (error) {
                *error =
                    u"データフォルダ %1 は書き込み中のため使えません。\n使用中: %2\n"
                    u"そのプログラムが終わってから、もう一度実行してください。"
                    u"(プログラムが残っていないのにこの表示が続くときは、%3 を削除してください。)"_s
                        .arg(QDir::toNativeSeparators(key), holder ? holder->describe() : u"不明"_s,
                             QDir::toNativeSeparators(path));
            }
            return false;
        }
        QFile::remove(path); // the holder has ended: take the lock over
    }
    if (error)
        *error =
            u"データフォルダ %1 に %2 を作れません。書き込みが許されているか確認してください。"_s
                .arg(QDir::toNativeSeparators(key), fileName());
    return false;
}

void DataLock::release()
{
    if (m_folder.isEmpty())
        return;
    QMutexLocker lock(&registryMutex);
    auto it = heldFolders().find(m_folder);
    if (it != heldFolders().end() && --it.value() <= 0) {
        heldFolders().erase(it);
        // Only our own lock file is removed, never one another process took over.
        const QString path = joinPath(m_folder, fileName());
        const auto holder = readHolder(path);
        if (holder && holder->pid == currentPid() && holder->host == QSysInfo::machineHostName())
            QFile::remove(path);
    }
    m_folder.clear();
}

} // namespace soranowa
