/*
 * Writes a generated sample school into the program folder and counts the staff a data folder
 * already holds. writeSampleSchool refuses a folder that has staff unless forced. It then writes
 * the settings and the BUKATSU club line, opens the data files and, inside one transaction,
 * rewrites the staff, timetable and group files and empties the kantoku file, ending with the
 * sample exam. staffInFolder reads Master.Dat bytes directly, so it needs no open store.
 */
#include "sample/SampleWriter.h"

#include "data/Transaction.h"

#include "core/AppContext.h"
#include "data/RecordCodec.h"
#include "data/SafeFile.h"
#include "data/Sjis.h"
#include "data/TextFiles.h"
#include "proctor/SampleExam.h"
#include "sample/SampleSchool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Canonical paths ignore trailing slashes and links; a missing folder yields an empty path, so two
// missing folders compare equal.
bool sameFolder(const QString &a, const QString &b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return saveFileAtomically(path, bytes, error);
}

} // namespace

int staffInFolder(const QString &folder)
{
    QFile file(joinPath(folder, u"Master.Dat"_s));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    // The staff number leads the record in the current and in the earlier layout alike.
    const int length = bytes.size() / 100 <= kMasterOldLength ? kMasterOldLength : kMasterLength;
    int count = 0;
    // Two bytes must remain for the number, so a trailing partial record still counts if it holds
    // them.
    for (qsizetype offset = 0; offset + 2 <= bytes.size(); offset += length) {
        const auto lo = static_cast<uint8_t>(bytes[offset]);
        const auto hi = static_cast<uint8_t>(bytes[offset + 1]);
        // Little-endian signed 16 bits: bytes 05 00 give 5, and FF FF gives -1, which is not
        // counted.
        const auto id = static_cast<int16_t>(lo | (hi << 8));
        if (id >= 1 && id <= 100)
            ++count;
    }
    return count;
}

// Tries the configured data folder first, unless it is the program folder itself, then the program
// folder; empty when neither holds staff.
QString folderWithStaff(const QString &progDir)
{
    SystemSettings current;
    IniRead(current, progDir);
    if (!sameFolder(current.DataDir, progDir) && staffInFolder(current.DataDir) > 0)
        return current.DataDir;
    if (staffInFolder(progDir) > 0)
        return withTrailingSlash(progDir);
    return {};
}

bool writeSampleSchool(AppContext &ctx, const SampleSchool &school, bool force, QString *error)
{
    const QString progDir = withTrailingSlash(ctx.ProgDir);
    if (!QFileInfo(progDir).isDir()) {
        setError(error, u"フォルダ %1 がありません。"_s.arg(progDir));
        return false;
    }
    if (!force) {
        const QString occupied = folderWithStaff(progDir);
        if (!occupied.isEmpty()) {
            setError(error, u"フォルダ %1 には職員が %2 人登録されています。"
                            u"この学校を見本の学校で上書きすることはしません。"_s
                                .arg(QDir::toNativeSeparators(occupied))
                                .arg(staffInFolder(occupied)));
            return false;
        }
    }

    ctx.store.closeAll();
    // Settings are reloaded so the sample settings keep the current passwords.
    ctx.loadSettings();
    applySampleSettings(school, ctx.settings, progDir);
    QString message;
    if (!IniWrite(ctx.settings, progDir, &message)) {
        setError(error, message);
        return false;
    }
    // All club names go on one comma-separated Shift JIS line ending in CRLF.
    const QByteArray clubs = sjis::encode(QString(school.clubs.join(u',') + u"\r\n"_s));
    if (!writeWholeFile(joinPath(progDir, u"BUKATSU"_s), clubs, error))
        return false;
    ctx.BukatsuList = BukatsuRead(progDir);

    const Store::OpenResult opened = ctx.store.DataOpen(progDir, progDir);
    if (!opened.ok) {
        setError(error, opened.error);
        return false;
    }
    Store &store = ctx.store;
    message.clear();
    // The school is written as one action: whole, or not at all.
    Transaction action(u"見本の学校の作成"_s);
    // Each step runs only while the previous ones succeeded; message is filled only by the
    // truncate calls, otherwise the store's last error is reported.
    bool ok = store.MasterInit();
    for (std::size_t i = 0; ok && i < school.staff.size(); ++i)
        ok = store.writeMaster(static_cast<int>(i) + 1, school.staff[i]);
    ok = ok && store.tableFile().truncate(&message);
    for (std::size_t i = 0; ok && i < school.table.size(); ++i)
        ok = store.writeTable(static_cast<int>(i) + 1, school.table[i]);
    ok = ok && store.TenkaiInit();
    for (std::size_t i = 0; ok && i < school.groups.size(); ++i)
        ok = store.writeTenkai(school.groups[i].first, school.groups[i].second);
    ok = ok && store.kantokuFile().truncate(&message);
    if (!ok) {
        setError(error, message.isEmpty() ? store.lastError() : message);
        return false;
    }
    store.rebuildIndexes();
    return setUpSampleExam(ctx, error) && action.commit(error);
}

bool writeTimetableFile(const QString &path, const std::vector<TableRec> &records, QString *error)
{
    QByteArray bytes;
    // Records are concatenated with no header; the reserve sizes each one at kTableLength bytes.
    bytes.reserve(static_cast<qsizetype>(records.size()) * kTableLength);
    for (const TableRec &rec : records)
        bytes += encodeRecord(rec);
    return writeWholeFile(path, bytes, error);
}

} // namespace soranowa
