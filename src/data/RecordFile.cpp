#include "data/RecordFile.h"

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

void RecordFile::touch()
{
    static std::atomic<quint64> counter{0};
    m_generation = ++counter;
}

bool RecordFile::open(const QString &path, int recordLength, QString *error)
{
    close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite)) {
        // A read-only file can still be shown; writes will then report the failure.
        if (!file->exists() || !file->open(QIODevice::ReadOnly)) {
            setError(error, u"ファイル %1 を開けません。(%2)"_s.arg(path, file->errorString()));
            return false;
        }
    }
    m_data = file->readAll();
    m_file = std::move(file);
    m_path = path;
    m_recordLength = recordLength;
    touch();
    return true;
}

void RecordFile::close()
{
    m_file.reset();
    m_data.clear();
    m_path.clear();
    touch();
}

int RecordFile::recordCount() const
{
    if (m_recordLength <= 0)
        return 0;
    return static_cast<int>((m_data.size() + m_recordLength - 1) / m_recordLength);
}

QByteArray RecordFile::readBytes(int n) const
{
    if (n < 1 || m_recordLength <= 0)
        return QByteArray(m_recordLength, '\0');
    const qint64 offset = qint64(n - 1) * m_recordLength;
    QByteArray bytes = m_data.mid(offset, m_recordLength);
    if (bytes.size() < m_recordLength)
        bytes.append(m_recordLength - bytes.size(), '\0');
    return bytes;
}

bool RecordFile::writeBytes(int n, const QByteArray &bytes, QString *error)
{
    if (!m_file || n < 1 || bytes.size() != m_recordLength) {
        setError(error, u"レコードを書き込めません。(%1 の %2 番)"_s.arg(m_path).arg(n));
        return false;
    }
    const qint64 offset = qint64(n - 1) * m_recordLength;
    if (!(m_file->openMode() & QIODevice::WriteOnly) || !m_file->seek(offset) ||
        m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        setError(error, u"ファイル %1 に書き込めません。(%2)"_s.arg(m_path, m_file->errorString()));
        return false;
    }
    if (m_data.size() < offset)
        m_data.append(offset - m_data.size(), '\0'); // the file system fills the gap with zeros
    m_data.replace(offset, qMin<qint64>(bytes.size(), m_data.size() - offset), bytes);
    touch();
    return true;
}

bool RecordFile::truncate(QString *error)
{
    if (!m_file || !m_file->resize(0)) {
        setError(error, u"ファイル %1 を初期化できません。"_s.arg(m_path));
        return false;
    }
    m_data.clear();
    touch();
    return true;
}

} // namespace soranowa
