#pragma once

#include "data/RecordFile.h"
#include "proctor/KantokuRec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace soranowa {

class AppContext;

// The shape of one exam as its exam file keeps it: rooms per grade, days, periods per day,
// which room is used in which exam period, and the date text of each day.
struct ExamLayout
{
    std::array<int, 4> RoomCount{};              // [1..3], 0..20
    int ExamDays = 5;                            // 1..5
    int ExamPeriods = 3;                         // 1..6
    std::array<QString, kExamRooms + 1> RoomUse; // [1..60], 30 characters of "0"/"1"
    std::array<QString, 6> dates;                // [1..5]

    // Room 1..60 is an exam room in slot index k (0..29).
    bool used(int room, int k) const;
    // The room's grade keeps it in use (its class position is within RoomCount).
    bool roomShown(int room) const;
    bool slotShown(int k) const;
};

// What the editing commands of the proctor table's Edit menu write.
enum class MarkCommand
{
    AnnualLeave,     // 年休: periods 1..ExamPeriods of the day
    Trip,            // 出張: periods 1..3
    Setting,         // 出題: the cell
    CompLeave,       // 代休: periods 1..ExamPeriods
    Reserve1,        // 予備1: the cell
    Reserve2,        // 予備2: the cell
    ForbiddenDay,    // 禁止日: "×" into periods 1..3
    ForbiddenPeriod, // 禁止時間: "×" into the cell
    Office,          // 教務予備: "教務" into periods 1..3
};

// Kinds of DataDelete, in the order of the delete submenu.
enum class DeleteKind
{
    Rooms = 0,
    Trip,
    Leave,
    Reserve,
    Setting,
    Forbidden
};

// The proctoring data of the school year: Kantoku.Dat (through the context's store), the exam
// file of the current exam and the room texts of 教室名.DAT. Every edit of a member's cells
// recomputes that exam's count and the member's total and writes the record at once.
class Proctoring
{
public:
    explicit Proctoring(AppContext &ctx);

    AppContext &context() const { return m_ctx; }

    // ---- Exams ----
    int KousaCode() const { return m_code; }
    QString examName(int code) const;
    // The exam file of exam code 0..9; empty with *problem set when the name cannot be one.
    QString examFilePath(int code, QString *problem = nullptr) const;
    // Opens (creating with the defaults when missing or empty) the exam file of the code and
    // makes it current. A damaged file is read as far as it goes and nothing is written
    // back until an edit. False with *error when the file cannot be used at all.
    bool ExamOpen(int code, QString *error = nullptr);
    bool examOpen() const { return m_examFile.isOpen(); }
    const ExamLayout &exam() const { return m_layout; }

    bool setRoomCount(int grade, int count);
    bool setExamDays(int days);
    bool setExamPeriods(int periods);
    bool setRoomUsed(int room, int k, bool used);
    void setDate(int day, const QString &text);
    // Writes the dates of the days into the exam file.
    bool DateSave();

    // ---- Room texts (one list for every exam) ----
    void RoomOpen();
    bool RoomSave(QString *error = nullptr);
    QString roomText(int room) const;
    void setRoomText(int room, const QString &text);
    // Removes half- and full-width blanks from every room text.
    void removeRoomBlanks();
    // Room whose text is exactly this, 0 when none.
    int roomOfText(const QString &text) const;

    // ---- Members ----
    // Master.Dat records of the staff who take part (a staff number and a subject area), in
    // the order of the file.
    QList<int> proctorRecords() const;
    int staffIdOfRecord(int record) const;
    QString nameOfRecord(int record) const;
    // The six-column names of the members, told apart (distinctShortNames), by record.
    std::array<QString, 101> shortNames() const;
    KantokuRec record(int staffId) const;
    // Recomputes the current exam's count and the total, then writes.
    bool writeRecord(int staffId, KantokuRec &rec);
    QString cell(int staffId, int k) const;

    // 0 accepted, 1 not a registered room, 2 proctored by another member in that slot.
    int DataCheck(const QString &text, int k, int ownStaffId) const;

    struct StoreResult
    {
        int check = 0;   // DataCheck's result
        QString message; // why the text was refused, empty when accepted
        QString text;    // what the cell holds now
        bool written = false;
    };
    // Stores text into slot index k of the member (refused texts empty the cell).
    StoreResult CellStore(int staffId, int k, const QString &text);
    // The Edit menu's mark commands, on the member's cell k.
    bool applyMark(int staffId, int k, MarkCommand command);
    // Empties the member's periods of the day.
    bool deleteDay(int staffId, int day);

    // Per kind, what goes from every member's cells of the current exam.
    bool DataDelete(DeleteKind kind);
    // Empties the ten exams of every member.
    bool KantokuInit();

    // Names of the proctors of each room and slot: [room 1..60][slot index 0..29], names
    // one per line.
    using RoomView = std::array<std::array<QString, kExamSlots>, kExamRooms + 1>;
    RoomView roomView() const;

    // データチェック of the whole table of the current exam, one line a problem: counts that do
    // not add up, texts that are no registered room, rooms proctored twice in a period and
    // rooms in use without a proctor.
    QStringList checkTable() const;

    // Cells a member does something in, of the current exam, on day d within its periods.
    int busyCells(const KantokuRec &rec, int day) const;

    // What could not be read when the files were opened, for the user.
    QStringList problems() const { return m_problems; }
    QString lastError() const { return m_error; }

private:
    bool writeLayoutRecord();
    bool writeRoomUse(int room);
    bool writeExamLine(int n, const QString &text);
    bool cellStoreRaw(int staffId, int k, const QString &text);

    AppContext &m_ctx;
    // Decoded records, valid while Kantoku.Dat has not changed behind the book's back.
    mutable std::array<std::optional<KantokuRec>, 101> m_cache;
    mutable quint64 m_cacheGeneration = 0;
    int m_code = -1;
    RecordFile m_examFile;
    ExamLayout m_layout;
    std::array<QString, kExamRooms + 1> m_rooms;
    QStringList m_problems;
    QString m_error;
};

// "第2日3限": slot index k of an exam.
QString examSlotHeading(int k);

// A staff member as the proctoring lists name them.
struct StaffName
{
    int id = 0;
    QString name;
};

// The names cut to six display columns, as the room view and the covers show them, told
// apart: where cut names collide (安藤 x 4), the family name is followed by the first
// character of the given name (安藤健), and where that still collides, by the staff number
// (安藤12). In the order given.
QStringList distinctShortNames(const QList<StaffName> &staff);

// "1" followed by the rest of the text with blanks around it removed: how a cell and a room
// heading are matched in the room view.
QString roomKey(const QString &text);

} // namespace soranowa
