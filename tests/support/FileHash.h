#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace soranowa::test {

// SHA-256 of a file's bytes (of no bytes when it cannot be read): a file compared before and
// after a change that must leave it alone.
inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace soranowa::test
