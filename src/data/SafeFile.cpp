#include "data/SafeFile.h"

#include "data/Transaction.h"
#include "data/WriteFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error);

QString reasonOf(const QFileDevice &file)
{
    const QString reason = file.errorString();
    // Qt says "Unknown error" when the system gave no reason, as with a short write.
    if (file.error() == QFileDevice::NoError || reason.isEmpty() || reason == u"Unknown error"_s)
        return u"ディスクの空きが足りないか、書き込みが途中で失敗しました"_s;
    return reason;
}

} // namespace

ReadResult readFileLimited(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    if (!info.isFile()) {
        setError(error, u"%1 は通常のファイルではないため読めません。"_s.arg(path));
        return ReadResult::Failed;
    }
    if (info.size() > maxBytes) {
        setError(error, u"ファイル %1 が大きすぎます (%2 バイト、上限 %3 バイト)。"_s.arg(path)
                            .arg(info.size())
                            .arg(maxBytes));
        return ReadResult::Failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, u"ファイル %1 を読めません。(%2)"_s.arg(path, file.errorString()));
        return ReadResult::Failed;
    }
    // The file may grow while it is read: never take more than the limit.
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, u"ファイル %1 を読めません。(%2)"_s.arg(path, file.errorString()));
        bytes->clear();
        return ReadResult::Failed;
    }
    if (bytes->size() > maxBytes) {
        setError(error, u"ファイル %1 が大きすぎます (上限 %2 バイト)。"_s.arg(path).arg(maxBytes));
        bytes->clear();
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    JournalledWrite journal(path, nullptr);
    if (!journal.allowed()) {
        setError(error, journal.error());
        return false;
    }
    QString why;
    const bool ok = replaceFile(path, bytes, &why);
    journal.finish(ok, why);
    if (!ok)
        setError(error, why);
    return ok;
}

namespace {

// The new content beside the old, flushed and measured, then in its place.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, u"ファイル %1 を書き込めません。(%2)"_s.arg(path, file.errorString()));
        return false;
    }
    const qint64 size = bytes.size();
    const qint64 permitted = WriteFaults::allowed(size);
    const qint64 written = file.write(bytes.constData(), permitted);
    // Flushed and measured before the commit: the commit alone has been seen to report
    // success on a full disk while leaving an empty file.
    const bool complete =
        permitted == size && written == size && file.flush() && file.size() == size;
    if (!complete) {
        const QString reason = reasonOf(file);
        file.cancelWriting();
        setError(error,
                 u"ファイル %1 を書き込めません。元の内容のままです。(%2)"_s.arg(path, reason));
        return false;
    }
    if (!file.commit()) {
        setError(error, u"ファイル %1 を書き込めません。(%2)"_s.arg(path, reasonOf(file)));
        return false;
    }
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.size() != size || check.read(size + 1) != bytes) {
        setError(
            error,
            u"ファイル %1 の書き込みを確かめられません。ディスクの空きを確認してください。"_s.arg(
                path));
        return false;
    }
    return true;
}

} // namespace

} // namespace soranowa
