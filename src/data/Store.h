#pragma once

#include "data/RecordFile.h"
#include "data/Records.h"

#include <QString>

#include <array>
#include <functional>

namespace soranowa {

inline constexpr int kMasterRecords = 100;
inline constexpr int kTenkaiRecords = 156;
inline constexpr int kMasterLength = 740;
inline constexpr int kMasterOldLength = 600;
inline constexpr int kTableLength = 492;
inline constexpr int kKantokuLength = 1822;
inline constexpr int kTenkaiLength = 300;

// Indexes rebuilt from the files whenever a screen needs current data.
struct StaffIndex
{
    struct Member
    {
        int Id = 0;
        QString Name;
        int Kyouka = 0;
        int Shoku = 0;
        int Bunshou = 0;
    };
    std::array<int, 101> IdIndex{};      // staff number -> Master.Dat record, 0 none
    std::array<Member, 101> MasterIndex; // by Master.Dat record number
    std::array<std::array<QString, 4>, 16> HomeroomName; // [class 1..15][grade 1..3]
    std::array<int, kTenkaiRecords + 1> KoushiTenkai{};  // 1 = a lecturer teaches the group
    int StaffCount = 0;
    int NameWidth = 0;
};

// Owns the open record files of the data folder: Master.Dat, Table.Dat, Kantoku.Dat and
// Tenkai.Dat. Each file is held whole in memory and every write goes to disk at once.
class Store
{
public:
    struct OpenResult
    {
        bool ok = false;
        QString dataDir;       // the folder actually opened
        bool fellBack = false; // the data folder was unusable and the program folder was used
        QString error;         // why neither folder could be used
    };

    Store() = default;
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Opens, creating and migrating where needed, the four shared files in dataDir; when that
    // fails, once more in progDir. Afterwards Master.Dat has 100 records, Tenkai.Dat 156.
    OpenResult DataOpen(const QString &dataDir, const QString &progDir);
    void closeAll();
    bool isOpen() const { return m_master.isOpen(); }
    QString dataDir() const { return m_dataDir; }

    MasterRec master(int recordNumber) const { return m_master.read<MasterRec>(recordNumber); }
    bool writeMaster(int recordNumber, const MasterRec &rec);
    TableRec table(int staffId) const { return m_table.read<TableRec>(staffId); }
    bool writeTable(int staffId, const TableRec &rec);
    TenkaiRec tenkai(int recordNumber) const { return m_tenkai.read<TenkaiRec>(recordNumber); }
    bool writeTenkai(int recordNumber, const TenkaiRec &rec);
    QByteArray kantokuBytes(int staffId) const { return m_kantoku.readBytes(staffId); }
    bool writeKantokuBytes(int staffId, const QByteArray &bytes);

    RecordFile &masterFile() { return m_master; }
    RecordFile &tableFile() { return m_table; }
    RecordFile &kantokuFile() { return m_kantoku; }
    RecordFile &tenkaiFile() { return m_tenkai; }

    bool MasterInit();
    bool TenkaiInit();

    void MasterCount();
    void IdIndexBuild();
    void MasterIndexBuild();
    void KoushiTenkaiBuild();
    // All of the above, in the order they depend on each other.
    void rebuildIndexes();
    // rebuildIndexes() unless Master.Dat and Tenkai.Dat are unchanged since the last one:
    // the indexes come from those files alone, and decoding them is not free.
    void refreshIndexes();
    const StaffIndex &index() const { return m_index; }

    // Called with a message whenever a write fails, so the screen can tell the user.
    void setWriteErrorHandler(std::function<void(const QString &)> handler)
    {
        m_onWriteError = std::move(handler);
    }
    QString lastError() const { return m_lastError; }

private:
    bool openIn(const QString &dataDir, QString *error);
    bool migrateMaster(const QString &dataDir, QString *error);
    bool reportWrite(bool ok, const QString &error);

    RecordFile m_master;
    RecordFile m_table;
    RecordFile m_kantoku;
    RecordFile m_tenkai;
    QString m_dataDir;
    StaffIndex m_index;
    QString m_lastError;
    std::function<void(const QString &)> m_onWriteError;
    quint64 m_indexedMaster = 0;
    quint64 m_indexedTenkai = 0;
};

} // namespace soranowa
