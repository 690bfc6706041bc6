/*
 * Holds the open exam's layout and room names, and edits the staff's proctoring cells for that
 * exam. ExamOpen reads or creates the exam file and sets m_code, which each cell operation checks.
 * The file's fixed 30-byte lines are: 1..60 room use per slot, 61 the room counts, days and
 * periods, and 62..66 the dates. Records are read through a cache tied to the Kantoku file's
 * generation. Edits go through writeRecord, which works out the current exam's count and the total
 * before writing. roomView and checkTable join records, room names and layout.
 */
#include "proctor/Proctoring.h"

#include "core/AppContext.h"
#include "data/FileNames.h"
#include "data/Sjis.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Every exam-file line is encoded into exactly this many bytes. A room-use line holds one digit
// for each of the 30 slots.
constexpr int kExamLineLength = 30;
constexpr int kLayoutRecord = 61;
constexpr int kFirstDateRecord = 62;
// A complete exam file is 66 lines of 30 bytes, which is 1980 bytes.
constexpr int kExamFileRecords = 66;
// Six digits per day, with periods 1 and 2 used, repeated for all five days.
const QString kNewRoomUse = u"110000110000110000110000110000"_s;
const QString kNewDate = u"月日()"_s;

QString twoColumns(int n)
{
    // Keeps the last two bytes of the number, which is the width of each field in the layout line.
    return RightByte(QString::number(n), 2);
}

} // namespace

bool ExamLayout::used(int room, int k) const
{
    // A room or slot out of range counts as unused.
    if (room < 1 || room > kExamRooms || k < 0 || k >= kExamSlots)
        return false;
    return LeadingNumber(RoomUse[room].mid(k, 1)) != 0;
}

bool ExamLayout::roomShown(int room) const
{
    if (room < 1 || room > kExamRooms)
        return false;
    // A room is shown when its place within its grade is within that grade's room count. For
    // example, room 23 is grade 2, place 3, and is shown when RoomCount[2] is at least 3.
    return (room - 1) % kRoomsPerGrade + 1 <= RoomCount[gradeOfRoom(room)];
}

bool ExamLayout::slotShown(int k) const
{
    // For example, k = 9 is day 2, period 4, which is hidden when ExamPeriods is 3.
    return dayOfSlot(k) <= ExamDays && periodOfSlot(k) <= ExamPeriods;
}

QString roomKey(const QString &text)
{
    const QString t = CleanStr(text);
    if (t.isEmpty())
        return {};
    // Keeps the first character and trims the blanks that follow it, so "1 A" and "1A" give the
    // same key, "1A".
    return t.left(1) + t.mid(1).trimmed();
}

Proctoring::Proctoring(AppContext &ctx) : m_ctx(ctx)
{
    const qint64 size = m_ctx.store.kantokuFile().byteSize();
    // A size that is not a whole number of records only adds a problem text, and reading goes on.
    if (size % kKantokuLength != 0)
        m_problems << u"Kantoku.Dat の大きさ (%1 バイト) が記録の長さの倍数ではありません。"
                      u"最後の記録の足りない部分は空として読みました。"_s.arg(size);
}

QString Proctoring::examName(int code) const
{
    if (code < 0 || code >= kExamCount)
        return {};
    // KousaName is numbered from 1, so exam code 0 reads entry 1.
    return m_ctx.settings.KousaName[code + 1];
}

QString Proctoring::examFilePath(int code, QString *problem) const
{
    const QString name = examName(code);
    const QString why = fileNameProblem(name);
    // A name that cannot be used as a file name gives an empty path, and the reason goes into
    // problem.
    if (!why.isEmpty()) {
        if (problem)
            *problem = u"考査名「%1」は考査データのファイル名に使えません。\n%2"_s.arg(name, why);
        return {};
    }
    return joinPath(m_ctx.dataDir(), name + u".DAT"_s);
}

bool Proctoring::ExamOpen(int code, QString *error)
{
    m_examFile.close();
    // m_code takes the new code even when opening fails.
    m_code = code;
    m_layout = ExamLayout{};
    QString problem;
    const QString path = examFilePath(code, &problem);
    if (path.isEmpty() || !m_examFile.open(path, kExamLineLength, &problem)) {
        m_error = problem;
        if (error)
            *error = problem;
        // On failure every slot of every room is marked unused, so used() is false and nothing can
        // be assigned.
        for (int n = 1; n <= kExamRooms; ++n)
            m_layout.RoomUse[n] = QString(kExamSlots, u'0');
        return false;
    }
    auto line = [this](int n) { return CleanStr(sjis::decode(m_examFile.readBytes(n))); };
    // A file with content is read as it is. An empty file is a new exam and gets defaults below.
    if (m_examFile.byteSize() > 0) {
        if (m_examFile.byteSize() < qint64(kExamFileRecords) * kExamLineLength ||
            m_examFile.byteSize() % kExamLineLength != 0)
            m_problems << u"考査ファイル %1.DAT の大きさ (%2 バイト) が正しくありません。"
                          u"読めない部分は空として読みました。"_s.arg(examName(code))
                              .arg(m_examFile.byteSize());
        const QString shape = line(kLayoutRecord);
        auto piece = [&shape](int i) { return LeadingNumber(shape.mid(i * 2, 2)); };
        for (int g = 1; g <= 3; ++g)
            m_layout.RoomCount[g] = std::clamp(piece(g - 1), 0, kRoomsPerGrade);
        m_layout.ExamDays = std::clamp(piece(3), 1, 5);
        const int periods = piece(4);
        // Periods of zero or less fall back to 3, and more than 6 is cut to 6.
        m_layout.ExamPeriods = periods <= 0 ? 3 : std::min(periods, kSlotsPerDay);
        for (int n = 1; n <= kExamRooms; ++n) {
            QString use = line(n).left(kExamSlots);
            // Short lines are padded with 0 so every room has 30 slot digits.
            m_layout.RoomUse[n] = use + QString(kExamSlots - use.size(), u'0');
        }
        for (int d = 1; d <= 5; ++d)
            m_layout.dates[d] = line(kFirstDateRecord + d - 1);
        return true;
    }
    // A new exam: every class room in periods 1 and 2 of every day.
    for (int g = 1; g <= 3; ++g)
        m_layout.RoomCount[g] = std::clamp(m_ctx.settings.ClassCount[g], 0, kRoomsPerGrade);
    m_layout.ExamDays = 5;
    m_layout.ExamPeriods = 3;
    bool ok = true;
    for (int n = 1; n <= kExamRooms; ++n) {
        m_layout.RoomUse[n] = kNewRoomUse;
        // The write comes before && ok, so one failed line does not stop the rest from being
        // written.
        ok = writeExamLine(n, kNewRoomUse) && ok;
    }
    // This line is written with fixed values first, then overwritten by writeLayoutRecord with the
    // clamped class counts.
    ok = writeExamLine(kLayoutRecord, u"1010100503"_s) && ok;
    for (int d = 1; d <= 5; ++d) {
        m_layout.dates[d] = kNewDate;
        ok = writeExamLine(kFirstDateRecord + d - 1, kNewDate) && ok;
    }
    // The room counts follow the school's classes, as choosing them in the lists would.
    ok = writeLayoutRecord() && ok;
    if (!ok && error)
        *error = m_error;
    return ok;
}

bool Proctoring::writeExamLine(int n, const QString &text)
{
    if (!m_examFile.isOpen()) {
        m_error = u"考査ファイルが開かれていません。"_s;
        return false;
    }
    QString error;
    if (!m_examFile.writeBytes(n, sjis::encodeField(text, kExamLineLength), &error)) {
        m_error = error;
        // The error joins the problem list unless its text equals the store's last error.
        if (m_ctx.store.lastError() != error)
            m_problems << error;
        return false;
    }
    return true;
}

bool Proctoring::writeLayoutRecord()
{
    const ExamLayout &l = m_layout;
    // Writes the five fields in the order ExamOpen reads them back.
    return writeExamLine(kLayoutRecord, twoColumns(l.RoomCount[1]) + twoColumns(l.RoomCount[2]) +
                                            twoColumns(l.RoomCount[3]) + twoColumns(l.ExamDays) +
                                            twoColumns(l.ExamPeriods));
}

bool Proctoring::writeRoomUse(int room)
{
    return writeExamLine(room, m_layout.RoomUse[room]);
}

bool Proctoring::setRoomCount(int grade, int count)
{
    if (grade < 1 || grade > 3)
        return false;
    // The count is kept within 0..20 and the layout line is written at once. The other setters
    // also write straight away.
    m_layout.RoomCount[grade] = std::clamp(count, 0, kRoomsPerGrade);
    return writeLayoutRecord();
}

bool Proctoring::setExamDays(int days)
{
    m_layout.ExamDays = std::clamp(days, 1, 5);
    return writeLayoutRecord();
}

bool Proctoring::setExamPeriods(int periods)
{
    m_layout.ExamPeriods = std::clamp(periods, 1, kSlotsPerDay);
    return writeLayoutRecord();
}

bool Proctoring::setRoomUsed(int room, int k, bool used)
{
    if (room < 1 || room > kExamRooms || k < 0 || k >= kExamSlots)
        return false;
    m_layout.RoomUse[room][k] = used ? u'1' : u'0';
    return writeRoomUse(room);
}

void Proctoring::setDate(int day, const QString &text)
{
    if (day >= 1 && day <= 5)
        m_layout.dates[day] = text;
}

bool Proctoring::DateSave()
{
    if (m_code < 0 || !m_examFile.isOpen())
        return false;
    bool ok = true;
    for (int d = 1; d <= 5; ++d)
        ok = writeExamLine(kFirstDateRecord + d - 1, CleanStr(m_layout.dates[d])) && ok;
    return ok;
}

void Proctoring::RoomOpen()
{
    m_rooms = ExamRoomNamesRead(m_ctx.dataDir(), m_ctx.settings);
}

bool Proctoring::RoomSave(QString *error)
{
    return ExamRoomNamesWrite(m_ctx.dataDir(), m_rooms, error);
}

QString Proctoring::roomText(int room) const
{
    return room >= 1 && room <= kExamRooms ? m_rooms[room] : QString();
}

void Proctoring::setRoomText(int room, const QString &text)
{
    if (room >= 1 && room <= kExamRooms)
        m_rooms[room] = text;
}

void Proctoring::removeRoomBlanks()
{
    // Removes narrow and wide blanks from the names in memory only. RoomSave writes them to disk.
    for (int n = 1; n <= kExamRooms; ++n)
        m_rooms[n].remove(u' ').remove(u'　');
}

int Proctoring::roomOfText(const QString &text) const
{
    // Looks for an exact match and the first room wins. 0 means no room has this text.
    for (int n = 1; n <= kExamRooms; ++n) {
        if (m_rooms[n] == text)
            return n;
    }
    return 0;
}

QList<int> Proctoring::proctorRecords() const
{
    QList<int> records;
    const StaffIndex &index = m_ctx.store.index();
    for (int r = 1; r <= index.StaffCount && r <= kMasterRecords; ++r) {
        const auto &m = index.MasterIndex[r];
        // A proctor record has a staff number in 1..100 and a Kyouka above 0.
        if (m.Id >= 1 && m.Id <= 100 && m.Kyouka > 0)
            records << r;
    }
    return records;
}

int Proctoring::staffIdOfRecord(int record) const
{
    if (record < 1 || record > kMasterRecords)
        return 0;
    const int id = m_ctx.store.index().MasterIndex[record].Id;
    return id >= 1 && id <= 100 ? id : 0;
}

QString Proctoring::nameOfRecord(int record) const
{
    if (record < 1 || record > kMasterRecords)
        return {};
    return m_ctx.store.index().MasterIndex[record].Name;
}

KantokuRec Proctoring::record(int staffId) const
{
    if (staffId < 1 || staffId > 100)
        return {};
    const quint64 generation = m_ctx.store.kantokuFile().generation();
    // When the Kantoku file's generation moves, the cache empties, so records written by others
    // are read again.
    if (generation != m_cacheGeneration) {
        m_cache.fill(std::nullopt);
        m_cacheGeneration = generation;
    }
    auto &cached = m_cache[size_t(staffId)];
    // Each record is decoded at most once per generation.
    if (!cached)
        cached = decodeRecord<KantokuRec>(m_ctx.store.kantokuBytes(staffId));
    return *cached;
}

bool Proctoring::writeRecord(int staffId, KantokuRec &rec)
{
    if (staffId < 1 || staffId > 100)
        return false;
    // Only the current exam's count is worked out from its cells. The total then adds up the
    // stored counts of all ten exams.
    if (m_code >= 0 && m_code < kExamCount)
        rec.exam[m_code].count = int16_t(CountCalc(rec, m_code));
    rec.total = int16_t(TotalCalc(rec));
    // This is checked before the write. Only a cache that was current beforehand moves to the new
    // generation, so entries of unknown age are never taken as fresh.
    const bool fresh = m_ctx.store.kantokuFile().generation() == m_cacheGeneration;
    if (!m_ctx.store.writeKantokuBytes(staffId, encodeRecord(rec))) {
        m_error = m_ctx.store.lastError();
        return false;
    }
    if (fresh) {
        // What was written is what would be read back, apart from the cut to 6 bytes that
        // the cells already had.
        m_cacheGeneration = m_ctx.store.kantokuFile().generation();
        m_cache[size_t(staffId)] = rec;
    }
    return true;
}

QString Proctoring::cell(int staffId, int k) const
{
    if (m_code < 0 || k < 0 || k >= kExamSlots)
        return {};
    return record(staffId).exam[m_code].cell[k];
}

int Proctoring::DataCheck(const QString &text, int k, int ownStaffId) const
{
    // Returns 0 for no conflict, 1 for a room text not in the room list, and 2 when another staff
    // member holds this text in slot k. Text not starting with 1..3 gives 0.
    if (!looksLikeRoom(text))
        return 0;
    if (roomOfText(text) == 0)
        return 1;
    if (m_code < 0 || k < 0 || k >= kExamSlots)
        return 0;
    // ownStaffId is left out, so entering one's own cell again is no duplicate. Passing 0 checks
    // every staff number.
    for (int j = 1; j <= 100; ++j) {
        if (j != ownStaffId && record(j).exam[m_code].cell[k] == text)
            return 2;
    }
    return 0;
}

Proctoring::StoreResult Proctoring::CellStore(int staffId, int k, const QString &typed)
{
    StoreResult result;
    if (m_code < 0 || k < 0 || k >= kExamSlots)
        return result;
    QString text = CleanStr(typed);
    // Out-of-range staff get an empty text, and nothing is written.
    if (staffId < 1 || staffId > 100)
        text.clear();
    else {
        result.check = DataCheck(text, k, staffId);
        if (result.check == 1)
            result.message = u"[%1] は、登録されていない教室です。"_s.arg(text);
        else if (result.check == 2)
            result.message = u"[%1] は既に登録されています。"_s.arg(text);
        // A rejected entry is cleared, so the cell is written empty and the message says why.
        if (result.check != 0)
            text.clear();
    }
    result.text = cellText(text);
    if (staffId >= 1 && staffId <= 100)
        result.written = cellStoreRaw(staffId, k, result.text);
    return result;
}

bool Proctoring::cellStoreRaw(int staffId, int k, const QString &text)
{
    // Does not check m_code or k; CellStore checks them first.
    KantokuRec rec = record(staffId);
    rec.exam[m_code].cell[k] = cellText(text);
    return writeRecord(staffId, rec);
}

bool Proctoring::applyMark(int staffId, int k, MarkCommand command)
{
    if (m_code < 0 || k < 0 || k >= kExamSlots || staffId < 1 || staffId > 100)
        return false;
    const int day = dayOfSlot(k);
    QString text;
    int periods = 0; // 0: the cell alone
    // Leave marks fill every exam period of the day. Trip, forbidden day and office fill periods
    // 1..3. The rest touch cell k only. For example, Trip at k = 8 writes slots 6, 7 and 8 of day
    // 2.
    switch (command) {
    case MarkCommand::AnnualLeave:
        text = Mark::AnnualLeave;
        periods = m_layout.ExamPeriods;
        break;
    case MarkCommand::CompLeave:
        text = Mark::CompLeave;
        periods = m_layout.ExamPeriods;
        break;
    case MarkCommand::Trip:
        text = Mark::Trip;
        periods = 3;
        break;
    case MarkCommand::ForbiddenDay:
        text = Mark::Forbidden;
        periods = 3;
        break;
    case MarkCommand::Office:
        text = Mark::Office;
        periods = 3;
        break;
    case MarkCommand::Setting:
        text = Mark::Setting;
        break;
    case MarkCommand::Reserve1:
        text = Mark::Reserve1;
        break;
    case MarkCommand::Reserve2:
        text = Mark::Reserve2;
        break;
    case MarkCommand::ForbiddenPeriod:
        text = Mark::Forbidden;
        break;
    }
    KantokuRec rec = record(staffId);
    if (periods == 0)
        rec.exam[m_code].cell[k] = text;
    for (int p = 1; p <= periods; ++p)
        rec.exam[m_code].cell[slotOf(day, p)] = text;
    return writeRecord(staffId, rec);
}

bool Proctoring::deleteDay(int staffId, int day)
{
    if (m_code < 0 || day < 1 || day > 5 || staffId < 1 || staffId > 100)
        return false;
    KantokuRec rec = record(staffId);
    // Leave marks fill every period of the day, so the delete reaches as far as they do.
    const int periods = std::max(3, m_layout.ExamPeriods);
    for (int p = 1; p <= periods; ++p)
        rec.exam[m_code].cell[slotOf(day, p)].clear();
    return writeRecord(staffId, rec);
}

bool Proctoring::DataDelete(DeleteKind kind)
{
    if (m_code < 0)
        return false;
    // Indexed by the DeleteKind value. Matching uses contains, so 予備 catches both reserve marks.
    static const QString marks[] = {{},        Mark::Trip,    Mark::AnnualLeave,
                                    u"予備"_s, Mark::Setting, Mark::Forbidden};
    bool ok = true;
    // Walks every Master.Dat record, not just proctor records, so anyone with a staff number in
    // 1..100 is cleared.
    for (int r = 1; r <= kMasterRecords; ++r) {
        const int id = m_ctx.store.master(r).id;
        if (id < 1 || id > 100)
            continue;
        KantokuRec rec = record(id);
        bool changed = false;
        for (QString &cell : rec.exam[m_code].cell) {
            if (cell.isEmpty())
                continue;
            const bool drop =
                kind == DeleteKind::Rooms ? looksLikeRoom(cell) : cell.contains(marks[int(kind)]);
            if (drop) {
                cell.clear();
                changed = true;
            }
        }
        // A Rooms delete writes every record, changed or not, so counts and totals are worked out
        // again. Other kinds write only the records they changed.
        if (changed || kind == DeleteKind::Rooms)
            ok = writeRecord(id, rec) && ok;
    }
    return ok;
}

bool Proctoring::KantokuInit()
{
    bool ok = true;
    for (int r = 1; r <= kMasterRecords; ++r) {
        const int id = m_ctx.store.master(r).id;
        if (id < 1 || id > 100)
            continue;
        KantokuRec rec;
        // Writes an empty record straight to the store, skipping writeRecord, so every cell, count
        // and total becomes empty or 0.
        if (!m_ctx.store.writeKantokuBytes(id, encodeRecord(rec))) {
            m_error = m_ctx.store.lastError();
            ok = false;
        }
    }
    return ok;
}

namespace {

constexpr int kShortNameWidth = 6;

// Family and given name: the family name ends at the first blank (narrow or wide).
std::pair<QString, QString> splitName(const QString &name)
{
    const QString t = name.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u' ' || t[i] == u'　')
            return {t.left(i), t.mid(i + 1).trimmed()};
    }
    // With no blank, the whole name is the family name and the given name is empty.
    return {t, QString()};
}

} // namespace

QStringList distinctShortNames(const QList<StaffName> &staff)
{
    QStringList names;
    for (const StaffName &s : staff)
        names << LeftByte(s.name, kShortNameWidth).trimmed();
    const auto collide = [&names](qsizetype i) {
        // Empty names never count as clashing.
        return !names[i].isEmpty() && names.count(names[i]) > 1;
    };
    QList<qsizetype> clashing;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (collide(i))
            clashing << i;
    // The given name's first character first: it reads as a name.
    for (qsizetype i : std::as_const(clashing)) {
        const auto [family, given] = splitName(staff[i].name);
        if (given.isEmpty())
            continue;
        // A surrogate pair is taken whole so the character is not split.
        const QString first = given.left(given[0].isHighSurrogate() ? 2 : 1);
        // The family part is cut so that it and the first character fit in 6 bytes together.
        names[i] = LeftByte(family, kShortNameWidth - ByteLen(first)).trimmed() + first;
    }
    QList<qsizetype> still;
    for (qsizetype i : std::as_const(clashing))
        if (collide(i))
            still << i;
    for (qsizetype i : std::as_const(still)) {
        const QString number = QString::number(staff[i].id);
        // For example, staff number 12 leaves 4 bytes of name in front of it.
        names[i] = LeftByte(names[i], kShortNameWidth - ByteLen(number)).trimmed() + number;
    }
    return names;
}

std::array<QString, 101> Proctoring::shortNames() const
{
    const QList<int> records = proctorRecords();
    QList<StaffName> staff;
    for (int r : records)
        staff.append({staffIdOfRecord(r), nameOfRecord(r)});
    const QStringList names = distinctShortNames(staff);
    // Indexed by Master.Dat record number, not by staff number, which is what roomView looks names
    // up by.
    std::array<QString, 101> byRecord;
    for (qsizetype i = 0; i < records.size(); ++i)
        byRecord[size_t(records[i])] = names[i];
    return byRecord;
}

Proctoring::RoomView Proctoring::roomView() const
{
    RoomView view;
    if (m_code < 0)
        return view;
    std::array<QString, kExamRooms + 1> headings;
    for (int n = 1; n <= kExamRooms; ++n)
        headings[n] = m_layout.roomShown(n) ? roomKey(m_rooms[n]) : QString();
    const auto names = shortNames();
    // Only days up to ExamDays are filled, and all six periods of each day are scanned.
    for (int k = 0; k < m_layout.ExamDays * kSlotsPerDay; ++k) {
        for (int r : proctorRecords()) {
            const QString key = roomKey(record(staffIdOfRecord(r)).exam[m_code].cell[k]);
            if (key.isEmpty())
                continue;
            for (int n = 1; n <= kExamRooms; ++n) {
                if (headings[n] == key) {
                    QString &cell = view[n][k];
                    // Several proctors in one room and slot are listed one per line.
                    if (!cell.isEmpty())
                        cell += u'\n';
                    cell += names[size_t(r)];
                }
            }
        }
    }
    return view;
}

QString examSlotHeading(int k)
{
    return u"第%1日%2限"_s.arg(dayOfSlot(k)).arg(periodOfSlot(k));
}

QStringList Proctoring::checkTable() const
{
    QStringList problems;
    const int e = KousaCode();
    if (e < 0)
        return problems;
    const ExamLayout &l = exam();
    // Keyed by slot and cell text. More than one name under a key is a duplicate, and a used room
    // with no key has no proctor.
    std::map<std::pair<int, QString>, QStringList> who;
    for (int r : proctorRecords()) {
        const int id = staffIdOfRecord(r);
        const KantokuRec rec = record(id);
        const QString name = nameOfRecord(r);
        // Compares the stored counts with counts worked out from the cells.
        if (rec.exam[e].count != CountCalc(rec, e))
            problems << u"%1: 計 %2 が監督数 %3 と合いません"_s.arg(name)
                            .arg(rec.exam[e].count)
                            .arg(CountCalc(rec, e));
        if (rec.total != TotalCalc(rec))
            problems << u"%1: 累計 %2 が %3 と合いません"_s.arg(name).arg(rec.total).arg(
                TotalCalc(rec));
        for (int k = 0; k < kExamSlots; ++k) {
            const QString cell = rec.exam[e].cell[k];
            if (!looksLikeRoom(cell))
                continue;
            if (roomOfText(cell) == 0)
                problems << u"%1 %2: [%3] は、登録されていない教室です。"_s.arg(
                    name, examSlotHeading(k), cell);
            who[{k, cell}] << name;
        }
    }
    for (const auto &[key, names] : who) {
        if (names.size() > 1)
            problems << u"%1 %2: 監督が重複しています (%3)"_s.arg(examSlotHeading(key.first),
                                                                  key.second, names.join(u"、"_s));
    }
    for (int k = 0; k < l.ExamDays * kSlotsPerDay; ++k) {
        for (int n = 1; n <= kExamRooms; ++n) {
            // A room is matched by its exact room text against the cells held in that slot.
            if (l.roomShown(n) && l.used(n, k) && !who.count({k, roomText(n)}))
                problems << u"%1 %2: 監督が決まっていません"_s.arg(examSlotHeading(k), roomText(n));
        }
    }
    return problems;
}

int Proctoring::busyCells(const KantokuRec &rec, int day) const
{
    if (m_code < 0)
        return 0;
    int n = 0;
    // Counts the cells that are not empty in the day's exam periods, marks included.
    for (int p = 1; p <= m_layout.ExamPeriods; ++p)
        n += rec.exam[m_code].cell[slotOf(day, p)].isEmpty() ? 0 : 1;
    return n;
}

} // namespace soranowa
