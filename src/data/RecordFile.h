#pragma once

#include "data/RecordCodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace soranowa {

// A file of fixed-length records held whole in memory. Reads come from memory; every write
// goes to the disk at once, so what is on disk is always what the program shows.
class RecordFile
{
public:
    RecordFile() = default;
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Opens (creating when missing) and reads the whole file. False with a message on failure.
    bool open(const QString &path, int recordLength, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    QString path() const { return m_path; }
    int recordLength() const { return m_recordLength; }
    qint64 byteSize() const { return m_data.size(); }
    // Number of whole or partial records in the file.
    int recordCount() const;

    // Record n (1-based); a record beyond the end reads as zero bytes.
    QByteArray readBytes(int n) const;
    // Writes record n; the file grows when n is past its end. False with a message on failure.
    bool writeBytes(int n, const QByteArray &bytes, QString *error = nullptr);

    template <typename Rec> Rec read(int n) const { return decodeRecord<Rec>(readBytes(n)); }
    template <typename Rec> bool write(int n, const Rec &rec, QString *error = nullptr)
    {
        return writeBytes(n, encodeRecord(rec), error);
    }

    // Cuts the file to zero length.
    bool truncate(QString *error = nullptr);

    // Changes whenever the content may have changed (open, close, write, truncate), never
    // repeating across files, so that decoded copies kept elsewhere can tell they are stale.
    quint64 generation() const { return m_generation; }

private:
    void touch();

    std::unique_ptr<QFile> m_file;
    QString m_path;
    QByteArray m_data;
    int m_recordLength = 0;
    quint64 m_generation = 0;
};

} // namespace soranowa
