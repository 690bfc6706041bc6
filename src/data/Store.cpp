/*
 * Opens the data folder's four record files and keeps them open for reads, writes and the staff
 * indexes derived from them. DataOpen calls openIn, which takes or skips the folder lock, rolls
 * back any unfinished action, then opens Master.Dat through openMaster and the other three files.
 * On success enterWriteRoad registers the folder with Transaction; on a final failure closeAll
 * undoes everything. Readers get created or migrated contents in memory only, while writers save
 * them to disk first. Every write passes its result through reportWrite, and rebuildIndexes
 * derives StaffIndex from Master.Dat and Tenkai.Dat, noting both files' generations so
 * refreshIndexes can skip unchanged data.
 */
#include "data/Store.h"

#include "data/SafeFile.h"
#include "data/Settings.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// An earlier staff master: whole 600-byte records, at most 100, each with a staff number
// 0..100. A newer file cut short reads as text where the numbers should be, and fails this.
bool looksLikeOldMaster(QByteArrayView bytes)
{
    // The size alone must fit: a nonzero multiple of 600 and no more than 100 records (60000
    // bytes). For example, 1200 bytes passes as two records, while 74000 bytes (the current full
    // size) fails because it leaves 200 over.
    if (bytes.isEmpty() || bytes.size() % kMasterOldLength != 0 ||
        bytes.size() > qsizetype(kMasterRecords) * kMasterOldLength)
        return false;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kMasterOldLength) {
        const auto old = decodeRecord<MasterRecOld>(bytes.sliced(offset, kMasterOldLength));
        // Staff number 0 is accepted alongside 1..100; a single record outside that range rejects
        // the whole file.
        if (old.id < 0 || old.id > kMasterRecords)
            return false;
    }
    return true;
}

// Concatenates count copies of one record; openMaster uses it to build 100 blank records, which
// come to 74000 bytes.
QByteArray repeatedRecord(const QByteArray &record, int count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(record.size()) * count);
    for (int n = 0; n < count; ++n)
        bytes += record;
    return bytes;
}

// The full starting contents of Tenkai.Dat: 52 groups for each of grades 1..3, or 156 records in
// grade order. This matches kTenkaiRecords, so TenkaiInit can cut the bytes back into records.
QByteArray initialTenkaiBytes()
{
    static const QString alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    QByteArray bytes;
    for (int g = 1; g <= 3; ++g) {
        for (int j = 1; j <= 52; ++j) {
            TenkaiRec rec;
            rec.grade = static_cast<int16_t>(g);
            // Letters run A..Z for j 1..26, then #A..#Z for j 27..52; for example, j = 28 gives
            // "#B".
            rec.letter = j <= 26 ? QString(alphabet[j - 1]) : u"#"_s + alphabet[j - 27];
            bytes += encodeRecord(rec);
        }
    }
    return bytes;
}

// The first name of Master.Dat.bak, Master.Dat.bak2, ... that is free: a backup is never
// replaced by a later one.
QString freeBackupPath(const QString &masterPath)
{
    QString path = masterPath + u".bak"_s;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = masterPath + u".bak"_s + QString::number(n);
    return path;
}

// Gives the file's actual and expected size for a Failure::Damaged report. The expected size is
// passed as text, so it can name a multiple or an alternative layout.
QString damagedMessage(const QString &path, qint64 size, const QString &expected)
{
    return u"ファイル %1 の大きさが正しくありません (%2 バイト、正しくは %3)。"
           u"壊れている可能性があるため、開かずにそのままにしました。控えから戻してください。"_s
               .arg(QDir::toNativeSeparators(path))
               .arg(size)
               .arg(expected);
}

// Used as the reason whenever files are opened in memory for a reader, and when a read-only folder
// has no lock holder to name.
const QString kReaderNote = u"読み取り専用で開いています"_s;

} // namespace

QByteArray migratedMasterBytes(QByteArrayView oldBytes)
{
    // Always emits exactly 100 records of kMasterLength: old record n fills record n, and the rest
    // stay default. With 1200 old bytes, oldRecords is 2, so records 1 and 2 carry old data and
    // records 3..100 are blank.
    const int oldRecords = static_cast<int>(oldBytes.size() / kMasterOldLength);
    QByteArray bytes;
    bytes.reserve(qsizetype(kMasterRecords) * kMasterLength);
    for (int n = 1; n <= kMasterRecords; ++n) {
        MasterRec rec;
        if (n <= oldRecords) {
            const auto old = decodeRecord<MasterRecOld>(
                oldBytes.sliced(qsizetype(n - 1) * kMasterOldLength, kMasterOldLength));
            // Assigns only the MasterCommon part that both layouts share; fields that exist only
            // in the current layout keep their defaults.
            static_cast<MasterCommon &>(rec) = old;
        }
        bytes += encodeRecord(rec);
    }
    return bytes;
}

Store::OpenResult Store::DataOpen(const QString &dataDir, const QString &progDir, Access access,
                                  bool fallback)
{
    OpenResult result;
    // Both Write and WriteOrRead begin by trying to write, which needs the lock.
    const bool write = access != Access::Read;
    QString error;
    Failure failure = openIn(dataDir, write, &result, &error);
    // Retried only when the lock was refused. The refusal text becomes readOnlyReason, which
    // enterWriteRoad later hands to Transaction. A plain Write request fails here instead.
    if (failure != Failure::None && access == Access::WriteOrRead && m_lockRefused) {
        // Another program writes there, or the folder takes no new files: show the data
        // without changing it.
        result.readOnlyReason = error;
        failure = openIn(dataDir, false, &result, &error);
    }
    if (failure == Failure::None) {
        result.ok = true;
        result.dataDir = withTrailingSlash(dataDir);
        result.readOnly = m_readOnly;
        enterWriteRoad(result, progDir);
        return result;
    }
    // The data folder is unusable: try the program folder, once.
    QString fallbackError;
    // Only Failure::Folder may fall back. Damaged means a file needs attention or another writer
    // holds the lock, and the program folder must not stand in for either. Comparing with trailing
    // slashes keeps the same folder from being tried twice.
    if (failure == Failure::Folder && fallback &&
        withTrailingSlash(dataDir) != withTrailingSlash(progDir)) {
        OpenResult second;
        const Failure again = openIn(progDir, write, &second, &fallbackError);
        if (again == Failure::None) {
            result.ok = true;
            result.fellBack = true;
            result.fallbackReason = error;
            result.dataDir = withTrailingSlash(progDir);
            result.readOnly = m_readOnly;
            // The program folder's notes and recovery message are carried over, while the data
            // folder's error becomes fallbackReason.
            result.notes = second.notes;
            result.recovered = second.recovered;
            enterWriteRoad(result, progDir);
            return result;
        }
    }
    // Leaves nothing open or locked after a total failure. Both errors are reported, the program
    // folder's on a second line when it was tried.
    closeAll();
    result.error = u"データファイルを開けません。\n%1%2"_s.arg(
        error, fallbackError.isEmpty() ? QString() : u"\n"_s + fallbackError);
    return result;
}

// Shared by the destructor and by failed opens: it unhooks Transaction from the folder before the
// files close, and drops the lock last.
void Store::closeAll()
{
    if (!m_dataDir.isEmpty())
        Transaction::detachFolder(m_dataDir);
    m_master.close();
    m_table.close();
    m_kantoku.close();
    m_tenkai.close();
    m_dataDir.clear();
    m_readOnly = false;
    m_lock.release();
}

void Store::recoverUnfinishedAction(const QString &dataDir, const DataLock &lock,
                                    OpenResult *result)
{
    // The parameter only makes a caller show that it holds a lock; both the writer's own lock and
    // a reader's temporary one pass through here.
    Q_UNUSED(lock); // held by the caller for as long as this runs
    if (const auto recovery = Transaction::recoverFolder(dataDir)) {
        result->recovered = recovery->message();
        // The message is kept separately in recovered and is also listed among the notes, so a
        // reader sees it.
        result->notes << result->recovered;
    }
}

Store::Failure Store::openIn(const QString &dataDir, bool write, OpenResult *result, QString *error)
{
    // Closes whatever a previous attempt left open, so a retry or fallback starts clean; the lock
    // is kept until the branches below decide what to do with it.
    m_master.close();
    m_table.close();
    m_kantoku.close();
    m_tenkai.close();
    m_dataDir.clear();
    const QFileInfo folder(dataDir);
    if (dataDir.isEmpty() || !folder.isDir()) {
        m_lock.release();
        *error = u"データフォルダ %1 がありません。"_s.arg(QDir::toNativeSeparators(dataDir));
        return Failure::Folder;
    }
    m_lockRefused = false;
    if (write) {
        if (!m_lock.acquire(dataDir, error)) {
            m_lockRefused = true;
            // A lock held by a named writer counts as Damaged, so DataOpen neither falls back nor
            // treats the folder as missing. A lock that could not be taken for another reason
            // counts as an unusable folder.
            return DataLock::holderOf(dataDir) ? Failure::Damaged : Failure::Folder;
        }
        // Recovery runs before any file is opened, so the files are read after the rollback.
        recoverUnfinishedAction(dataDir, m_lock, result);
    } else {
        // A reader never holds the folder lock across its session.
        m_lock.release();
        if (Transaction::hasJournal(dataDir)) {
            // An action was cut short. With no writer at work it is rolled back now, under the
            // lock for that moment; while its writer still works, it is that writer's.
            DataLock recovering;
            if (recovering.acquire(dataDir))
                recoverUnfinishedAction(dataDir, recovering, result);
            else
                result->notes << u"別のプログラムがこのフォルダで変更を書き込んでいる途中です。"
                                 u"表示はその途中の内容かもしれません。"_s;
        }
    }
    // Set before any file opens. If opening fails, closeAll at the end of DataOpen or the next
    // openIn resets them.
    m_readOnly = !write;
    m_dataDir = withTrailingSlash(dataDir);
    const RecordFile::Mode mode = write ? RecordFile::Mode::ReadWrite : RecordFile::Mode::ReadOnly;

    if (const Failure failure = openMaster(dataDir, write, result, error); failure != Failure::None)
        return failure;

    // Table.Dat, Kantoku.Dat and Tenkai.Dat share one check. The file field is a reference, so the
    // loop opens the Store's own members and recognises Tenkai by its address.
    struct Other
    {
        RecordFile &file;
        QString name;
        int length;
    };
    for (const Other &other : {Other{m_table, u"Table.Dat"_s, kTableLength},
                               Other{m_kantoku, u"Kantoku.Dat"_s, kKantokuLength},
                               Other{m_tenkai, u"Tenkai.Dat"_s, kTenkaiLength}}) {
        const QString path = joinPath(dataDir, other.name);
        const QFileInfo info(path);
        // An existing file whose size is not a whole number of records is refused as damaged; for
        // example, a Table.Dat of 1000 bytes against 492-byte records leaves 16 over.
        if (info.isFile() && info.size() % other.length != 0) {
            *error = damagedMessage(path, info.size(), u"%1 バイトの倍数"_s.arg(other.length));
            return Failure::Damaged;
        }
        // A missing or empty Tenkai.Dat gets the 156 starting groups: in memory for a reader, or
        // saved atomically first for a writer so the open below finds a full file.
        if (&other.file == &m_tenkai && (!info.exists() || info.size() == 0)) {
            if (!write) {
                m_tenkai.openInMemory(path, kTenkaiLength, initialTenkaiBytes(), kReaderNote);
                continue;
            }
            if (!saveFileAtomically(path, initialTenkaiBytes(), error))
                return Failure::Folder;
        }
        if (!other.file.open(path, other.length, mode, error))
            return Failure::Folder;
    }
    return Failure::None;
}

// Master.Dat as it should be: created blank when missing or empty, migrated from the earlier
// 600-byte layout when it is one, refused when it is neither that nor 100 whole records.
// A reader gets the created or migrated records in memory only.
Store::Failure Store::openMaster(const QString &dataDir, bool write, OpenResult *result,
                                 QString *error)
{
    // A file that cannot be made or opened where the folder is: the folder is not usable.
    const auto opened = [](bool ok) { return ok ? Failure::None : Failure::Folder; };
    const QString path = joinPath(dataDir, u"Master.Dat"_s);
    const QFileInfo info(path);
    const qint64 expected = qint64(kMasterRecords) * kMasterLength;
    const RecordFile::Mode mode = write ? RecordFile::Mode::ReadWrite : RecordFile::Mode::ReadOnly;
    if (info.exists() && !info.isFile()) {
        *error =
            u"%1 は通常のファイルではないため開けません。"_s.arg(QDir::toNativeSeparators(path));
        return Failure::Folder; // a file that cannot be opened, as a folder that cannot be used
    }
    // Remembered so that masterProblem can tell a missing staff file from one whose records are
    // unreadable.
    m_masterWasBlank = !info.exists() || info.size() == 0;
    if (!info.exists() || info.size() == 0) {
        const QByteArray blank = repeatedRecord(blankRecordBytes<MasterRec>(), kMasterRecords);
        if (!write) {
            m_master.openInMemory(path, kMasterLength, blank, kReaderNote);
            return Failure::None;
        }
        return opened(saveFileAtomically(path, blank, error) &&
                      m_master.open(path, kMasterLength, mode, error));
    }
    // Exactly 100 current records (74000 bytes) opens directly; any other size must prove to be
    // the old layout.
    if (info.size() == expected)
        return opened(m_master.open(path, kMasterLength, mode, error));

    QByteArray current;
    // A read failure counts as damage here rather than an unusable folder, so no fallback hides
    // it.
    if (readFileLimited(path, kRecordFileLimit, &current, error) != ReadResult::Ok)
        return Failure::Damaged;
    if (!looksLikeOldMaster(current)) {
        *error = damagedMessage(path, info.size(),
                                u"%1 バイト、または 600 バイトの旧形式のレコード"_s.arg(expected));
        return Failure::Damaged;
    }
    // The old records come from Master2.Dat when there is one, else from Master.Dat itself.
    const QString oldPath = joinPath(dataDir, u"Master2.Dat"_s);
    // When Master2.Dat exists and passes the same old-layout check, its records replace those of
    // Master.Dat as the migration source.
    QByteArray oldBytes = current;
    if (FileExists(oldPath)) {
        if (readFileLimited(oldPath, kRecordFileLimit, &oldBytes, error) != ReadResult::Ok)
            return Failure::Damaged;
        if (!looksLikeOldMaster(oldBytes)) {
            *error = damagedMessage(oldPath, oldBytes.size(),
                                    u"600 バイトのレコード %1 件まで"_s.arg(kMasterRecords));
            return Failure::Damaged;
        }
    }
    const QByteArray migrated = migratedMasterBytes(oldBytes);
    if (!write) {
        m_master.openInMemory(path, kMasterLength, migrated, kReaderNote);
        result->notes << u"Master.Dat は以前の形式 (%1 バイト) です。書き込みをするコマンド "
                         u"(init など) を実行すると今の形式に移行します。"_s.arg(info.size());
        return Failure::None;
    }
    // The backup copies Master.Dat itself, even when the records came from Master2.Dat, and its
    // size must match before anything is rewritten; a partial copy is removed.
    const QString backupPath = freeBackupPath(path);
    if (!QFile::copy(path, backupPath) || QFileInfo(backupPath).size() != info.size()) {
        QFile::remove(backupPath);
        *error = u"Master.Dat の控え %1 を作れません。移行はしていません。"_s.arg(
            QDir::toNativeSeparators(backupPath));
        return Failure::Damaged;
    }
    // A failed save is Damaged, so an interrupted migration is reported rather than retried in the
    // program folder.
    if (!saveFileAtomically(path, migrated, error))
        return Failure::Damaged;
    result->notes << u"Master.Dat を今の形式に移行しました (元の内容は %1)。"_s.arg(
        QDir::toNativeSeparators(backupPath));
    return opened(m_master.open(path, kMasterLength, mode, error));
}

void Store::enterWriteRoad(const OpenResult &result, const QString &progDir)
{
    // Read-only opens tell Transaction why writes are refused: the lock holder's text when writing
    // was asked for, otherwise the generic reader note. Writers attach the folder together with
    // progDir.
    if (m_readOnly)
        Transaction::setReadOnlyFolder(
            result.dataDir, result.readOnlyReason.isEmpty() ? kReaderNote : result.readOnlyReason);
    else
        Transaction::attachFolder(result.dataDir, progDir);
}

QString Store::masterProblem() const
{
    // A single in-use record is enough to return empty; only a Master.Dat with none gets a reason.
    for (int r = 1; r <= kMasterRecords; ++r) {
        if (master(r).inUse())
            return {};
    }
    const QString path = QDir::toNativeSeparators(m_dataDir + u"Master.Dat"_s);
    if (m_masterWasBlank)
        return u"職員マスター %1 がないか空のため、この操作はしません。"
               u"職員を登録してから (または控えから戻してから) 実行してください。"_s.arg(path);
    return u"職員マスター %1 に職員が一人も読み取れないため (壊れているかもしれません)、"
           u"この操作はしません。控えから戻してください。"_s.arg(path);
}

bool Store::reportWrite(bool ok, const QString &error)
{
    // Stores the error and calls the handler only on failure, so lastError keeps the previous
    // failure after later successes. Returning ok unchanged lets each write method return this
    // call directly.
    if (!ok) {
        m_lastError = error;
        if (m_onWriteError)
            m_onWriteError(error);
    }
    return ok;
}

bool Store::writeMaster(int recordNumber, const MasterRec &rec)
{
    QString error;
    return reportWrite(m_master.write(recordNumber, rec, &error), error);
}

bool Store::writeTable(int staffId, const TableRec &rec)
{
    QString error;
    return reportWrite(m_table.write(staffId, rec, &error), error);
}

bool Store::writeTenkai(int recordNumber, const TenkaiRec &rec)
{
    QString error;
    return reportWrite(m_tenkai.write(recordNumber, rec, &error), error);
}

bool Store::writeKantokuBytes(int staffId, const QByteArray &bytes)
{
    QString error;
    return reportWrite(m_kantoku.writeBytes(staffId, bytes, &error), error);
}

bool Store::writeMasterRecords(const std::map<int, MasterRec> &records)
{
    std::map<int, QByteArray> bytes;
    for (const auto &[n, rec] : records)
        bytes[n] = encodeRecordOver(rec, m_master.readBytes(n));
    QString error;
    return reportWrite(m_master.writeRecords(bytes, &error), error);
}

bool Store::writeTableRecords(const std::map<int, QByteArray> &records)
{
    QString error;
    return reportWrite(m_table.writeRecords(records, &error), error);
}

bool Store::MasterInit()
{
    // Blanks all 100 records in one writeRecords call, so they are replaced together or not at
    // all.
    std::map<int, QByteArray> records;
    const QByteArray blank = blankRecordBytes<MasterRec>();
    for (int n = 1; n <= kMasterRecords; ++n)
        records[n] = blank;
    QString error;
    return reportWrite(m_master.writeRecords(records, &error), error);
}

bool Store::TenkaiInit()
{
    const QByteArray all = initialTenkaiBytes();
    std::map<int, QByteArray> records;
    // Cuts the starting contents back into 156 records of 300 bytes; for example, record 53 starts
    // at byte 15600, which is grade 2, letter A.
    for (int n = 1; n <= kTenkaiRecords; ++n)
        records[n] = all.mid(qsizetype(n - 1) * kTenkaiLength, kTenkaiLength);
    QString error;
    return reportWrite(m_tenkai.writeRecords(records, &error), error);
}

void Store::MasterCount()
{
    int count = 0;
    int widest = 0;
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = master(r);
        // Counts by staff number and subject code alone, not by inUse, so this total can differ
        // from the set of records the other indexes take.
        if (rec.id > 0 && rec.subjectCode <= 100)
            ++count;
        // The width covers every record, used or not, and NameWidth adds one column: a widest name
        // of 10 bytes gives 11.
        widest = std::max(widest, ByteLen(CleanStr(rec.name)));
    }
    m_index.StaffCount = count;
    m_index.NameWidth = widest + 1;
}

void Store::IdIndexBuild()
{
    m_index.IdIndex.fill(0);
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = master(r);
        // Later records win: two in-use records with the same staff number leave the higher record
        // number in IdIndex.
        if (rec.inUse())
            m_index.IdIndex[rec.id] = r;
    }
}

void Store::MasterIndexBuild()
{
    // Cleared first, so records that are no longer in use drop out.
    m_index.MasterIndex.fill(StaffIndex::Member{});
    for (auto &row : m_index.HomeroomName)
        row.fill(QString());
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = master(r);
        if (!rec.inUse())
            continue;
        m_index.MasterIndex[r] = {rec.id, rec.name, rec.subjectCode, rec.jobCode, rec.dutyCode};
        // dutyCode 1..3 picks the grade column and the leading number of dutyRole picks the class.
        // For example, a dutyRole starting with 12 and dutyCode 2 stores the name at [12][2]. A
        // later record overwrites an earlier one in the same slot.
        const int homeroom = LeadingNumber(rec.dutyRole);
        if (rec.dutyCode >= 1 && rec.dutyCode <= 3 && homeroom >= 1 && homeroom <= 15)
            m_index.HomeroomName[homeroom][rec.dutyCode] = rec.name;
    }
}

bool Store::isLecturerGroup(const TenkaiRec &group,
                            const std::function<int(int staffId)> &jobCodeOf)
{
    if (group.periods < 1 || group.periods > 9)
        return false;
    // Staff numbers outside 1..100 are skipped without calling jobCodeOf.
    for (const int16_t teacher : group.teacher) {
        if (teacher >= 1 && teacher <= 100 && jobCodeOf(teacher) == 8)
            return true;
    }
    return false;
}

void Store::KoushiTenkaiBuild()
{
    m_index.KoushiTenkai.fill(0);
    // Looks staff up through IdIndex, so IdIndexBuild must run first. A staff number with no
    // record gives -1, which never matches job code 8.
    const auto jobCodeOf = [this](int staffId) {
        const int r = m_index.IdIndex[staffId];
        return r > 0 ? master(r).jobCode : -1;
    };
    for (int t = 1; t <= kTenkaiRecords; ++t)
        m_index.KoushiTenkai[t] = isLecturerGroup(tenkai(t), jobCodeOf) ? 1 : 0;
}

void Store::rebuildIndexes()
{
    // IdIndexBuild comes first because KoushiTenkaiBuild reads IdIndex. The generations are
    // recorded after the builds, and refreshIndexes compares against them.
    IdIndexBuild();
    MasterIndexBuild();
    KoushiTenkaiBuild();
    MasterCount();
    m_indexedMaster = m_master.generation();
    m_indexedTenkai = m_tenkai.generation();
}

void Store::refreshIndexes()
{
    if (m_master.generation() != m_indexedMaster || m_tenkai.generation() != m_indexedTenkai)
        rebuildIndexes();
}

} // namespace soranowa
