/*
 * Builds a complete demo school from a planned timetable: staff records, duties, clubs, system
 * settings, group records and two sets of weekly timetables. generateSampleSchool seeds one
 * SeededRandom, asks makePlan for a conflict-free plan, then runs SchoolBuilder over it, retrying
 * up to ten times on the same random sequence. SchoolBuilder::build runs its steps in a fixed
 * order, because each step reads what the one before left in m_people: makeStaff creates people,
 * nameEveryone names them, orderStaff sorts them and hands out staff ids, and the later steps
 * depend on that order and those ids. makeTimetables indexes tables by id - 1 and writes
 * lecturers' card memos into records that makeMasterRecords created, so it has to come last.
 */
#include "sample/SampleSchool.h"

#include "core/SeededRandom.h"
#include "data/TextUtil.h"
#include "sample/SampleNames.h"
#include "sample/SamplePlanner.h"

#include <QSet>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

using namespace sample;

namespace {

// The values are the staff record's jobCode and also the index into ShokumeiList that makeSettings
// fills, so 1 is 校長 and 10 is 校務員.
enum JobCode
{
    JobPrincipal = 1,
    JobVicePrincipal = 2,
    JobOfficeChief = 3,
    JobTeacher = 4,
    JobNurse = 5,
    JobAssistant = 6,
    JobTemporary = 7,
    JobLecturer = 8,
    JobClerk = 9,
    JobCaretaker = 10,
};

// The values index BunshouList as makeSettings fills it. Codes 1..3 are the grade teams (１年..３年),
// so a teacher's homeroom grade is used as their duty code directly. For example, DutyAcademic = 5
// is 教務 and DutyAdministration = 10 is 管理.
enum DutyCode
{
    DutyGeneral = 4,
    DutyAcademic = 5,
    DutyGuidance = 6,
    DutyCareer = 7,
    DutyHealth = 8,
    DutyLibrary = 9,
    DutyAdministration = 10,
    DutyComputing = 11,
};

const QString kLhrLabel = u"LHR"_s;
// The code of a slot blocked for a person. freeInSolution counts a slot as taken when its code or
// its label is non-empty.
const QString kClosed = u"×"_s;
const QString kMeetingLabel = u"教務"_s; // the meeting of the academic-affairs duty

// Counts of non-teaching staff for a preset. The clerk count is only a floor; makeStaff may add
// more clerks to reach the preset's staff total.
struct StaffShape
{
    int vicePrincipals;
    int nurses;
    int assistants;
    int clerks;
};

// Large and any value not listed reach the final return, which gives 2 vice principals, 2 nurses,
// 3 assistants and 3..5 clerks.
StaffShape staffShape(SamplePreset preset, SeededRandom &rng)
{
    switch (preset) {
    case SamplePreset::Small:
        return {1, 1, 1, rng.between(2, 3)};
    case SamplePreset::Medium:
        return {1, 2, rng.between(2, 3), rng.between(3, 4)};
    case SamplePreset::Hard:
        // Its many teachers leave room for few others within the 100 records.
        return {1, 1, 1, 2};
    case SamplePreset::Large:
        break;
    }
    return {2, 2, 3, rng.between(3, 5)};
}

// One staff member while the school is built. makeStaff sets job, area, sex and planTeacher;
// nameEveryone sets the name, kana and year; orderStaff sets id; assignDuties sets the duty
// fields; assignClubs sets clubs.
struct Person
{
    int job = 0;
    int area = 0;
    int sex = 0;          // 1 男, 2 女
    int planTeacher = -1; // index into Plan::teachers for those who teach
    int dutyCode = 0;
    QString dutyRole;
    QString name;
    QString kana;
    int id = 0;
    // Club numbers 1..count in the school's club list, with 0 for none. assignClubs fills only the
    // first two entries.
    std::array<int, 3> clubs{};
    int appointedYear = 0;
};

QString groupCode(const Group &g)
{
    // Grade plus the group letter, so grade 2 with letter 3 gives "2-C".
    return QString::number(g.grade) + u'-' + QChar(u'A' + g.letter - 1);
}

QString slotLabel(const QString &subject)
{
    // The subject cut to its first 5 bytes by LeftByte and passed through CleanStr, to fit a
    // timetable cell.
    return CleanStr(LeftByte(subject, 5));
}

int dayOf(int slot)
{
    // Slots run eight to a day from 1. Slots 1..8 are day 1 (Monday) and 9..16 are day 2; slot 19
    // gives 18 / 8 + 1 = 3.
    return (slot - 1) / 8 + 1;
}

// Fills one SampleSchool from one Plan. It holds references to the random source, the plan and the
// output, so all three must outlive build().
class SchoolBuilder
{
public:
    SchoolBuilder(SamplePreset preset, SeededRandom &rng, const Plan &plan, SampleSchool &school,
                  bool tight = false)
        : m_preset(preset), m_rng(rng), m_plan(plan), m_school(school), m_tight(tight)
    {
    }

    bool build(QString *error);

private:
    void makeStaff();
    void nameEveryone();
    void orderStaff();
    void assignDuties();
    void assignClubs();
    void makeSettings();
    void makeMasterRecords();
    void makeGroups();
    void makeTimetables();
    QString courseCode(const Course &c) const;
    int idOfTeacher(int planTeacher) const
    {
        // at() throws when the plan teacher has no person. The map is filled only in orderStaff,
        // so this is valid only after that step.
        return m_people[m_personOfTeacher.at(planTeacher)].id;
    }
    bool teaches(const Person &p) const { return p.planTeacher >= 0; }
    bool fullTime(const Person &p) const { return p.job == JobTeacher || p.job == JobTemporary; }

    SamplePreset m_preset;
    SeededRandom &m_rng;
    const Plan &m_plan;
    SampleSchool &m_school;
    std::vector<Person> m_people; // in list order once ordered
    // Plan teacher index to index in m_people, taken after the sort in orderStaff so that it
    // points at final positions.
    std::map<int, int> m_personOfTeacher;
    // Set from SampleOptions::tight; makes makeTimetables close four fifths of each full-timer's
    // free periods.
    bool m_tight = false;
};

bool SchoolBuilder::build(QString *error)
{
    makeStaff();
    // The staff table holds at most 100 records. A false return sends generateSampleSchool on to
    // its next attempt, and this message becomes the error if all attempts fail.
    if (m_people.size() > 100) {
        if (error)
            *error = u"職員が100人を超えました。"_s;
        return false;
    }
    nameEveryone();
    orderStaff();
    assignDuties();
    assignClubs();
    makeSettings();
    makeMasterRecords();
    makeGroups();
    makeTimetables();
    return true;
}

void SchoolBuilder::makeStaff()
{
    const StaffShape shape = staffShape(m_preset, m_rng);
    auto add = [this](int job, int area, int sex) {
        Person p;
        p.job = job;
        p.area = area;
        p.sex = sex;
        m_people.push_back(p);
    };
    // The principal has a random subject area 1..9 and is a man with a chance of 0.85.
    add(JobPrincipal, m_rng.between(1, 9), m_rng.chance(0.85) ? 1 : 2);
    for (int k = 0; k < shape.vicePrincipals; ++k)
        add(JobVicePrincipal, m_rng.between(1, 9), m_rng.chance(0.75) ? 1 : 2);
    // The office chief teaches nothing, so area 0.
    add(JobOfficeChief, 0, 1);
    for (int t = 0; t < static_cast<int>(m_plan.teachers.size()); ++t) {
        const Teacher &teacher = m_plan.teachers[t];
        const Pool &pool = m_plan.pools[teacher.pool];
        const int job = teacher.lecturer    ? JobLecturer
                        : teacher.temporary ? JobTemporary
                                            : JobTeacher;
        // A pool with a set sex decides it. Otherwise the teacher is a woman with a chance of
        // 0.35.
        add(job, pool.area, pool.sex ? pool.sex : (m_rng.chance(0.35) ? 2 : 1));
        // Links the person to plan teacher t. orderStaff turns this into m_personOfTeacher once
        // the list is sorted.
        m_people.back().planTeacher = t;
    }
    for (int k = 0; k < shape.nurses; ++k)
        add(JobNurse, 0, 2);
    for (int k = 0; k < shape.assistants; ++k)
        add(JobAssistant, k == 0 ? 5 : (k == 1 ? 9 : 5), m_rng.chance(0.5) ? 2 : 1);
    // Office staff make up the numbers a school of the size has.
    const int minimum = m_preset == SamplePreset::Small    ? 30
                        : m_preset == SamplePreset::Medium ? 60
                        : m_preset == SamplePreset::Large  ? 80
                                                           : 0;
    // The 1 leaves room for the caretaker added next. For example, a Small school with 25 people
    // so far gets max(2 or 3, 30 - 1 - 25) = 4 clerks, and the caretaker then brings it to 30.
    // Hard has a minimum of 0, so it gets only shape.clerks.
    const int clerks = std::max(shape.clerks, minimum - 1 - static_cast<int>(m_people.size()));
    for (int k = 0; k < clerks; ++k)
        add(JobClerk, 0, m_rng.chance(0.6) ? 2 : 1);
    add(JobCaretaker, 0, 1);
}

void SchoolBuilder::nameEveryone()
{
    // Every full name given so far, across all staff.
    QSet<QString> used;
    for (Person &p : m_people) {
        const std::vector<Reading> &given = p.sex == 2 ? femaleGivenNames() : maleGivenNames();
        // There is no retry limit. The loop ends only when a draw gives an unused name within both
        // byte limits.
        for (;;) {
            const Reading &family = m_rng.pick(surnames());
            const Reading &first = m_rng.pick(given);
            // Family and given names are joined by a full-width space. The kana are joined by an
            // ASCII space and then narrowed, and the result must fit 12 bytes.
            const QString name = family.first + u"　"_s + first.first;
            const QString kana = Narrow(QString(family.second + u' ' + first.second));
            // Names are told apart by the group editor, so they must be unique; the reading
            // field holds 12 half-width characters.
            if (used.contains(name) || ByteLen(kana) > 12 || ByteLen(name) > 14)
                continue;
            used.insert(name);
            p.name = name;
            p.kana = kana;
            break;
        }
        // Lecturers get a recent appointment year and others a wider range. orderStaff uses the
        // year as the last sort key.
        if (p.job == JobLecturer)
            p.appointedYear = m_rng.between(2016, 2024);
        else
            p.appointedYear = m_rng.between(1998, 2024);
    }
}

// The staff list runs from the principal down: management, teachers by subject area
// (full-time, then temporary, then part-time), then the other staff.
void SchoolBuilder::orderStaff()
{
    // Sort bands: management first, then all teaching jobs in one band 3, then nurse, assistant,
    // clerk, and the caretaker or any other job last.
    auto rank = [](const Person &p) {
        switch (p.job) {
        case JobPrincipal:
            return 0;
        case JobVicePrincipal:
            return 1;
        case JobOfficeChief:
            return 2;
        case JobTeacher:
        case JobTemporary:
        case JobLecturer:
            return 3;
        case JobNurse:
            return 4;
        case JobAssistant:
            return 5;
        case JobClerk:
            return 6;
        default:
            return 7;
        }
    };
    // Inside a subject area: full-time teachers 0, temporary lecturers 1, part-time lecturers 2.
    // Non-teachers also get 2, but rank already separates them.
    auto jobOrder = [](const Person &p) {
        return p.job == JobTeacher ? 0 : p.job == JobTemporary ? 1 : 2;
    };
    // The shuffle before the stable sort leaves people with equal keys (same band, area, job and
    // year) in random order, not in creation order.
    m_rng.shuffle(m_people);
    auto key = [&](const Person &p) {
        const int teacherRank = 3;
        // Area counts only in the teacher band. Vice principals have random areas, so several of
        // them are ordered by appointment year alone.
        return std::make_tuple(rank(p), rank(p) == teacherRank ? p.area : 0, jobOrder(p),
                               p.appointedYear);
    };
    std::stable_sort(m_people.begin(), m_people.end(),
                     [&](const Person &a, const Person &b) { return key(a) < key(b); });
    // Staff numbers were handed out as people came and went, so they do not follow the list.
    std::vector<int> ids(m_people.size());
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        ids[i] = i + 1;
    m_rng.shuffle(ids);
    for (int i = 0; i < static_cast<int>(m_people.size()); ++i) {
        m_people[i].id = ids[i];
        if (m_people[i].planTeacher >= 0)
            m_personOfTeacher[m_people[i].planTeacher] = i;
    }
}

void SchoolBuilder::assignDuties()
{
    const int n = m_plan.classesPerGrade;
    std::vector<int> others; // full-time teachers without a class
    int vicePrincipals = 0;
    for (int i = 0; i < static_cast<int>(m_people.size()); ++i) {
        Person &p = m_people[i];
        switch (p.job) {
        case JobVicePrincipal:
            p.dutyCode = DutyAdministration;
            // The first vice principal in list order becomes 部長 and any later one 副部長.
            p.dutyRole = vicePrincipals++ == 0 ? u"部長"_s : u"副部長"_s;
            break;
        case JobOfficeChief:
        case JobClerk:
        case JobCaretaker:
            p.dutyCode = DutyAdministration;
            break;
        case JobNurse:
            p.dutyCode = DutyHealth;
            break;
        case JobAssistant:
            p.dutyCode = DutyAcademic;
            break;
        case JobTeacher:
        case JobTemporary: {
            const Teacher &t = m_plan.teachers[p.planTeacher];
            if (t.homeroomGrade) {
                // Homeroom teachers join their grade's team (duty code = grade). The role is the
                // class number's last two bytes plus 組, so class 12 gives "12組".
                p.dutyCode = t.homeroomGrade;
                p.dutyRole = RightByte(QString::number(t.homeroomClass), 2) + u"組"_s;
            } else {
                // Full-time teachers without a class go on to grade teams or school duties.
                // Part-time lecturers fall to default and keep duty code 0.
                others.push_back(i);
            }
            break;
        }
        default:
            break;
        }
    }
    // The shuffle makes who becomes head or deputy random rather than list order.
    m_rng.shuffle(others);
    // Each grade team has a head and deputies besides its homeroom teachers.
    auto teachesGrade = [this](const Person &p, int grade) {
        for (int c : m_plan.teachers[p.planTeacher].courses) {
            if (m_plan.courses[c].grade == grade)
                return true;
        }
        return false;
    };
    std::vector<int> rest;
    // Indexed by grade 1..3; entry 0 is unused.
    std::array<int, 4> deputies{};
    std::array<bool, 4> head{};
    for (int i : others) {
        Person &p = m_people[i];
        bool placed = false;
        // Grades are tried from 1 upward, and the teacher joins the first grade they teach that
        // still has room. Only a JobTeacher can be 主任. Deputies are capped at max(1, n / 4): 1 for
        // 4 classes, 2 for 8, 3 for 12.
        for (int g = 1; g <= 3 && !placed; ++g) {
            if (!teachesGrade(p, g))
                continue;
            if (!head[g] && p.job == JobTeacher) {
                head[g] = true;
                p.dutyCode = g;
                p.dutyRole = u"主任"_s;
                placed = true;
            } else if (deputies[g] < std::max(1, n / 4)) {
                ++deputies[g];
                p.dutyCode = g;
                p.dutyRole = u"副担任"_s;
                placed = true;
            }
        }
        if (!placed)
            rest.push_back(i);
    }
    // The others share the school's duties, each with a chief.
    static const std::array<int, 7> duties{DutyGeneral, DutyAcademic, DutyGuidance, DutyCareer,
                                           DutyHealth,  DutyLibrary,  DutyComputing};
    // Indexed by duty code, which goes up to 11.
    std::array<bool, 12> chief{};
    for (std::size_t k = 0; k < rest.size(); ++k) {
        Person &p = m_people[rest[k]];
        // Duties are dealt round-robin, so rest[0] and rest[7] both get 総務. The first JobTeacher
        // in each duty becomes 部長. A duty given only temporary lecturers gets no 部長.
        const int duty = duties[k % duties.size()];
        p.dutyCode = duty;
        if (!chief[duty] && p.job == JobTeacher) {
            chief[duty] = true;
            p.dutyRole = u"部長"_s;
        }
    }
}

void SchoolBuilder::assignClubs()
{
    // Also the count for any preset not listed in the switch.
    int count = 20;
    switch (m_preset) {
    case SamplePreset::Small:
        count = m_rng.between(20, 23);
        break;
    case SamplePreset::Medium:
        count = m_rng.between(24, 27);
        break;
    case SamplePreset::Large:
    case SamplePreset::Hard:
        count = m_rng.between(27, 30);
        break;
    }
    // A school has a subset of the usual clubs, in the usual order.
    std::vector<int> chosen(clubNames().size());
    for (int i = 0; i < static_cast<int>(chosen.size()); ++i)
        chosen[i] = i;
    m_rng.shuffle(chosen);
    chosen.resize(count);
    std::sort(chosen.begin(), chosen.end());
    m_school.clubs.clear();
    for (int i : chosen)
        m_school.clubs << clubNames()[i];

    std::vector<int> advisors;
    for (int i = 0; i < static_cast<int>(m_people.size()); ++i) {
        if (fullTime(m_people[i]))
            advisors.push_back(i);
    }
    m_rng.shuffle(advisors);
    // Advisors so far per club, indexed 1..count.
    std::vector<int> perClub(count + 1, 0);
    // A random permutation of 1..count. The first count advisors each take a distinct club, so
    // every club gets one when there are enough full-timers.
    std::vector<int> clubOrder(count);
    for (int c = 0; c < count; ++c)
        clubOrder[c] = c + 1;
    m_rng.shuffle(clubOrder);
    // Every club gets an advisor first; then most teachers one club, some two, at most
    // three advisors a club.
    for (std::size_t k = 0; k < advisors.size(); ++k) {
        Person &p = m_people[advisors[k]];
        int club = 0;
        // Past the first round, an advisor takes a club with a chance of 0.85, chosen among clubs
        // with fewer than three advisors. Otherwise they get no club.
        if (k < clubOrder.size()) {
            club = clubOrder[k];
        } else if (m_rng.chance(0.85)) {
            std::vector<int> open;
            for (int c = 1; c <= count; ++c) {
                if (perClub[c] < 3)
                    open.push_back(c);
            }
            if (!open.empty())
                club = m_rng.pick(open);
        }
        if (club == 0)
            continue;
        p.clubs[0] = club;
        ++perClub[club];
        // With a chance of 0.2, a second club is added, different from the first and also under
        // the cap of three.
        if (m_rng.chance(0.2)) {
            std::vector<int> open;
            for (int c = 1; c <= count; ++c) {
                if (c != club && perClub[c] < 3)
                    open.push_back(c);
            }
            if (!open.empty()) {
                p.clubs[1] = m_rng.pick(open);
                ++perClub[p.clubs[1]];
            }
        }
    }
}

void SchoolBuilder::makeSettings()
{
    SystemSettings &s = m_school.settings;
    // Starts from default settings, so nothing from an earlier value of s survives.
    s = SystemSettings{};
    s.SchoolName = u"県立そらのわ高等学校"_s;
    s.Katei = u"全日制"_s;
    s.Gakka = u"普通科"_s;
    s.SchoolPostal = u"000-0000"_s;
    s.SchoolAddress = u"そらのわ市中央一丁目１番１号"_s;
    s.SchoolPhone = u"000-000-0000"_s;
    for (const Person &p : m_people) {
        // makeStaff adds exactly one principal, so this finds one name.
        if (p.job == JobPrincipal)
            s.Principal = p.name;
    }
    const QStringList jobs{u"校長"_s, u"教頭"_s,     u"事務長"_s,   u"教諭"_s, u"養護"_s,
                           u"助手"_s, u"臨時講師"_s, u"時間講師"_s, u"事務"_s, u"校務員"_s};
    const QStringList areas{u"国語"_s, u"地歴"_s, u"公民"_s, u"数学"_s, u"理科"_s,
                            u"保体"_s, u"芸術"_s, u"英語"_s, u"家庭"_s, u"情報"_s};
    // Pale background colours (0x00BBGGRR) for the timetable grids.
    const std::array<int32_t, 10> areaColors{0xC0C0FF, 0xA0E0FF, 0xC0FFFF, 0xFFC0C0, 0xC0FFC0,
                                             0xFFC0FF, 0xE0C0FF, 0xFFFFC0, 0xC0E0E0, 0xE0E0E0};
    const QStringList duties{u"１年"_s, u"２年"_s,     u"３年"_s,     u"総務"_s,
                             u"教務"_s, u"生徒指導"_s, u"進路指導"_s, u"保健"_s,
                             u"図書"_s, u"管理"_s,     u"情報処理"_s};
    const QStringList exams{u"１学期中間考査"_s, u"１学期期末考査"_s, u"２学期中間考査"_s,
                            u"２学期期末考査"_s, u"学年末考査"_s,     u"第１回課題考査"_s,
                            u"第２回課題考査"_s, u"第３回課題考査"_s, u"その他の考査１"_s,
                            u"その他の考査２"_s};
    const QStringList rooms{u"音楽"_s,   u"美術"_s,     u"書道"_s,   u"物理室"_s, u"化学室"_s,
                            u"生物室"_s, u"地学室"_s,   u"調理室"_s, u"被服室"_s, u"情報室"_s,
                            u"LL教室"_s, u"視聴覚室"_s, u"体育館"_s, u"格技場"_s, u"図書室"_s};
    for (int k = 0; k < jobs.size(); ++k)
        s.ShokumeiList[k + 1] = jobs[k];
    // Entry 0 names the department used for area 0.
    s.KyoukaList[0] = u"教務部"_s;
    for (int k = 0; k < areas.size(); ++k) {
        s.KyoukaList[k + 1] = areas[k];
        s.KyoukaColor[k + 1] = areaColors[k];
    }
    s.KyoukaCount = static_cast<int>(areas.size());
    // Indexed by grade; entry 0 is unused.
    s.GradeColor = {0, 0x808000, 0x0000C0, 0x00FF00};
    for (int k = 0; k < duties.size(); ++k)
        s.BunshouList[k + 1] = duties[k];
    for (int k = 0; k < rooms.size(); ++k)
        s.RoomName[k + 1] = rooms[k];
    for (int k = 0; k < exams.size(); ++k)
        s.KousaName[k + 1] = exams[k];
    s.KousaCode = 0;

    const int n = m_plan.classesPerGrade;
    // Entry 0 is the school's total class count; entries 1..3 are per grade.
    s.ClassCount = {3 * n, n, n, n};
    s.PeriodCount = m_plan.periods;
    for (int g = 1; g <= 3; ++g) {
        // Only classes 1..10 get an enrolment, so with 12 classes a grade, classes 11 and 12 keep
        // the default. Third grade draws 35..40; the others draw 37..40.
        for (int c = 1; c <= std::min(n, 10); ++c)
            s.ClassEnrol[c][g] = QString::number(m_rng.between(g == 3 ? 35 : 37, 40));
    }
    // Counts all staff records, not just those who teach.
    s.TeacherCount = static_cast<int>(m_people.size());
}

QString SchoolBuilder::courseCode(const Course &c) const
{
    // A group lesson uses the group code such as "2-C"; a single class uses grade and class, such
    // as "1-4".
    if (c.group >= 0)
        return groupCode(m_plan.groups[c.group]);
    return QString::number(c.grade) + u'-' + QString::number(c.classNo);
}

void SchoolBuilder::makeMasterRecords()
{
    m_school.staff.clear();
    for (const Person &p : m_people) {
        MasterRec rec;
        rec.id = static_cast<int16_t>(p.id);
        rec.name = p.name;
        rec.jobCode = static_cast<int16_t>(p.job);
        rec.kana = p.kana;
        rec.subjectCode = static_cast<int16_t>(p.area);
        rec.dutyCode = static_cast<int16_t>(p.dutyCode);
        rec.dutyRole = p.dutyRole;
        // attr[0] holds sex, attr[1..3] hold clubs, and attr[4] holds the weekly lesson total set
        // below for teachers.
        rec.attr[0] = static_cast<int16_t>(p.sex);
        for (int k = 0; k < 3; ++k)
            rec.attr[k + 1] = static_cast<int16_t>(p.clubs[k]);
        // The year followed by "/04".
        rec.appointed = QString::number(p.appointedYear) + u"/04"_s;
        // The second number is zero-padded to four digits, so 57 gives "0057".
        rec.postalCode =
            u"%1-%2"_s.arg(m_rng.between(100, 999)).arg(m_rng.between(0, 9999), 4, 10, QChar(u'0'));
        rec.phone = u"000-%1-%2"_s.arg(m_rng.between(100, 999))
                        .arg(m_rng.between(0, 9999), 4, 10, QChar(u'0'));
        rec.address = u"そらのわ市%1%2-%3-%4"_s.arg(m_rng.pick(townNames()))
                          .arg(m_rng.between(1, 5))
                          .arg(m_rng.between(1, 30))
                          .arg(m_rng.between(1, 20));

        if (teaches(p)) {
            std::vector<int> courses = m_plan.teachers[p.planTeacher].courses;
            // The lesson card lists the classes in order, the groups after the classes.
            auto key = [this](int i) {
                const Course &c = m_plan.courses[i];
                // A group sorts as 100 + letter, which places every group after classes 1..12 of
                // the same grade. Ties are broken by subject.
                const int number = c.group >= 0 ? 100 + m_plan.groups[c.group].letter : c.classNo;
                return std::make_tuple(c.grade, number, c.subject);
            };
            std::sort(courses.begin(), courses.end(),
                      [&](int a, int b) { return key(a) < key(b); });
            int total = 0;
            std::array<bool, 4> grades{};
            // Courses beyond the record's assignment slots are left out, and the total counts only
            // those written.
            for (std::size_t k = 0; k < courses.size() && k < rec.assign.size(); ++k) {
                const Course &c = m_plan.courses[courses[k]];
                TantouEntry &e = rec.assign[k];
                e.classCode = courseCode(c);
                e.subject = c.subject;
                e.periods = static_cast<int16_t>(c.units);
                e.room = static_cast<int16_t>(c.room);
                e.consecutive = c.consecutive ? 1 : 0;
                total += c.units;
                grades[c.grade] = true;
            }
            // The staff editor keeps the weekly total here.
            rec.attr[4] = static_cast<int16_t>(total);
            // Proctoring duty: the grade team's own grade, else the grades the teacher teaches.
            if (fullTime(p)) {
                // Three characters; position g - 1 holds digit g when the teacher serves grade g.
                // A grade-2 team member gives " 2 ". A teacher outside the grade teams who teaches
                // grades 1 and 3 gives "1 3".
                QString duty = u"   "_s;
                for (int g = 1; g <= 3; ++g) {
                    const bool serves =
                        p.dutyCode >= 1 && p.dutyCode <= 3 ? p.dutyCode == g : grades[g];
                    if (serves)
                        duty[g - 1] = QChar(u'0' + g);
                }
                rec.gradeDuty = duty;
            }
        }
        m_school.staff.push_back(rec);
    }
}

void SchoolBuilder::makeGroups()
{
    m_school.groups.clear();
    for (const Group &g : m_plan.groups) {
        TenkaiRec rec;
        rec.grade = static_cast<int16_t>(g.grade);
        rec.letter = QString(QChar(u'A' + g.letter - 1));
        rec.periods = static_cast<int16_t>(g.units);
        rec.groupName = g.name;
        // Flags are indexed by class number.
        for (int c : g.classes)
            rec.classFlags[c] = 1;
        // The group record holds at most 15 parallel lessons.
        for (std::size_t k = 0; k < g.lessons.size() && k < 15; ++k) {
            const Course &c = m_plan.courses[g.lessons[k]];
            // The record stores the staff id, not the plan teacher index.
            rec.teacher[k] = static_cast<int16_t>(idOfTeacher(c.teacher));
            rec.room[k] = static_cast<int16_t>(c.room);
            rec.subject[k] = c.subject;
        }
        if (g.fixed) {
            for (std::size_t m = 0; m < g.times.size(); ++m) {
                // Day and period are zero-based: slot 19 gives day 18 / 8 = 2 (Wednesday) and
                // period 18 % 8 = 2 (the third).
                rec.placeDay[m] = static_cast<int16_t>((g.times[m] - 1) / 8);
                rec.placePeriod[m] = static_cast<int16_t>((g.times[m] - 1) % 8);
            }
        }
        rec.consecutive = g.consecutive ? 1 : 0;
        rec.colorIndex = static_cast<int16_t>(g.colorArea);
        rec.memo = g.memo;
        m_school.groups.emplace_back(tenkaiRecordNumber(g.grade, g.letter), rec);
    }
}

void SchoolBuilder::makeTimetables()
{
    const int staffCount = static_cast<int>(m_people.size());
    const int lhr = m_plan.lhrSlot;
    const std::vector<int> week = m_plan.weekSlots();
    m_school.lhrSlot = lhr;
    // One record per staff member, indexed by id - 1. Ids are dense 1..N, so every id fits.
    m_school.table.assign(staffCount, TableRec{});
    m_school.solution.assign(staffCount, TableRec{});

    // Before the maker runs: the LHR of every homeroom class, the period closed for everybody
    // else, and the groups fixed in place (as the meetings screen and the group editor write
    // them). The planted lessons go into the solution only.
    for (const Person &p : m_people) {
        TableRec &table = m_school.table[p.id - 1];
        TableRec &solution = m_school.solution[p.id - 1];
        // Every person's LHR slot is set. Homeroom teachers get their class code; everyone else
        // gets ×. The same slot is copied into the solution so both agree.
        TableSlot &lhrSlot = table.slot[lhr];
        const Teacher *t = teaches(p) ? &m_plan.teachers[p.planTeacher] : nullptr;
        if (t && t->homeroomGrade)
            lhrSlot.code =
                QString::number(t->homeroomGrade) + u'-' + QString::number(t->homeroomClass);
        else
            lhrSlot.code = kClosed;
        lhrSlot.label = kLhrLabel;
        solution.slot[lhr] = lhrSlot;
        if (t) {
            for (int s : week) {
                // kFree and kLhr are both negative, so only course indexes pass.
                const int course = m_plan.teacherSlots[p.planTeacher][s];
                if (course < 0)
                    continue;
                const Course &c = m_plan.courses[course];
                const bool fixedGroup = c.group >= 0 && m_plan.groups[c.group].fixed;
                TableSlot lesson;
                lesson.code = courseCode(c);
                lesson.label = slotLabel(c.subject);
                // The maker marks the slots of consecutive single lessons fixed.
                if (fixedGroup || (c.group < 0 && c.consecutive))
                    lesson.fixed = u"1"_s;
                solution.slot[s] = lesson;
                // Only fixed group lessons enter the maker's input, because the group record
                // already fixes their time. All other planted lessons appear in the solution only.
                if (fixedGroup)
                    table.slot[s] = lesson;
            }
        }
    }

    // Writes the same closed slot to both the input and the solution so they stay consistent.
    // Every caller checks freeInSolution first, so no planted lesson is overwritten.
    auto closeSlot = [this](int id, int s, const QString &label) {
        TableSlot closed;
        closed.code = kClosed;
        closed.label = label;
        m_school.table[id - 1].slot[s] = closed;
        m_school.solution[id - 1].slot[s] = closed;
    };
    // Days on which a full-time teacher has a consecutive pair: the maker places those pairs
    // under a day rule (at most four of periods 1-6 taken, three of 1-4) that a period closed
    // later could break, so such days keep their periods 1-6 open.
    std::vector<std::array<bool, 7>> pairDays(m_people.size() + 1);
    for (const Person &p : m_people) {
        if (!teaches(p) || !fullTime(p))
            continue;
        for (const int course : m_plan.teachers[p.planTeacher].courses) {
            const Course &c = m_plan.courses[course];
            if (c.group < 0 && c.consecutive) {
                for (const int s : c.times)
                    pairDays[p.id][dayOf(s)] = true;
            }
        }
    }
    // (s - 1) % 8 + 1 is the period in the day, so slot 13 is period 5. On a pair day, periods
    // 1..6 count as taken, so no later closure lands there.
    auto freeInSolution = [this, &pairDays](int id, int s) {
        const TableSlot &slot = m_school.solution[id - 1].slot[s];
        if (id >= 1 && id < static_cast<int>(pairDays.size()) && pairDays[id][dayOf(s)] &&
            (s - 1) % 8 + 1 <= 6)
            return false;
        return slot.code.isEmpty() && slot.label.isEmpty();
    };

    // Part-time lecturers come in on their teaching days only.
    for (Person &p : m_people) {
        if (p.job != JobLecturer)
            continue;
        std::array<bool, 7> works{};
        for (int s : week) {
            if (m_plan.teacherSlots[p.planTeacher][s] >= 0)
                works[dayOf(s)] = true;
        }
        QStringList days;
        for (int d = 1; d <= 5; ++d) {
            if (works[d]) {
                days << QString(u"日月火水木金土"_s[d]);
                continue;
            }
            for (int s : week) {
                if (dayOf(s) == d && freeInSolution(p.id, s))
                    closeSlot(p.id, s, QString());
            }
        }
        // makeMasterRecords pushed records in m_people order, so the pointer difference is the
        // record index.
        MasterRec &rec = m_school.staff[&p - m_people.data()];
        rec.cardMemo = u"勤務日 "_s + days.join(u'・');
    }
    // A few full-time teachers have a period or two they cannot teach (a second post,
    // childcare).
    std::vector<int> fullTimers;
    for (const Person &p : m_people) {
        if (fullTime(p))
            fullTimers.push_back(p.id);
    }
    m_rng.shuffle(fullTimers);
    // In the hard school a third of them, with four to twelve periods each.
    const bool hard = m_preset == SamplePreset::Hard;
    // Normally max(2, staffCount / 20) teachers, so 60 staff gives 3, each with one or two closed
    // periods. The hard school takes a third of its full-timers, with 4..12 periods each.
    const int withClosed =
        hard ? static_cast<int>(fullTimers.size()) / 3 : std::max(2, staffCount / 20);
    for (int k = 0; k < withClosed && k < static_cast<int>(fullTimers.size()); ++k) {
        std::vector<int> free;
        for (int s : week) {
            if (freeInSolution(fullTimers[k], s))
                free.push_back(s);
        }
        m_rng.shuffle(free);
        const int count = hard ? m_rng.between(4, 12) : m_rng.between(1, 2);
        // Capped by the number of free slots, so a teacher with few free periods loses only those.
        for (int i = 0; i < count && i < static_cast<int>(free.size()); ++i)
            closeSlot(fullTimers[k], free[i], QString());
    }
    // The academic-affairs duty meets weekly when all its members are free.
    std::vector<int> members;
    for (const Person &p : m_people) {
        if (p.dutyCode == DutyAcademic)
            members.push_back(p.id);
    }
    std::vector<int> meetingSlots;
    for (int s : week) {
        // With no members, allFree starts false and no meeting slot is found.
        bool allFree = !members.empty();
        for (int id : members)
            allFree = allFree && freeInSolution(id, s);
        if (allFree)
            meetingSlots.push_back(s);
    }
    if (!meetingSlots.empty()) {
        // One slot is drawn from those free for every member, assistants included, and labelled 教務
        // for them all.
        const int s = m_rng.pick(meetingSlots);
        for (int id : members)
            closeSlot(id, s, kMeetingLabel);
    }
    // A tight school: each full-time teacher keeps one free period in five.
    if (m_tight) {
        for (const Person &p : m_people) {
            if (!fullTime(p))
                continue;
            std::vector<int> free;
            for (int s : week) {
                if (freeInSolution(p.id, s))
                    free.push_back(s);
            }
            m_rng.shuffle(free);
            // Rounds down: 13 free slots keep 2 and close 11. The meeting and the other closures
            // are already in place, so they are not counted as free.
            const std::size_t keep = free.size() / 5;
            for (std::size_t i = keep; i < free.size(); ++i)
                closeSlot(p.id, free[i], QString());
        }
    }
}

} // namespace

std::optional<SamplePreset> samplePresetFromName(const QString &name)
{
    // Matching ignores case and surrounding spaces, so " Hard " gives Hard.
    const QString lower = name.trimmed().toLower();
    if (lower == u"small"_s)
        return SamplePreset::Small;
    if (lower == u"medium"_s)
        return SamplePreset::Medium;
    if (lower == u"large"_s)
        return SamplePreset::Large;
    if (lower == u"hard"_s)
        return SamplePreset::Hard;
    return std::nullopt;
}

// Large and any value not listed both give "large".
QString samplePresetName(SamplePreset preset)
{
    switch (preset) {
    case SamplePreset::Small:
        return u"small"_s;
    case SamplePreset::Medium:
        return u"medium"_s;
    case SamplePreset::Hard:
        return u"hard"_s;
    case SamplePreset::Large:
        break;
    }
    return u"large"_s;
}

// Hard shares Large's 12 classes a grade.
int sampleClassesPerGrade(SamplePreset preset)
{
    switch (preset) {
    case SamplePreset::Small:
        return 4;
    case SamplePreset::Medium:
        return 8;
    case SamplePreset::Large:
    case SamplePreset::Hard:
        break;
    }
    return 12;
}

bool generateSampleSchool(const SampleOptions &options, SampleSchool *school, QString *error)
{
    // One generator for all attempts, so the result depends on the seed alone.
    SeededRandom rng(options.seed);
    QString lastError = u"時間割の見本を作成できませんでした。"_s;
    // Each attempt continues the same random sequence, so the result depends on the seed alone.
    for (int attempt = 0; attempt < 10; ++attempt) {
        Plan plan;
        if (!makePlan(sampleClassesPerGrade(options.preset), rng, &plan,
                      options.preset == SamplePreset::Hard))
            continue;
        SampleSchool result;
        SchoolBuilder builder(options.preset, rng, plan, result, options.tight);
        if (!builder.build(&lastError))
            continue;
        *school = std::move(result);
        return true;
    }
    if (error)
        *error = lastError;
    return false;
}

void applySampleSettings(const SampleSchool &school, SystemSettings &s, const QString &dataDir)
{
    // Everything comes from the sample except the user's password and the data directory, which is
    // given a trailing slash.
    const QString userPass = s.UserPass;
    s = school.settings;
    s.UserPass = userPass;
    s.DataDir = withTrailingSlash(dataDir);
}

} // namespace soranowa
