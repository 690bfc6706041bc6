#include "data/Store.h"

#include "data/Settings.h"
#include "data/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

Store::OpenResult Store::DataOpen(const QString &dataDir, const QString &progDir)
{
    OpenResult result;
    QString error;
    if (openIn(dataDir, &error)) {
        result.ok = true;
        result.dataDir = withTrailingSlash(dataDir);
        return result;
    }
    // The data folder is unusable: try the program folder, once.
    QString fallbackError;
    if (withTrailingSlash(dataDir) != withTrailingSlash(progDir) &&
        openIn(progDir, &fallbackError)) {
        result.ok = true;
        result.fellBack = true;
        result.dataDir = withTrailingSlash(progDir);
        result.error = error;
        return result;
    }
    closeAll();
    result.error = u"データファイルを開けません。\n%1%2"_s.arg(
        error, fallbackError.isEmpty() ? QString() : u"\n"_s + fallbackError);
    return result;
}

void Store::closeAll()
{
    m_master.close();
    m_table.close();
    m_kantoku.close();
    m_tenkai.close();
    m_dataDir.clear();
}

bool Store::openIn(const QString &dataDir, QString *error)
{
    closeAll();
    const QFileInfo folder(dataDir);
    if (dataDir.isEmpty() || !folder.isDir()) {
        *error = u"データフォルダ %1 がありません。"_s.arg(dataDir);
        return false;
    }
    m_dataDir = withTrailingSlash(dataDir);
    if (!m_master.open(joinPath(dataDir, u"Master.Dat"_s), kMasterLength, error))
        return false;
    if (m_master.byteSize() == 0 && !MasterInit()) {
        *error = m_lastError;
        return false;
    }
    // A file of at most 100 records of 600 bytes was written in the earlier layout.
    if (m_master.byteSize() / 100 <= kMasterOldLength && !migrateMaster(dataDir, error))
        return false;
    if (!m_table.open(joinPath(dataDir, u"Table.Dat"_s), kTableLength, error) ||
        !m_kantoku.open(joinPath(dataDir, u"Kantoku.Dat"_s), kKantokuLength, error) ||
        !m_tenkai.open(joinPath(dataDir, u"Tenkai.Dat"_s), kTenkaiLength, error))
        return false;
    if (m_tenkai.byteSize() == 0 && !TenkaiInit()) {
        *error = m_lastError;
        return false;
    }
    return true;
}

// Rebuilds Master.Dat in the current layout from the earlier 600-byte records. The old
// records come from Master2.Dat, or, when there is none, from Master.Dat itself; records the
// old data does not have become blank. The file as it was is kept as Master.Dat.bak.
bool Store::migrateMaster(const QString &dataDir, QString *error)
{
    const QString masterPath = joinPath(dataDir, u"Master.Dat"_s);
    const QString oldPath = joinPath(dataDir, u"Master2.Dat"_s);
    QByteArray oldBytes;
    QString sourcePath = FileExists(oldPath) ? oldPath : masterPath;
    {
        QFile source(sourcePath);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = u"ファイル %1 を読めません。"_s.arg(sourcePath);
            return false;
        }
        oldBytes = source.readAll();
    }
    const QString backupPath = masterPath + u".bak"_s;
    QFile::remove(backupPath);
    if (!QFile::copy(masterPath, backupPath)) {
        *error = u"Master.Dat の控えを作れません。"_s;
        return false;
    }
    const int oldRecords = static_cast<int>(oldBytes.size() / kMasterOldLength);
    for (int n = 1; n <= kMasterRecords; ++n) {
        MasterRec rec;
        if (n <= oldRecords) {
            const auto old = decodeRecord<MasterRecOld>(QByteArrayView(oldBytes).sliced(
                qsizetype(n - 1) * kMasterOldLength, kMasterOldLength));
            static_cast<MasterCommon &>(rec) = old;
        }
        if (!m_master.write(n, rec, error))
            return false;
    }
    return true;
}

bool Store::reportWrite(bool ok, const QString &error)
{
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

bool Store::MasterInit()
{
    const MasterRec blank;
    for (int n = 1; n <= kMasterRecords; ++n) {
        if (!writeMaster(n, blank))
            return false;
    }
    return true;
}

bool Store::TenkaiInit()
{
    static const QString alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    for (int g = 1; g <= 3; ++g) {
        for (int j = 1; j <= 52; ++j) {
            TenkaiRec rec;
            rec.grade = static_cast<int16_t>(g);
            rec.letter = j <= 26 ? QString(alphabet[j - 1]) : u"#"_s + alphabet[j - 27];
            if (!writeTenkai(tenkaiRecordNumber(g, j), rec))
                return false;
        }
    }
    return true;
}

void Store::MasterCount()
{
    int count = 0;
    int widest = 0;
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = master(r);
        if (rec.id > 0 && rec.subjectCode <= 100)
            ++count;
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
        if (rec.inUse())
            m_index.IdIndex[rec.id] = r;
    }
}

void Store::MasterIndexBuild()
{
    m_index.MasterIndex.fill(StaffIndex::Member{});
    for (auto &row : m_index.HomeroomName)
        row.fill(QString());
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = master(r);
        if (!rec.inUse())
            continue;
        m_index.MasterIndex[r] = {rec.id, rec.name, rec.subjectCode, rec.jobCode, rec.dutyCode};
        const int homeroom = LeadingNumber(rec.dutyRole);
        if (rec.dutyCode >= 1 && rec.dutyCode <= 3 && homeroom >= 1 && homeroom <= 15)
            m_index.HomeroomName[homeroom][rec.dutyCode] = rec.name;
    }
}

void Store::KoushiTenkaiBuild()
{
    m_index.KoushiTenkai.fill(0);
    for (int t = 1; t <= kTenkaiRecords; ++t) {
        const TenkaiRec group = tenkai(t);
        if (group.periods < 1 || group.periods > 9)
            continue;
        for (const int16_t teacher : group.teacher) {
            if (teacher < 1 || teacher > 100)
                continue;
            const int r = m_index.IdIndex[teacher];
            if (r > 0 && master(r).jobCode == 8)
                m_index.KoushiTenkai[t] = 1;
        }
    }
}

void Store::rebuildIndexes()
{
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
