/*
 * Keeps a scratch school in a temporary folder that is both the program and data folder, and
 * changes it only through the real Store. Teacher and Group are small handles holding a record
 * number. Each of their calls reads a record, changes it and writes it back at once. Staff and
 * group writes mark the indexes stale, and ctx() and store() rebuild them lazily before handing
 * out the context. m_recordOf maps staff numbers 1..100 to Master.Dat records. Timetable calls
 * address Table.Dat by staff number.
 */
#include "support/TestSchool.h"

#include "board/LessonCodes.h"
#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::test {

TestSchool::TestSchool() : m_ctx(std::make_unique<AppContext>())
{
    // qFatal ends the whole test binary, not just the test.
    if (!m_dir.isValid())
        qFatal("TestSchool: no temporary folder");
    m_ctx->ProgDir = withTrailingSlash(m_dir.path());
    m_ctx->loadSettings();
    m_ctx->settings.DataDir = m_ctx->ProgDir;
    ClassCodeSet(m_ctx->settings);
    QString error;
    if (!m_ctx->openData(&error))
        qFatal("TestSchool: %s", qPrintable(error));
    // What the board does to an empty Table.Dat: 100 cleared weeks.
    TableRec cleared;
    for (TableSlot &s : cleared.slot)
        s.fixed = u"0"_s;
    // One record per staff number 1..100, matching the range recordOf accepts.
    for (int n = 1; n <= 100; ++n)
        m_ctx->store.writeTable(n, cleared);
    m_ctx->setEditEnabled(true);
    // Tests run the command line on this folder, and it writes only when nobody holds it.
    m_ctx->store.releaseLock();
}

TestSchool::~TestSchool() = default;

AppContext &TestSchool::ctx()
{
    // m_indexesStale starts true, so the first call always rebuilds.
    if (m_indexesStale) {
        m_ctx->store.rebuildIndexes();
        m_indexesStale = false;
    }
    return *m_ctx;
}

Store &TestSchool::store()
{
    // Goes through ctx(), so it rebuilds stale indexes too.
    return ctx().store;
}

QString TestSchool::folder() const
{
    return m_ctx->ProgDir;
}

TestSchool &TestSchool::periods(std::initializer_list<int> perDay)
{
    // PeriodCount is indexed 1..6 from Monday. Values after the sixth are ignored: {6,6,6,6,6,0}
    // sets Monday..Saturday.
    int d = 1;
    for (const int n : perDay) {
        if (d <= 6)
            m_ctx->settings.PeriodCount[d++] = n;
    }
    return *this;
}

TestSchool &TestSchool::classes(int grade1, int grade2, int grade3)
{
    SystemSettings &s = m_ctx->settings;
    // Slot 0 holds the total: classes(8, 8, 8) stores {24, 8, 8, 8}.
    s.ClassCount = {grade1 + grade2 + grade3, grade1, grade2, grade3};
    return *this;
}

TestSchool &TestSchool::roomName(int room, const QString &name)
{
    m_ctx->settings.RoomName[room] = name;
    return *this;
}

bool TestSchool::saveSettings()
{
    QString error;
    // A failed write is logged and reported to the caller instead of ending the binary.
    if (!IniWrite(m_ctx->settings, m_ctx->ProgDir, &error)) {
        qWarning("TestSchool: %s", qPrintable(error));
        return false;
    }
    return true;
}

// ---- Staff ------------------------------------------------------------------------

MasterRec TestSchool::Teacher::read() const
{
    return m_school.m_ctx->store.master(m_record);
}

void TestSchool::Teacher::write(const MasterRec &rec)
{
    m_school.m_ctx->store.writeMaster(m_record, rec);
    // Any staff write marks the indexes stale for the next ctx().
    m_school.touchStaff();
}

TestSchool::Teacher &TestSchool::Teacher::assign(const QString &classCode, const QString &subject,
                                                 int periods, int room, bool consecutive)
{
    MasterRec rec = read();
    for (TantouEntry &e : rec.assign) {
        // Fills only the first free entry, one assignment per call.
        if (!e.isFree())
            continue;
        e.classCode = classCode;
        e.subject = subject;
        e.periods = static_cast<int16_t>(periods);
        e.room = static_cast<int16_t>(room);
        e.consecutive = consecutive ? 1 : 0;
        write(rec);
        return *this;
    }
    qFatal("TestSchool: teacher %d has no free assignment left", m_id);
    return *this;
}

TestSchool::Teacher &TestSchool::Teacher::job(int jobCode)
{
    MasterRec rec = read();
    rec.jobCode = static_cast<int16_t>(jobCode);
    write(rec);
    return *this;
}

TestSchool::Teacher &TestSchool::Teacher::subjectArea(int kyouka)
{
    MasterRec rec = read();
    rec.subjectCode = static_cast<int16_t>(kyouka);
    write(rec);
    return *this;
}

TestSchool::Teacher &TestSchool::Teacher::duty(int dutyCode, const QString &role)
{
    MasterRec rec = read();
    rec.dutyCode = static_cast<int16_t>(dutyCode);
    rec.dutyRole = role;
    write(rec);
    return *this;
}

int TestSchool::recordOf(int id) const
{
    // 0 means out of range or not yet created.
    return id >= 1 && id <= 100 ? m_recordOf[id] : 0;
}

TestSchool::Teacher TestSchool::teacher(int id, const QString &name, int kyouka)
{
    // An existing staff number returns its handle, and the name and kyouka are ignored.
    if (const int existing = recordOf(id))
        return Teacher(*this, existing, id);
    for (int r = 1; r <= kMasterRecords; ++r) {
        // Takes the lowest record number that no staff number maps to.
        if (std::find(m_recordOf.begin(), m_recordOf.end(), r) == m_recordOf.end())
            return teacherAt(r, id, name, kyouka);
    }
    qFatal("TestSchool: no free staff record");
    return Teacher(*this, 0, id);
}

TestSchool::Teacher TestSchool::teacherAt(int record, int id, const QString &name, int kyouka)
{
    MasterRec rec;
    rec.id = static_cast<int16_t>(id);
    // An empty name becomes the default prefix plus the staff number.
    rec.name = name.isEmpty() ? u"教員"_s + QString::number(id) : name;
    rec.subjectCode = static_cast<int16_t>(kyouka);
    rec.jobCode = 4; // 教諭
    if (id < 1 || id > 100)
        qFatal("TestSchool: staff number %d is outside 1..100", id);
    // A record keeps only one staff number: after teacherAt(5, 7) then teacherAt(5, 9),
    // recordOf(7) is 0 and recordOf(9) is 5.
    for (int &r : m_recordOf) {
        if (r == record)
            r = 0;
    }
    m_recordOf[id] = record;
    Teacher t(*this, record, id);
    t.write(rec);
    return t;
}

// ---- Groups -----------------------------------------------------------------------

TestSchool::Group TestSchool::group(const QString &code, const QString &name, int periods)
{
    const int t = TenkaiNo(code);
    // TenkaiNo gives 0 for a code that names no group record.
    if (t == 0)
        qFatal("TestSchool: %s is no group code", qPrintable(code));
    TenkaiRec rec = m_ctx->store.tenkai(t);
    rec.grade = static_cast<int16_t>(codeGrade(code));
    // The letter is the code from its third character: "1-A" gives "A", "2-#C" gives "#C".
    rec.letter = code.mid(2);
    rec.groupName = name;
    rec.periods = static_cast<int16_t>(periods);
    m_ctx->store.writeTenkai(t, rec);
    touchStaff();
    return Group(*this, t, code);
}

TestSchool::Group &TestSchool::Group::classes(std::initializer_list<int> classNumbers)
{
    TenkaiRec rec = m_school.m_ctx->store.tenkai(m_record);
    // Replaces the earlier set of classes rather than adding to it.
    rec.classFlags.fill(0);
    for (const int c : classNumbers)
        rec.classFlags[c] = 1;
    m_school.m_ctx->store.writeTenkai(m_record, rec);
    return *this;
}

TestSchool::Group &TestSchool::Group::lesson(int teacherId, const QString &subject, int room)
{
    TenkaiRec rec = m_school.m_ctx->store.tenkai(m_record);
    // The first empty teacher position, where teacher is 0, takes the lesson.
    for (std::size_t k = 0; k < rec.teacher.size(); ++k) {
        if (rec.teacher[k] != 0)
            continue;
        rec.teacher[k] = static_cast<int16_t>(teacherId);
        rec.subject[k] = subject;
        rec.room[k] = static_cast<int16_t>(room);
        m_school.m_ctx->store.writeTenkai(m_record, rec);
        m_school.touchStaff();
        // The assignment uses the group's current periods. It also creates the teacher with
        // default name and area if the staff number is new.
        m_school.teacher(teacherId).assign(m_code, subject, rec.periods, room);
        return *this;
    }
    qFatal("TestSchool: group %s is full", qPrintable(m_code));
    return *this;
}

TestSchool::Group &TestSchool::Group::consecutive(bool on)
{
    TenkaiRec rec = m_school.m_ctx->store.tenkai(m_record);
    rec.consecutive = on ? 1 : 0;
    m_school.m_ctx->store.writeTenkai(m_record, rec);
    return *this;
}

// ---- Timetable --------------------------------------------------------------------

void TestSchool::setSlot(int id, int slot, const TableSlot &value)
{
    // Table.Dat is indexed by staff number, not by the Master.Dat record.
    TableRec rec = m_ctx->store.table(id);
    rec.slot[slot] = value;
    m_ctx->store.writeTable(id, rec);
}

void TestSchool::place(int id, int day, int period, const QString &code)
{
    QString label;
    const MasterRec rec = m_ctx->store.master(recordOf(id));
    for (const TantouEntry &e : rec.assign) {
        // The first assignment with the same code gives the label. If none matches, the label
        // stays empty.
        if (e.classCode == code) {
            label = e.subject;
            break;
        }
    }
    place(id, day, period, code, label);
}

void TestSchool::place(int id, int day, int period, const QString &code, const QString &label,
                       bool fixed)
{
    setSlot(id, slotIndex(day, period), {code, label, fixed ? u"1"_s : u"0"_s});
}

void TestSchool::placeGroup(const QString &code, int day, int period)
{
    const TenkaiRec rec = m_ctx->store.tenkai(TenkaiNo(code));
    for (std::size_t k = 0; k < rec.teacher.size(); ++k) {
        // Empty positions (0) and numbers outside 1..100 are skipped.
        if (rec.teacher[k] >= 1 && rec.teacher[k] <= 100)
            place(rec.teacher[k], day, period, code, rec.subject[k]);
    }
}

void TestSchool::closePeriod(int id, int day, int period, const QString &label)
{
    place(id, day, period, u"×"_s, label);
}

void TestSchool::meeting(int id, int day, int period, const QString &name)
{
    // A meeting has no class code, only its name as the label.
    place(id, day, period, QString(), name);
}

void TestSchool::lhr(int id, int day, int period, const QString &classCode)
{
    place(id, day, period, classCode, u"LHR"_s);
}

TableSlot TestSchool::slot(int id, int day, int period) const
{
    // Reads the Store directly, without rebuilding any indexes.
    return m_ctx->store.table(id).slot[slotIndex(day, period)];
}

TableRec TestSchool::week(int id) const
{
    return m_ctx->store.table(id);
}

} // namespace soranowa::test
