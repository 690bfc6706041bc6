#pragma once

#include "data/DataLock.h"
#include "data/Settings.h"

#include <QFile>
#include <QString>

#include <memory>

#include <sys/file.h>

namespace soranowa::test {

// Another program writing in a folder, as the operating system sees it: the folder's lock
// file held locked on a descriptor of its own, naming the holder given.
class LockHolder
{
public:
    explicit LockHolder(const QString &folder, const QString &user = QStringLiteral("suzuki"))
        : m_file(std::make_unique<QFile>(joinPath(folder, DataLock::fileName())))
    {
        if (!m_file->open(QIODevice::ReadWrite) || ::flock(m_file->handle(), LOCK_EX | LOCK_NB))
            return;
        m_file->resize(0);
        m_file->write(QStringLiteral("pid=999999\nhost=office-pc\nuser=%1\nprogram=soranowa\n"
                                     "since=2026-12-13T09:00:00\n")
                          .arg(user)
                          .toUtf8());
        m_file->flush();
        m_held = true;
    }
    bool held() const { return m_held; }
    // The holder ends: the system lets the lock go; the file stays with its text.
    void end() { m_file->close(); }

private:
    std::unique_ptr<QFile> m_file;
    bool m_held = false;
};

} // namespace soranowa::test
