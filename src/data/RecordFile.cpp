/*
 * Holds a file of fixed-length records, numbered from 1, as a byte copy in memory that mirrors the
 * disk. open reads the whole file, and reads are served from that copy. A write passes the
 * writable checks, goes to disk through a journal, and only then updates the copy; if the disk
 * write fails, the old bytes are put back. touch gives each change a new generation number. A
 * registry calls reloadFromDisk when the file changes outside this object.
 */
#include "data/RecordFile.h"

#include "data/SafeFile.h"
#include "data/Transaction.h"
#include "data/WriteFaults.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

QString reasonOf(const QFile &file)
{
    const QString reason = file.errorString();
    if (file.error() == QFileDevice::NoError || reason.isEmpty() || reason == u"Unknown error"_s)
        return u"ディスクの空きが足りないか、書き込みが途中で失敗しました"_s;
    return reason;
}

} // namespace

void RecordFile::touch()
{
    // One counter is shared by every instance, so no two states of any files get the same
    // generation.
    static std::atomic<quint64> counter{0};
    m_generation = ++counter;
}

bool RecordFile::open(const QString &path, int recordLength, Mode mode, QString *error)
{
    close();
    // In a folder opened for reading only nothing is created, not even an empty file.
    if (mode == Mode::ReadWrite && Transaction::isReadOnly(path))
        mode = Mode::ReadOnly;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        setError(error, u"%1 は通常のファイルではないため開けません。"_s.arg(path));
        return false;
    }
    // A missing file reports size 0 and passes this check.
    if (info.size() > kRecordFileLimit) {
        setError(error, u"ファイル %1 が大きすぎます (%2 バイト、上限 %3 バイト)。"_s.arg(path)
                            .arg(info.size())
                            .arg(kRecordFileLimit));
        return false;
    }
    // A missing file opened read-only becomes an empty in-memory copy, and nothing is created on
    // disk.
    if (mode == Mode::ReadOnly && !info.exists()) {
        openInMemory(path, recordLength, {}, u"読み取り専用で開いています"_s);
        return true;
    }
    // Unbuffered: a short write must show at the write, not at some later flush.
    auto file = std::make_unique<QFile>(path);
    QString readOnlyReason;
    if (mode == Mode::ReadOnly) {
        readOnlyReason = u"読み取り専用で開いています"_s;
    } else if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // A read-only file can still be shown; writes then say why they cannot be done.
        readOnlyReason = u"ファイルに書き込む権限がありません (%1)"_s.arg(file->errorString());
        // Opening read-write creates a missing file, so a file that still does not exist here
        // could not be created at all.
        if (!file->exists()) {
            setError(error, u"ファイル %1 を開けません。(%2)"_s.arg(path, file->errorString()));
            return false;
        }
    }
    // Reached in read-only mode, or after write access was refused: the file is opened for reading
    // so it can still be shown.
    if (!file->isOpen() && !file->open(QIODevice::ReadOnly)) {
        setError(error, u"ファイル %1 を開けません。(%2)"_s.arg(path, file->errorString()));
        return false;
    }
    // Reading one byte past the limit shows whether the file grew beyond it after the size check.
    m_data = file->read(kRecordFileLimit + 1);
    if (file->error() != QFileDevice::NoError || m_data.size() > kRecordFileLimit) {
        setError(error, u"ファイル %1 を読めません。(%2)"_s.arg(path, file->errorString()));
        m_data.clear();
        return false;
    }
    // Members are set only after success; the close() at the top leaves a failed open in the
    // closed state.
    m_file = std::move(file);
    m_path = path;
    m_recordLength = recordLength;
    m_readOnlyReason = readOnlyReason;
    m_open = true;
    touch();
    // A rollback or an undo may change the file under us: read it again then.
    OpenFiles::add(this, path, [this] { reloadFromDisk(); });
    return true;
}

void RecordFile::reloadFromDisk()
{
    // An in-memory copy has no file to read again.
    if (!m_file || !m_file->seek(0))
        return;
    m_data = m_file->read(kRecordFileLimit + 1);
    touch();
}

void RecordFile::openInMemory(const QString &path, int recordLength, const QByteArray &bytes,
                              const QString &readOnlyReason)
{
    close();
    m_path = path;
    m_recordLength = recordLength;
    m_data = bytes;
    m_readOnlyReason = readOnlyReason;
    m_open = true;
    touch();
}

void RecordFile::close()
{
    if (m_file)
        OpenFiles::remove(this);
    m_file.reset();
    m_data.clear();
    m_path.clear();
    m_readOnlyReason.clear();
    m_open = false;
    touch();
}

int RecordFile::recordCount() const
{
    if (m_recordLength <= 0)
        return 0;
    // A partial last record counts: 250 bytes with 100-byte records give 3.
    return static_cast<int>((m_data.size() + m_recordLength - 1) / m_recordLength);
}

QByteArray RecordFile::readBytes(int n) const
{
    if (n < 1 || m_recordLength <= 0)
        return QByteArray(qMax(m_recordLength, 0), '\0');
    // Record 3 of length 100 starts at 200; a record past the end of the data is padded with
    // zeros.
    const qint64 offset = qint64(n - 1) * m_recordLength;
    QByteArray bytes = m_data.mid(offset, m_recordLength);
    if (bytes.size() < m_recordLength)
        bytes.append(m_recordLength - bytes.size(), '\0');
    return bytes;
}

bool RecordFile::writable(int n, qint64 size, QString *error) const
{
    // The check that n times the length stays within the limit keeps a write from growing the file
    // past kRecordFileLimit.
    if (!m_open || n < 1 || size != m_recordLength || m_recordLength <= 0 ||
        qint64(n) * m_recordLength > kRecordFileLimit) {
        setError(error, u"レコードを書き込めません。(%1 の %2 番)"_s.arg(m_path).arg(n));
        return false;
    }
    // A copy opened in memory has no file, so writes to it are always refused.
    if (!m_readOnlyReason.isEmpty() || !m_file) {
        setError(error, u"ファイル %1 に書き込めません。(%2)"_s.arg(m_path, m_readOnlyReason));
        return false;
    }
    return true;
}

bool RecordFile::restore(qint64 offset, const QByteArray &oldBytes, qint64 oldSize)
{
    // Bytes that were there before need no new room on the disk; what grew is cut off.
    bool ok = true;
    // oldBytes is empty when the write started at or past the old end; only the truncation then
    // applies.
    if (!oldBytes.isEmpty())
        ok = m_file->seek(offset) && m_file->write(oldBytes) == oldBytes.size();
    if (m_file->size() > oldSize)
        ok = m_file->resize(oldSize) && ok;
    return ok;
}

bool RecordFile::writeAt(qint64 offset, const QByteArray &bytes, QString *error)
{
    JournalledWrite journal(m_path, &m_data);
    if (!journal.allowed()) {
        setError(error, journal.error());
        return false;
    }
    const qint64 oldSize = m_data.size();
    const QByteArray oldBytes = m_data.mid(offset, bytes.size());
    // permitted may be smaller than the data; any shortfall counts as a failed write.
    const qint64 permitted = WriteFaults::allowed(bytes.size());
    bool ok = m_file->seek(offset);
    if (ok) {
        const qint64 written = m_file->write(bytes.constData(), permitted);
        ok = permitted == bytes.size() && written == bytes.size() && m_file->flush();
    }
    if (ok) {
        journal.finish(true);
        return true;
    }
    const QString reason = reasonOf(*m_file);
    // The guard runs on return, after the message below is set, so the journal records the final
    // text.
    const auto failed = qScopeGuard([&] { journal.finish(false, error ? *error : reason); });
    if (restore(offset, oldBytes, oldSize)) {
        setError(error,
                 u"ファイル %1 に書き込めません。元の内容のままです。(%2)"_s.arg(m_path, reason));
    } else {
        setError(error, u"ファイル %1 に書き込めず、元に戻すこともできませんでした。"
                        u"%2 番目のレコードが壊れているかもしれません。(%3)"_s.arg(m_path)
                            .arg(offset / m_recordLength + 1)
                            .arg(reason));
        // What is on disk is no longer known: read it again so that screens show the truth.
        if (m_file->seek(0))
            m_data = m_file->read(kRecordFileLimit + 1);
        touch();
    }
    return false;
}

bool RecordFile::writeBytes(int n, const QByteArray &bytes, QString *error)
{
    if (!writable(n, bytes.size(), error))
        return false;
    const qint64 offset = qint64(n - 1) * m_recordLength;
    if (!writeAt(offset, bytes, error))
        return false;
    // For a 100-byte file with 100-byte records, writing record 4 at offset 300 first appends 200
    // zero bytes.
    if (m_data.size() < offset)
        m_data.append(offset - m_data.size(), '\0'); // the file system fills the gap with zeros
    // When the copy ends exactly at offset, zero bytes are replaced, which appends the record.
    m_data.replace(offset, qMin<qint64>(bytes.size(), m_data.size() - offset), bytes);
    touch();
    return true;
}

bool RecordFile::writeRecords(const std::map<int, QByteArray> &records, QString *error)
{
    // Every record is checked before any is written, so one invalid entry leaves the file
    // untouched.
    for (const auto &[n, bytes] : records) {
        if (!writable(n, bytes.size(), error))
            return false;
    }
    // One action however many records: the journal keeps the file as it was before them all.
    Transaction action(u"%1 の変更"_s.arg(QFileInfo(m_path).fileName()));
    // The snapshot is what each record and the file size are restored from if a later write fails.
    const QByteArray before = m_data;
    std::vector<int> written;
    for (const auto &[n, bytes] : records) {
        // A record that matches the copy and lies fully inside the data is skipped. An all-zero
        // record past the end still fails the second test and is written, which grows the file.
        if (bytes == readBytes(n) && qint64(n) * m_recordLength <= m_data.size())
            continue;
        QString failure;
        if (writeBytes(n, bytes, &failure)) {
            written.push_back(n);
            continue;
        }
        // Put back the records already written, last first, then the size.
        QStringList left;
        // Records written so far are undone in reverse order.
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            const qint64 offset = qint64(*it - 1) * m_recordLength;
            const QByteArray old = before.mid(offset, m_recordLength);
            if (!restore(offset, old, before.size()))
                left << QString::number(*it);
        }
        if (m_file->size() > before.size() && !m_file->resize(before.size()))
            left << u"(末尾)"_s;
        if (left.isEmpty()) {
            m_data = before;
            setError(error, failure + u"\nどのレコードも変更していません。"_s);
        } else {
            // If anything could not be restored, the copy is read again from disk so it matches
            // what is actually there.
            if (m_file->seek(0))
                m_data = m_file->read(kRecordFileLimit + 1);
            setError(error, failure + u"\n次のレコードは書き換えたまま元に戻せませんでした: "_s +
                                left.join(u", "_s));
        }
        touch();
        return false;
    }
    return action.commit(error);
}

bool RecordFile::truncate(QString *error)
{
    // Record 1 at full length is used only to check that the file is open and writable.
    if (!writable(1, m_recordLength, error))
        return false;
    JournalledWrite journal(m_path, &m_data);
    if (!journal.allowed()) {
        setError(error, journal.error());
        return false;
    }
    if (!m_file->resize(0)) {
        setError(error, u"ファイル %1 を初期化できません。(%2)"_s.arg(m_path, reasonOf(*m_file)));
        journal.finish(false, error ? *error : QString());
        return false;
    }
    journal.finish(true);
    // The copy is cleared only after the disk truncation succeeded.
    m_data.clear();
    touch();
    return true;
}

bool RecordFile::replaceAll(const QByteArray &bytes, QString *error)
{
    if (!writable(1, m_recordLength, error))
        return false;
    // Path and length are copied because open() calls close(), which clears m_path.
    const QString path = m_path;
    const int length = m_recordLength;
    if (!saveFileAtomically(path, bytes, error))
        return false;
    // Reopening drops the old handle and reads the new contents into the copy.
    return open(path, length, Mode::ReadWrite, error);
}

} // namespace soranowa
