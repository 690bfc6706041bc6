#pragma once

#include "data/RecordCodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>
#include <memory>

namespace soranowa {

// A file of fixed-length records held whole in memory. Reads come from memory; every write
// goes to the disk at once, so what is on disk is always what the program shows. A write that
// fails puts the record's previous bytes back, so a record is never left half written.
class RecordFile
{
public:
    enum class Mode
    {
        ReadWrite, // created when missing
        ReadOnly,  // never created or changed; a missing file reads as empty
    };

    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // Opens and reads the whole file. False with a message on failure.
    bool open(const QString &path, int recordLength, QString *error = nullptr)
    {
        return open(path, recordLength, Mode::ReadWrite, error);
    }
    bool open(const QString &path, int recordLength, Mode mode, QString *error = nullptr);
    // Holds bytes that are not on disk (a file to be created or migrated, seen by a reader).
    // Writes are refused with readOnlyReason.
    void openInMemory(const QString &path, int recordLength, const QByteArray &bytes,
                      const QString &readOnlyReason);
    void close();
    bool isOpen() const { return m_open; }
    // Why writes are refused; empty when the file can be written.
    QString readOnlyReason() const { return m_readOnlyReason; }

    QString path() const { return m_path; }
    int recordLength() const { return m_recordLength; }
    qint64 byteSize() const { return m_data.size(); }
    const QByteArray &bytes() const { return m_data; }
    // Number of whole or partial records in the file.
    int recordCount() const;

    // Record n (1-based); a record beyond the end reads as zero bytes.
    QByteArray readBytes(int n) const;
    // Writes record n; the file grows when n is past its end. False with a message on failure,
    // the file then as it was.
    bool writeBytes(int n, const QByteArray &bytes, QString *error = nullptr);
    // Writes several records, all or nothing: when one fails, those already written get their
    // previous bytes back. When even that fails, *error names the records left changed.
    bool writeRecords(const std::map<int, QByteArray> &records, QString *error = nullptr);

    template <typename Rec> Rec read(int n) const { return decodeRecord<Rec>(readBytes(n)); }
    // Text fields whose value did not change keep the bytes they had, so that text the program
    // cannot represent survives a rewrite of the record.
    template <typename Rec> bool write(int n, const Rec &rec, QString *error = nullptr)
    {
        return writeBytes(n, encodeRecordOver(rec, readBytes(n)), error);
    }

    // Cuts the file to zero length.
    bool truncate(QString *error = nullptr);
    // Replaces the whole file by way of a temporary copy, so that it holds either the old or
    // the new bytes, and reads it again.
    bool replaceAll(const QByteArray &bytes, QString *error = nullptr);

    // Changes whenever the content may have changed (open, close, write, truncate), never
    // repeating across files, so that decoded copies kept elsewhere can tell they are stale.
    quint64 generation() const { return m_generation; }

    // Reads the content again from the open file (it was changed on disk by a rollback or an
    // undo).
    void reloadFromDisk();

private:
    void touch();
    bool writable(int n, qint64 size, QString *error) const;
    // Writes at offset; on failure the file gets oldBytes back (cut to oldSize when it grew).
    bool writeAt(qint64 offset, const QByteArray &bytes, QString *error);
    bool restore(qint64 offset, const QByteArray &oldBytes, qint64 oldSize);

    std::unique_ptr<QFile> m_file;
    QString m_path;
    QByteArray m_data;
    QString m_readOnlyReason;
    bool m_open = false;
    int m_recordLength = 0;
    quint64 m_generation = 0;
};

} // namespace soranowa
