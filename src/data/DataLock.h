#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace soranowa {

// The lock on a data folder for writing: an operating-system lock on the file "soranowa.lock"
// in the folder, held open for the writer's lifetime, so that a writer that ends in any way
// lets it go and two writers can never both hold it. The file names the program, user,
// machine and process that writes, for the message a second writer gets. Readers take no
// lock. Within one process the lock is shared, so a program may open its folder more than once.
class DataLock
{
public:
    struct Holder
    {
        qint64 pid = 0;
        QString host;
        QString user;
        QString program;
        QDateTime since;

        // "soranowa-cli (利用者 suzuki, 計算機 office-pc, プロセス 4711, 2026-12-13 09:12 から)"
        QString describe() const;
    };

    DataLock() = default;
    ~DataLock() { release(); }
    DataLock(const DataLock &) = delete;
    DataLock &operator=(const DataLock &) = delete;

    static QString fileName(); // "soranowa.lock"

    // Takes the lock of the folder (letting go of any other first). False with a message
    // naming the holder, or why the lock file could not be made.
    bool acquire(const QString &folder, QString *error = nullptr);
    void release();
    bool holds() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }

    // Who holds the folder's lock, when a process does (this one included).
    static std::optional<Holder> holderOf(const QString &folder);
    // Tests: runs between opening the lock file and locking it.
    static void setTakeoverHook(std::function<void()> hook);

private:
    QString m_folder;
};

} // namespace soranowa
