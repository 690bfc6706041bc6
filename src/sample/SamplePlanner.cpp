#include "sample/SamplePlanner.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::sample {

namespace {

enum PoolId
{
    Kokugo,
    Chireki,
    Koumin,
    Suugaku,
    Butsuri,
    Kagaku,
    Seibutsu,
    TaiikuMale,
    TaiikuFemale,
    Ongaku,
    Bijutsu,
    Shodou,
    Eigo,
    Katei,
    Jouhou,
    // Health is taught by the PE teachers: men for odd classes, women for even ones.
    HealthByClass = -2,
};

// Special room codes; the names are in the settings' room list (SampleSchool).
enum RoomCode
{
    RoomMusic = 1,
    RoomArt = 2,
    RoomCalligraphy = 3,
    RoomPhysics = 4,
    RoomChemistry = 5,
    RoomBiology = 6,
    RoomCooking = 8,
    RoomComputer = 10,
};

std::vector<Pool> makePools()
{
    return {
        {u"国語"_s, 1, 0, false}, {u"地歴"_s, 2, 0, false},   {u"公民"_s, 3, 0, false},
        {u"数学"_s, 4, 0, false}, {u"物理"_s, 5, 0, false},   {u"化学"_s, 5, 0, false},
        {u"生物"_s, 5, 0, false}, {u"体育男"_s, 6, 1, false}, {u"体育女"_s, 6, 2, false},
        {u"音楽"_s, 7, 0, false}, {u"美術"_s, 7, 0, false},   {u"書道"_s, 7, 0, true},
        {u"英語"_s, 8, 0, false}, {u"家庭"_s, 9, 0, false},   {u"情報"_s, 10, 0, false},
    };
}

struct SubjectSpec
{
    QString subject;
    int units;
    int pool;
    int labRoom; // special room when the room has time for it, else the home room
    bool consecutive;
    // In a school with level groups: taught to pairs of classes in three parallel lessons.
    bool byLevel = false;
};

struct GradeCurriculum
{
    std::vector<SubjectSpec> singles;
    std::vector<int> flex; // subjects that get the lessons of a longer week, in turn
};

// Single-class subjects of each grade for a 30-lesson week; the groups of each grade
// (arts, PE, electives, integrated studies) and the LHR fill the rest of the week.
std::array<GradeCurriculum, 4> curriculum()
{
    std::array<GradeCurriculum, 4> c;
    c[1].singles = {
        {u"国総"_s, 4, Kokugo, 0, false},
        {u"世史A"_s, 2, Chireki, 0, false},
        {u"数Ⅰ"_s, 3, Suugaku, 0, false},
        {u"数A"_s, 2, Suugaku, 0, false},
        {u"化学"_s, 2, Kagaku, RoomChemistry, false},
        {u"生物"_s, 2, Seibutsu, RoomBiology, false},
        {u"保健"_s, 1, HealthByClass, 0, false},
        {u"英Ⅰ"_s, 3, Eigo, 0, false, true},
        {u"OCⅠ"_s, 2, Eigo, 0, false},
        {u"情A"_s, 2, Jouhou, RoomComputer, true},
    };
    c[1].flex = {2, 7};
    c[2].singles = {
        {u"現国"_s, 2, Kokugo, 0, false},
        {u"古典"_s, 3, Kokugo, 0, false},
        {u"数Ⅱ"_s, 3, Suugaku, 0, false},
        {u"数B"_s, 2, Suugaku, 0, false},
        {u"化学"_s, 2, Kagaku, RoomChemistry, false},
        {u"保健"_s, 1, HealthByClass, 0, false},
        {u"英Ⅱ"_s, 4, Eigo, 0, false, true},
        {u"英W"_s, 2, Eigo, 0, false},
        {u"家基"_s, 2, Katei, RoomCooking, true},
    };
    c[2].flex = {1, 2};
    c[3].singles = {
        {u"現国"_s, 3, Kokugo, 0, false},    {u"古典"_s, 3, Kokugo, 0, false},
        {u"政経"_s, 2, Koumin, 0, false},    {u"数演"_s, 3, Suugaku, 0, false},
        {u"英R"_s, 4, Eigo, 0, false, true}, {u"英W"_s, 2, Eigo, 0, false},
        {u"現社"_s, 2, Koumin, 0, false},
    };
    c[3].flex = {4, 3};
    return c;
}

constexpr int kHard = 20; // weight of a real conflict against the comfort rules below

int dayOf(int slot)
{
    return (slot - 1) / 8 + 1;
}

int periodOf(int slot)
{
    return (slot - 1) % 8 + 1;
}

class Planner
{
public:
    Planner(int classesPerGrade, SeededRandom &rng, Plan &plan, bool levelGroups)
        : m_n(classesPerGrade), m_levelGroups(levelGroups), m_rng(rng), m_plan(plan)
    {
    }

    bool run();

private:
    int classIndex(int grade, int classNo) const { return (grade - 1) * m_n + classNo - 1; }
    int classCount() const { return 3 * m_n; }

    void chooseWeek();
    void buildGroups();
    void buildSingles();
    int addGroup(int grade, const QString &name, const QString &memo, int colorArea,
                 std::vector<int> classes, int units, bool consecutive);
    void addGroupLesson(int group, const QString &subject, int pool, int room);
    void addElective(int grade, const QString &name, const QString &memo,
                     const std::vector<int> &classes, int units,
                     const std::vector<std::tuple<QString, int, int>> &labLessons,
                     const std::vector<std::pair<QString, int>> &roomLessons, int roomLessonCount);
    bool roomHasTime(int room, int units) const;

    void shareLessons();
    void sharePool(int pool);
    bool canTake(const Teacher &t, const Course &c, int maxLoad, int maxEntries) const;
    void give(int teacher, int course);
    int newTeacher(int pool, bool lecturer);
    void chooseHomerooms();

    bool schedule();
    void resetOccupancy();
    bool slotFreeFor(const Group &g, int slot) const;
    void occupyGroup(int group, int slot);
    bool placeGroups();
    bool placeGroup(int group);
    bool placePairs();
    bool pairDayFits(int t, int start) const;
    bool anneal();
    int teacherDayCost(int t, int day) const;
    int roomSlotCost(int room, int slot) const;
    int classDayCost(int ci, int day) const;
    int spacingCost(int ci, int course) const;
    int hardConflicts() const;
    int dayRuleConflicts() const;
    int dayLoad(int t, int day) const;
    void recordTimetable();

    int m_n;
    bool m_levelGroups = false;
    SeededRandom &m_rng;
    Plan &m_plan;
    std::vector<int> m_week;                       // usable slots Monday..Friday
    std::array<int, 4> m_integratedSlot{};         // fixed slot of each grade's integrated studies
    std::array<int, kSlotCount> m_roomBudgetUse{}; // lessons a week already given to rooms 1..40
    int m_roomBudget = 0;

    // Occupancy while planting: -1 free.
    std::vector<std::array<int, kSlotCount>> m_classAt;    // what a class does
    std::vector<std::array<int, kSlotCount>> m_teacherOcc; // lessons a teacher has
    std::vector<std::array<int, kSlotCount>> m_roomOcc;    // lessons in a room (codes 0..315)
    std::vector<std::vector<int>> m_classFree;             // slots left for single lessons
    // (teacher, class index) -> lessons or pairs a week the teacher gives the class
    std::map<std::pair<int, int>, int> m_teacherClassStarts;
};

bool Planner::run()
{
    m_plan = Plan{};
    m_plan.classesPerGrade = m_n;
    m_plan.pools = makePools();
    chooseWeek();
    buildGroups();
    buildSingles();
    shareLessons();
    chooseHomerooms();
    for (const Course &c : m_plan.courses) {
        if (c.teacher < 0)
            return false;
    }
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (schedule()) {
            recordTimetable();
            return true;
        }
    }
    return false;
}

void Planner::chooseWeek()
{
    static const std::array<std::array<int, 5>, 3> patterns{{
        {6, 6, 6, 6, 6},
        {7, 6, 7, 6, 6},
        {6, 7, 6, 7, 6},
    }};
    const auto &pattern = patterns[m_rng.below(3)];
    m_plan.periods.fill(0);
    for (int d = 1; d <= 5; ++d)
        m_plan.periods[d] = pattern[d - 1];
    m_week = m_plan.weekSlots();

    // LHR in the last period of a six-period day late in the week, for the whole school.
    std::vector<int> lhrDays;
    for (int d = 3; d <= 5; ++d) {
        if (m_plan.periods[d] == 6)
            lhrDays.push_back(d);
    }
    const int lhrDay = m_rng.pick(lhrDays);
    m_plan.lhrSlot = (lhrDay - 1) * 8 + 6;

    // Each grade's integrated studies at the end of another day.
    std::vector<int> days;
    for (int d = 1; d <= 5; ++d) {
        if (d != lhrDay)
            days.push_back(d);
    }
    m_rng.shuffle(days);
    for (int g = 1; g <= 3; ++g)
        m_integratedSlot[g] = (days[g - 1] - 1) * 8 + m_plan.periods[days[g - 1]];

    // A special room is given to single lessons only while it keeps a third of the week free.
    m_roomBudget = static_cast<int>(m_week.size()) * 2 / 3;
}

int Planner::addGroup(int grade, const QString &name, const QString &memo, int colorArea,
                      std::vector<int> classes, int units, bool consecutive)
{
    Group g;
    g.grade = grade;
    g.letter = 1;
    for (const Group &other : m_plan.groups) {
        if (other.grade == grade)
            ++g.letter;
    }
    g.name = name;
    g.memo = memo;
    g.colorArea = colorArea;
    g.classes = std::move(classes);
    g.units = units;
    g.consecutive = consecutive;
    m_plan.groups.push_back(std::move(g));
    return static_cast<int>(m_plan.groups.size()) - 1;
}

void Planner::addGroupLesson(int group, const QString &subject, int pool, int room)
{
    Group &g = m_plan.groups[group];
    Course c;
    c.pool = pool;
    c.subject = subject;
    c.units = g.units;
    c.grade = g.grade;
    c.group = group;
    c.room = room;
    c.consecutive = g.consecutive;
    g.lessons.push_back(static_cast<int>(m_plan.courses.size()));
    m_plan.courses.push_back(c);
    if (room >= 1 && room <= 40)
        m_roomBudgetUse[room] += g.units;
}

void Planner::addElective(int grade, const QString &name, const QString &memo,
                          const std::vector<int> &classes, int units,
                          const std::vector<std::tuple<QString, int, int>> &labLessons,
                          const std::vector<std::pair<QString, int>> &roomLessons,
                          int roomLessonCount)
{
    const int group = addGroup(grade, name, memo, 2, classes, units, false);
    for (const auto &[subject, pool, room] : labLessons)
        addGroupLesson(group, subject, pool, room);
    // The other parallel lessons use the home rooms of the classes taking part.
    for (int i = 0; i < roomLessonCount; ++i) {
        const auto &[subject, pool] = roomLessons[i % roomLessons.size()];
        addGroupLesson(group, subject, pool, grade * 100 + classes[i]);
    }
}

void Planner::buildGroups()
{
    const int n = m_n;
    // Arts: two classes together (three in a large school), split by chosen art.
    const int artSize = n <= 8 ? 2 : 3;
    for (int g = 1; g <= 2; ++g) {
        for (int first = 1; first <= n; first += artSize) {
            std::vector<int> classes;
            for (int c = first; c < first + artSize && c <= n; ++c)
                classes.push_back(c);
            QStringList names;
            for (int c : classes)
                names << QString::number(c);
            const QString roman = g == 1 ? u"Ⅰ"_s : u"Ⅱ"_s;
            const int group = addGroup(g, u"芸術"_s + roman, names.join(u'・') + u"組 選択"_s, 7,
                                       classes, 2, g == 2);
            addGroupLesson(group, u"音"_s + roman, Ongaku, RoomMusic);
            addGroupLesson(group, u"美"_s + roman, Bijutsu, RoomArt);
            addGroupLesson(group, u"書"_s + roman, Shodou, RoomCalligraphy);
        }
    }
    // PE: two classes together, boys and girls apart.
    static constexpr std::array<int, 4> peUnits{0, 3, 2, 3};
    for (int g = 1; g <= 3; ++g) {
        for (int first = 1; first <= n; first += 2) {
            const std::vector<int> classes{first, first + 1};
            const int group = addGroup(g, u"体育"_s, u"%1・%2組 男女別"_s.arg(first).arg(first + 1),
                                       6, classes, peUnits[g], false);
            addGroupLesson(group, u"体育"_s, TaiikuMale, 0);
            addGroupLesson(group, u"体育"_s, TaiikuFemale, 0);
        }
    }
    // Electives: each half of the grade 2 and 3 classes, and the whole of grade 3.
    std::vector<int> firstHalf;
    std::vector<int> secondHalf;
    std::vector<int> all;
    for (int c = 1; c <= n; ++c) {
        (c <= n / 2 ? firstHalf : secondHalf).push_back(c);
        all.push_back(c);
    }
    for (const auto &half : {firstHalf, secondHalf}) {
        addElective(2, u"選択"_s, u"地歴・理科選択"_s, half, 3,
                    {{u"物理"_s, Butsuri, RoomPhysics}, {u"生物"_s, Seibutsu, RoomBiology}},
                    {{u"日本B"_s, Chireki}, {u"地理B"_s, Chireki}, {u"世界B"_s, Chireki}},
                    static_cast<int>(half.size()) - 1);
    }
    for (const auto &half : {firstHalf, secondHalf}) {
        addElective(3, u"選択Ⅰ"_s, u"地歴・理科選択"_s, half, 4,
                    {{u"物理"_s, Butsuri, RoomPhysics}, {u"化学"_s, Kagaku, RoomChemistry}},
                    {{u"日本B"_s, Chireki}, {u"世界B"_s, Chireki}, {u"地理B"_s, Chireki}},
                    static_cast<int>(half.size()) - 1);
    }
    addElective(3, u"選択Ⅱ"_s, u"演習選択"_s, all, 2, {{u"生物"_s, Seibutsu, RoomBiology}},
                {{u"国演"_s, Kokugo},
                 {u"数Ⅲ"_s, Suugaku},
                 {u"英演"_s, Eigo},
                 {u"小論"_s, Kokugo},
                 {u"日演"_s, Chireki}},
                n - 1);
    // Integrated studies: the whole grade at a fixed time, each class with its homeroom teacher.
    for (int g = 1; g <= 3; ++g) {
        const int group =
            addGroup(g, u"総合"_s, u"総合的な学習の時間 ＨＲ担任"_s, 0, all, 1, false);
        m_plan.groups[group].fixed = true;
        m_plan.groups[group].times = {m_integratedSlot[g]};
        for (int c = 1; c <= n; ++c)
            addGroupLesson(group, u"総合"_s, -1, g * 100 + c);
    }
}

bool Planner::roomHasTime(int room, int units) const
{
    return room >= 1 && room <= 40 && m_roomBudgetUse[room] + units <= m_roomBudget;
}

void Planner::buildSingles()
{
    const auto plan = curriculum();
    const int extra = static_cast<int>(m_week.size()) - 30;
    for (int g = 1; g <= 3; ++g) {
        std::vector<SubjectSpec> singles = plan[g].singles;
        for (int i = 0; i < extra; ++i)
            ++singles[plan[g].flex[i % plan[g].flex.size()]].units;
        for (const SubjectSpec &single : singles) {
            if (!m_levelGroups || !single.byLevel)
                continue;
            for (int first = 1; first + 1 <= m_n; first += 2) {
                const std::vector<int> classes{first, first + 1};
                const int group =
                    addGroup(g, single.subject, u"%1・%2組 習熟度別"_s.arg(first).arg(first + 1), 8,
                             classes, single.units, false);
                addGroupLesson(group, single.subject, single.pool, g * 100 + first);
                addGroupLesson(group, single.subject, single.pool, g * 100 + first + 1);
                addGroupLesson(group, single.subject, single.pool, 0);
            }
        }
        for (int c = 1; c <= m_n; ++c) {
            for (const SubjectSpec &single : singles) {
                if (m_levelGroups && single.byLevel)
                    continue;
                Course course;
                course.pool = single.pool == HealthByClass ? (c % 2 ? TaiikuMale : TaiikuFemale)
                                                           : single.pool;
                course.subject = single.subject;
                course.units = single.units;
                course.grade = g;
                course.classNo = c;
                course.consecutive = single.consecutive;
                course.room = g * 100 + c;
                if (single.labRoom && roomHasTime(single.labRoom, single.units)) {
                    course.room = single.labRoom;
                    m_roomBudgetUse[single.labRoom] += single.units;
                }
                m_plan.courses.push_back(course);
            }
        }
    }
}

int Planner::newTeacher(int pool, bool lecturer)
{
    Teacher t;
    t.pool = pool;
    t.lecturer = lecturer;
    m_plan.teachers.push_back(t);
    return static_cast<int>(m_plan.teachers.size()) - 1;
}

bool Planner::canTake(const Teacher &t, const Course &c, int maxLoad, int maxEntries) const
{
    if (t.load + c.units > maxLoad || static_cast<int>(t.courses.size()) >= maxEntries)
        return false;
    // One teacher cannot give two parallel lessons of the same group.
    if (c.group >= 0) {
        for (int other : t.courses) {
            if (m_plan.courses[other].group == c.group)
                return false;
        }
    }
    return true;
}

void Planner::give(int teacher, int course)
{
    Teacher &t = m_plan.teachers[teacher];
    t.courses.push_back(course);
    t.load += m_plan.courses[course].units;
    m_plan.courses[course].teacher = teacher;
}

void Planner::shareLessons()
{
    for (int pool = 0; pool < static_cast<int>(m_plan.pools.size()); ++pool)
        sharePool(pool);
    // A post the lessons did not reach is not filled.
    std::vector<Teacher> kept;
    for (Teacher &t : m_plan.teachers) {
        if (t.courses.empty())
            continue;
        for (int c : t.courses)
            m_plan.courses[c].teacher = static_cast<int>(kept.size());
        kept.push_back(std::move(t));
    }
    m_plan.teachers = std::move(kept);
}

// Full-time teachers get about 16 lessons a week, neighbouring classes of one subject
// together; what does not fit goes to part-time lecturers.
void Planner::sharePool(int pool)
{
    std::vector<int> ids;
    int demand = 0;
    for (int i = 0; i < static_cast<int>(m_plan.courses.size()); ++i) {
        if (m_plan.courses[i].pool == pool) {
            ids.push_back(i);
            demand += m_plan.courses[i].units;
        }
    }
    if (ids.empty())
        return;
    auto sortKey = [this](int i) {
        const Course &c = m_plan.courses[i];
        const int firstClass = c.group >= 0 ? m_plan.groups[c.group].classes.front() : c.classNo;
        return std::make_tuple(c.grade, c.group >= 0 ? 1 : 0, c.subject, firstClass, i);
    };
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return sortKey(a) < sortKey(b); });

    std::vector<int> fullTime;
    std::vector<int> caps;
    // Some subjects keep a few lessons for a part-time lecturer; not the two-period ones: the
    // maker places a lecturer's pairs first, wherever they fit, and the full-time teachers'
    // pairs of the subject then share the special room with them.
    bool pairs = false;
    for (int i : ids)
        pairs = pairs || (m_plan.courses[i].consecutive && m_plan.courses[i].group < 0);
    int lecturerShare =
        demand >= 24 && m_rng.chance(m_levelGroups ? 0.5 : 0.3) ? m_rng.between(4, 10) : 0;
    if (pairs)
        lecturerShare = 0;
    const int fullTimeDemand = demand - lecturerShare;
    if (!m_plan.pools[pool].lecturers && fullTimeDemand >= 12) {
        const int count = std::max(1, static_cast<int>(std::lround(fullTimeDemand / 16.0)));
        for (int k = 0; k < count; ++k) {
            fullTime.push_back(newTeacher(pool, false));
            caps.push_back(fullTimeDemand / count + (k < fullTimeDemand % count ? 1 : 0));
        }
        // Uneven loads, as in a real staff room, without leaving the 12..19 band.
        for (int k = 0; k + 1 < count; k += 2) {
            // Even shares of the two-period subjects: a share below a full-time post's would
            // go to a part-time lecturer (below).
            const int shift = pairs ? 0 : m_rng.between(0, 2);
            caps[k] += shift;
            caps[k + 1] -= shift;
        }
        for (int &cap : caps)
            cap = std::clamp(cap, 12, 19);
    }

    std::vector<int> left;
    std::size_t current = 0;
    for (int i : ids) {
        const Course &c = m_plan.courses[i];
        // Move on to the next teacher when the course does not fit, but not before this one
        // has a full-time load.
        while (current < fullTime.size()) {
            const int load = m_plan.teachers[fullTime[current]].load;
            if (load + c.units <= caps[current] || (load < 12 && load + c.units <= 20))
                break;
            ++current;
        }
        if (current < fullTime.size() && canTake(m_plan.teachers[fullTime[current]], c, 20, 18))
            give(fullTime[current], i);
        else
            left.push_back(i);
    }
    std::vector<int> lecturers;
    const int lecturerCap = m_plan.pools[pool].lecturers ? 12 : 14;
    for (int i : left) {
        const Course &c = m_plan.courses[i];
        int best = -1;
        for (int t : lecturerShare ? std::vector<int>{} : fullTime) {
            if (canTake(m_plan.teachers[t], c, 20, 18) &&
                (best < 0 || m_plan.teachers[t].load < m_plan.teachers[best].load))
                best = t;
        }
        for (int t : lecturers) {
            if (best < 0 && canTake(m_plan.teachers[t], c, lecturerCap, 18))
                best = t;
        }
        if (best < 0) {
            best = newTeacher(pool, true);
            lecturers.push_back(best);
        }
        give(best, i);
    }
    // Someone left with fewer lessons than a full-time post has is a part-time lecturer.
    for (int t : fullTime) {
        if (!pairs && m_plan.teachers[t].load < 12)
            m_plan.teachers[t].lecturer = true;
    }
}

void Planner::chooseHomerooms()
{
    for (int g = 1; g <= 3; ++g) {
        const Group *integrated = nullptr;
        for (const Group &group : m_plan.groups) {
            if (group.grade == g && group.fixed)
                integrated = &group;
        }
        for (int c = 1; c <= m_n; ++c) {
            // Rather someone who teaches the class, else someone who teaches the grade.
            std::vector<int> byClass;
            std::vector<int> byGrade;
            std::vector<int> anyone;
            for (int t = 0; t < static_cast<int>(m_plan.teachers.size()); ++t) {
                const Teacher &teacher = m_plan.teachers[t];
                if (teacher.lecturer || teacher.homeroomGrade || teacher.load > 19 ||
                    teacher.courses.size() > 18)
                    continue;
                bool teachesClass = false;
                bool teachesGrade = false;
                for (int i : teacher.courses) {
                    const Course &course = m_plan.courses[i];
                    teachesGrade = teachesGrade || course.grade == g;
                    teachesClass = teachesClass || (course.grade == g && course.classNo == c);
                }
                (teachesClass ? byClass : teachesGrade ? byGrade : anyone).push_back(t);
            }
            const std::vector<int> &from = !byClass.empty()   ? byClass
                                           : !byGrade.empty() ? byGrade
                                                              : anyone;
            if (from.empty())
                continue; // not with the built-in curriculum; the class then has no homeroom lesson
            const int t = m_rng.pick(from);
            m_plan.teachers[t].homeroomGrade = g;
            m_plan.teachers[t].homeroomClass = c;
            give(t, integrated->lessons[c - 1]);
        }
    }
    // A few full-time teachers without a class are temporary staff.
    std::vector<int> candidates;
    for (int t = 0; t < static_cast<int>(m_plan.teachers.size()); ++t) {
        const Teacher &teacher = m_plan.teachers[t];
        if (!teacher.lecturer && !teacher.homeroomGrade)
            candidates.push_back(t);
    }
    m_rng.shuffle(candidates);
    for (int k = 0; k < m_n / 4 && k < static_cast<int>(candidates.size()); ++k)
        m_plan.teachers[candidates[k]].temporary = true;
}

void Planner::resetOccupancy()
{
    std::array<int, kSlotCount> free;
    free.fill(-1);
    std::array<int, kSlotCount> zero{};
    m_classAt.assign(classCount(), free);
    m_teacherOcc.assign(m_plan.teachers.size(), zero);
    m_roomOcc.assign(316, zero);
    for (Course &c : m_plan.courses)
        c.times.clear();
    for (Group &g : m_plan.groups) {
        if (!g.fixed)
            g.times.clear();
    }
    // The LHR holds every class and every member of staff.
    for (auto &row : m_classAt)
        row[m_plan.lhrSlot] = Plan::kLhr;
    for (auto &row : m_teacherOcc)
        row[m_plan.lhrSlot] = 1;
}

bool Planner::slotFreeFor(const Group &g, int slot) const
{
    if (periodOf(slot) > m_plan.periods[dayOf(slot)] || dayOf(slot) > 5)
        return false;
    for (int c : g.classes) {
        if (m_classAt[classIndex(g.grade, c)][slot] != -1)
            return false;
    }
    for (int i : g.lessons) {
        const Course &course = m_plan.courses[i];
        if (course.teacher >= 0 && m_teacherOcc[course.teacher][slot] != 0)
            return false;
        if (course.room > 0 && m_roomOcc[course.room][slot] != 0)
            return false;
    }
    return true;
}

void Planner::occupyGroup(int group, int slot)
{
    Group &g = m_plan.groups[group];
    for (int c : g.classes)
        m_classAt[classIndex(g.grade, c)][slot] = 1000 + group;
    for (int i : g.lessons) {
        Course &course = m_plan.courses[i];
        if (course.teacher >= 0)
            ++m_teacherOcc[course.teacher][slot];
        if (course.room > 0)
            ++m_roomOcc[course.room][slot];
        course.times.push_back(slot);
    }
}

int Planner::dayLoad(int t, int day) const
{
    int load = 0;
    for (int p = 1; p <= m_plan.periods[day]; ++p) {
        if (m_teacherOcc[t][(day - 1) * 8 + p] > 0)
            ++load;
    }
    return load;
}

bool Planner::placeGroups()
{
    std::vector<int> order(m_plan.groups.size());
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[i] = i;
    m_rng.shuffle(order);
    // The fixed groups first, then the ones with most teachers and lessons.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const Group &x = m_plan.groups[a];
        const Group &y = m_plan.groups[b];
        return std::make_tuple(!x.fixed, -static_cast<int>(x.lessons.size()), -x.units) <
               std::make_tuple(!y.fixed, -static_cast<int>(y.lessons.size()), -y.units);
    });
    for (int group : order) {
        if (!placeGroup(group))
            return false;
    }
    return true;
}

// Slots follow the maker's habits, so that it can find such a timetable itself: lessons of
// a group on different days, a two-lesson group two or three days apart, a pair within
// periods 1..6. Among the slots left, the least uncomfortable ones are taken: no teacher
// with more than four lessons a day, lecturers on the days they come in anyway.
bool Planner::placeGroup(int group)
{
    Group &g = m_plan.groups[group];
    auto discomfort = [&](int slot, int length) {
        int score = 0;
        const int day = dayOf(slot);
        for (int i : g.lessons) {
            const int t = m_plan.courses[i].teacher;
            if (t < 0)
                continue;
            const int load = dayLoad(t, day);
            if (load + length > 4)
                score += 2;
            if (m_plan.teachers[t].lecturer && load == 0)
                score += 1;
        }
        return score;
    };
    auto placeBest = [&](const std::vector<std::pair<int, int>> &scored, int length) {
        if (scored.empty())
            return false;
        int best = scored.front().second;
        for (const auto &[slot, score] : scored)
            best = std::min(best, score);
        std::vector<int> from;
        for (const auto &[slot, score] : scored) {
            if (score == best)
                from.push_back(slot);
        }
        const int s = m_rng.pick(from);
        for (int k = 0; k < length; ++k) {
            occupyGroup(group, s + k);
            g.times.push_back(s + k);
        }
        return true;
    };
    if (g.fixed) {
        const std::vector<int> times = g.times;
        g.times.clear();
        for (int s : times) {
            if (!slotFreeFor(g, s))
                return false;
            occupyGroup(group, s);
            g.times.push_back(s);
        }
        return true;
    }
    if (g.consecutive) {
        std::vector<std::pair<int, int>> scored;
        for (int s : m_week) {
            const int p = periodOf(s);
            if (p > 5 || p + 1 > m_plan.periods[dayOf(s)])
                continue;
            if (slotFreeFor(g, s) && slotFreeFor(g, s + 1))
                scored.emplace_back(s, discomfort(s, 2));
        }
        return placeBest(scored, g.units);
    }
    for (int lesson = 0; lesson < g.units; ++lesson) {
        std::vector<std::pair<int, int>> scored;
        for (int s : m_week) {
            const int d = dayOf(s);
            const int p = periodOf(s);
            bool sameDay = false;
            for (int placed : g.times)
                sameDay = sameDay || dayOf(placed) == d;
            if (sameDay || !slotFreeFor(g, s))
                continue;
            int score = discomfort(s, 1);
            if (g.units == 2 && lesson == 1) {
                const int gap = std::abs(d - dayOf(g.times[0]));
                if (gap < 2 || gap > 3)
                    continue;
                const int p0 = periodOf(g.times[0]);
                if ((p > 5 && p0 > 5) || (p == 1 && p0 == 1))
                    score += 2;
            }
            if (g.units == 3 && lesson == 2) {
                std::array<int, 3> days{dayOf(g.times[0]), dayOf(g.times[1]), d};
                std::sort(days.begin(), days.end());
                const bool threeInARow = days[1] == days[0] + 1 && days[2] == days[1] + 1;
                const bool allLate = p > 4 && periodOf(g.times[0]) > 4 && periodOf(g.times[1]) > 4;
                if (threeInARow || allLate)
                    score += 2;
            }
            scored.emplace_back(s, score);
        }
        if (!placeBest(scored, 1))
            return false;
    }
    return true;
}

// Two-period single lessons: periods 1-2, 3-4 or 5-6 of one day, as the maker pairs them.
bool Planner::placePairs()
{
    for (int i = 0; i < static_cast<int>(m_plan.courses.size()); ++i) {
        Course &c = m_plan.courses[i];
        if (c.classNo == 0 || !c.consecutive)
            continue;
        const int ci = classIndex(c.grade, c.classNo);
        for (int pair = 0; pair < c.units / 2; ++pair) {
            std::vector<int> strict;
            std::vector<int> loose;
            for (int s : m_week) {
                const int p = periodOf(s);
                if (p % 2 == 0 || p > 5 || p + 1 > m_plan.periods[dayOf(s)])
                    continue;
                bool ok = true;
                for (int k = 0; k < 2; ++k) {
                    ok = ok && m_classAt[ci][s + k] == -1 && m_teacherOcc[c.teacher][s + k] == 0 &&
                         (c.room > 40 || m_roomOcc[c.room][s + k] == 0);
                }
                for (int placed : c.times)
                    ok = ok && dayOf(placed) != dayOf(s);
                if (ok && pairDayFits(c.teacher, s))
                    (dayLoad(c.teacher, dayOf(s)) <= 2 ? strict : loose).push_back(s);
            }
            const std::vector<int> &from = strict.empty() ? loose : strict;
            if (from.empty())
                return false;
            const int s = m_rng.pick(from);
            for (int k = 0; k < 2; ++k) {
                m_classAt[ci][s + k] = 2000 + i;
                ++m_teacherOcc[c.teacher][s + k];
                ++m_roomOcc[c.room][s + k];
                c.times.push_back(s + k);
            }
        }
    }
    return true;
}

// The maker's day rule for a teacher's consecutive pairs: with the pair, at most four of
// periods 1-6 and three of periods 1-4 taken. Counted over what the teacher has when the pair
// is placed (the LHR, groups, other pairs), which is all the maker's pair step sees too.
bool Planner::pairDayFits(int t, int start) const
{
    const int day = dayOf(start);
    int upToSix = 0;
    int upToFour = 0;
    for (int p = 1; p <= 6 && p <= m_plan.periods[day]; ++p) {
        const int s = (day - 1) * 8 + p;
        const bool taken = m_teacherOcc[t][s] > 0 || s == start || s == start + 1;
        upToSix += taken ? 1 : 0;
        upToFour += taken && p <= 4 ? 1 : 0;
    }
    return upToSix <= 4 && upToFour <= 3;
}

int Planner::teacherDayCost(int t, int day) const
{
    int cost = 0;
    int filled = 0;
    bool lessonOnDay = false;
    std::array<bool, 9> busy{};
    for (int p = 1; p <= m_plan.periods[day]; ++p) {
        const int s = (day - 1) * 8 + p;
        const int occ = m_teacherOcc[t][s];
        if (occ > 1)
            cost += (occ - 1) * kHard;
        if (occ > 0) {
            ++filled;
            busy[p] = true;
            lessonOnDay = lessonOnDay || s != m_plan.lhrSlot;
        }
    }
    // The maker's daily rules: never more than five lessons, at most four, no three in a row
    // at 1-3, 2-4 or 5-7.
    if (filled > 5)
        cost += (filled - 5) * kHard;
    if (filled > 4)
        cost += (filled - 4) * 2;
    if (busy[1] && busy[2] && busy[3])
        ++cost;
    if (busy[2] && busy[3] && busy[4])
        ++cost;
    if (busy[5] && busy[6] && busy[7])
        ++cost;
    // Part-time lecturers come in on as few days as their lessons allow.
    if (m_plan.teachers[t].lecturer && lessonOnDay)
        cost += 3;
    return cost;
}

int Planner::roomSlotCost(int room, int slot) const
{
    if (room < 1 || room > 40)
        return 0; // a home room serves its own class only
    const int occ = m_roomOcc[room][slot];
    return occ > 1 ? (occ - 1) * kHard : 0;
}

// A class meets one subject, and one teacher, once a day where the week has the days for it
// (the maker's rule); otherwise seldom.
int Planner::classDayCost(int ci, int day) const
{
    int cost = 0;
    std::array<int, 8> seen{};
    int count = 0;
    for (int p = 1; p <= m_plan.periods[day]; ++p) {
        int course = m_classAt[ci][(day - 1) * 8 + p];
        if (course >= 2000)
            course -= 2000; // a pair: its two periods count once
        else if (course < 0 || course >= 1000)
            continue;
        if (count > 0 && seen[count - 1] == course && m_plan.courses[course].consecutive)
            continue;
        const Course &c = m_plan.courses[course];
        for (int k = 0; k < count; ++k) {
            if (seen[k] == course) {
                cost += c.units <= 5 ? kHard : 3;
            } else if (m_plan.courses[seen[k]].teacher == c.teacher) {
                const auto it = m_teacherClassStarts.find({c.teacher, ci});
                cost += it != m_teacherClassStarts.end() && it->second <= 5 ? kHard : 1;
            }
        }
        seen[count++] = course;
    }
    return cost;
}

// The two lessons of a two-lesson subject go two or three days apart, in different periods,
// not both after period 5, as the maker places them.
int Planner::spacingCost(int ci, int course) const
{
    if (m_plan.courses[course].units != 2 || m_plan.courses[course].consecutive)
        return 0;
    std::array<int, 2> at{};
    int found = 0;
    for (int s : m_classFree[ci]) {
        if (m_classAt[ci][s] == course && found < 2)
            at[found++] = s;
    }
    if (found < 2)
        return 0;
    const int apart = std::abs(dayOf(at[0]) - dayOf(at[1]));
    const int pa = periodOf(at[0]);
    const int pb = periodOf(at[1]);
    const bool forbidden = apart < 2 || apart > 3 || pa == pb || (pa > 5 && pb > 5);
    return forbidden ? kHard : 0;
}

int Planner::hardConflicts() const
{
    int conflicts = 0;
    for (const auto &row : m_teacherOcc) {
        for (int s : m_week)
            conflicts += std::max(0, row[s] - 1);
    }
    for (int room = 1; room <= 40; ++room) {
        for (int s : m_week)
            conflicts += std::max(0, m_roomOcc[room][s] - 1);
    }
    return conflicts;
}

// Breaches of the day rules the maker keeps: the planted week must keep them too, or a tight
// school would have no timetable the maker accepts.
int Planner::dayRuleConflicts() const
{
    int cost = 0;
    for (int ci = 0; ci < classCount(); ++ci) {
        for (int d = 1; d <= 5; ++d)
            cost += classDayCost(ci, d) / kHard;
    }
    for (int i = 0; i < static_cast<int>(m_plan.courses.size()); ++i) {
        const Course &c = m_plan.courses[i];
        if (c.classNo > 0)
            cost += spacingCost(classIndex(c.grade, c.classNo), i) / kHard;
    }
    for (int t = 0; t < static_cast<int>(m_teacherOcc.size()); ++t) {
        for (int d = 1; d <= 5; ++d)
            cost += teacherDayCost(t, d) / kHard;
    }
    return cost;
}

// The remaining single lessons: every class fills its free slots; swaps inside a class
// remove teacher and room clashes and then make the days comfortable (simulated annealing).
bool Planner::anneal()
{
    const int classes = classCount();
    m_classFree.assign(classes, {});
    m_teacherClassStarts.clear();
    for (const Course &c : m_plan.courses) {
        if (c.classNo > 0)
            m_teacherClassStarts[{c.teacher, classIndex(c.grade, c.classNo)}] +=
                c.consecutive ? c.units / 2 : c.units;
    }
    std::vector<std::vector<int>> units(classes);
    for (int i = 0; i < static_cast<int>(m_plan.courses.size()); ++i) {
        const Course &c = m_plan.courses[i];
        if (c.classNo == 0 || c.consecutive)
            continue;
        for (int k = 0; k < c.units; ++k)
            units[classIndex(c.grade, c.classNo)].push_back(i);
    }
    for (int ci = 0; ci < classes; ++ci) {
        for (int s : m_week) {
            if (m_classAt[ci][s] == -1)
                m_classFree[ci].push_back(s);
        }
        if (m_classFree[ci].size() != units[ci].size())
            return false; // the curriculum does not fill the week
        m_rng.shuffle(units[ci]);
        for (std::size_t k = 0; k < units[ci].size(); ++k) {
            const int s = m_classFree[ci][k];
            const Course &c = m_plan.courses[units[ci][k]];
            m_classAt[ci][s] = units[ci][k];
            ++m_teacherOcc[c.teacher][s];
            ++m_roomOcc[c.room][s];
        }
    }

    // First until no teacher or room is double-booked, then once more from warm for the
    // comfort of the days.
    double temperature = 2.0;
    int zeroSince = -1;
    constexpr int kMaxIterations = 1000000;
    constexpr int kPolish = 300000;
    for (int it = 1; it <= kMaxIterations; ++it) {
        if (it % 1000 == 0)
            temperature = std::max(0.05, temperature * 0.97);
        if (it % 2000 == 0 && zeroSince < 0 && hardConflicts() == 0) {
            zeroSince = it;
            temperature = 1.0;
        }
        if (zeroSince >= 0 && it - zeroSince > kPolish && it % 2000 == 0 && dayRuleConflicts() == 0)
            break;

        const int ci = m_rng.below(classes);
        const std::vector<int> &free = m_classFree[ci];
        if (free.size() < 2)
            continue;
        const int a = free[m_rng.below(static_cast<int>(free.size()))];
        const int b = free[m_rng.below(static_cast<int>(free.size()))];
        const int ua = m_classAt[ci][a];
        const int ub = m_classAt[ci][b];
        if (a == b || ua == ub)
            continue;
        const Course &ca = m_plan.courses[ua];
        const Course &cb = m_plan.courses[ub];
        const int da = dayOf(a);
        const int db = dayOf(b);

        std::array<std::pair<int, int>, 4> teacherDays{
            {{ca.teacher, da}, {ca.teacher, db}, {cb.teacher, da}, {cb.teacher, db}}};
        std::sort(teacherDays.begin(), teacherDays.end());
        const auto teacherEnd = std::unique(teacherDays.begin(), teacherDays.end());
        std::array<std::pair<int, int>, 4> roomSlots{
            {{ca.room, a}, {ca.room, b}, {cb.room, a}, {cb.room, b}}};
        std::sort(roomSlots.begin(), roomSlots.end());
        const auto roomEnd = std::unique(roomSlots.begin(), roomSlots.end());

        auto cost = [&]() {
            int total = classDayCost(ci, da) + (db != da ? classDayCost(ci, db) : 0) +
                        spacingCost(ci, ua) + spacingCost(ci, ub);
            for (auto it2 = teacherDays.begin(); it2 != teacherEnd; ++it2)
                total += teacherDayCost(it2->first, it2->second);
            for (auto it2 = roomSlots.begin(); it2 != roomEnd; ++it2)
                total += roomSlotCost(it2->first, it2->second);
            return total;
        };
        auto swapUnits = [&](int from, int to) {
            // Moves course ua from slot `from` to `to` and ub the other way.
            const int x = m_classAt[ci][from];
            const int y = m_classAt[ci][to];
            const Course &cx = m_plan.courses[x];
            const Course &cy = m_plan.courses[y];
            --m_teacherOcc[cx.teacher][from];
            --m_roomOcc[cx.room][from];
            --m_teacherOcc[cy.teacher][to];
            --m_roomOcc[cy.room][to];
            ++m_teacherOcc[cx.teacher][to];
            ++m_roomOcc[cx.room][to];
            ++m_teacherOcc[cy.teacher][from];
            ++m_roomOcc[cy.room][from];
            m_classAt[ci][from] = y;
            m_classAt[ci][to] = x;
        };

        const int before = cost();
        swapUnits(a, b);
        const int delta = cost() - before;
        if (delta > 0 && m_rng.unit() >= std::exp(-delta / temperature))
            swapUnits(a, b); // rejected: swap back
    }
    if (hardConflicts() != 0 || dayRuleConflicts() != 0)
        return false;
    for (int ci = 0; ci < classes; ++ci) {
        for (int s : m_classFree[ci])
            m_plan.courses[m_classAt[ci][s]].times.push_back(s);
    }
    return true;
}

bool Planner::schedule()
{
    resetOccupancy();
    return placeGroups() && placePairs() && anneal();
}

void Planner::recordTimetable()
{
    std::array<int, kSlotCount> free;
    free.fill(Plan::kFree);
    m_plan.teacherSlots.assign(m_plan.teachers.size(), free);
    for (auto &row : m_plan.teacherSlots)
        row[m_plan.lhrSlot] = Plan::kLhr;
    for (int i = 0; i < static_cast<int>(m_plan.courses.size()); ++i) {
        Course &c = m_plan.courses[i];
        std::sort(c.times.begin(), c.times.end());
        for (int s : c.times)
            m_plan.teacherSlots[c.teacher][s] = i;
    }
    for (Group &g : m_plan.groups)
        std::sort(g.times.begin(), g.times.end());
}

} // namespace

std::vector<int> Plan::weekSlots() const
{
    std::vector<int> times;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= periods[d]; ++p)
            times.push_back((d - 1) * 8 + p);
    }
    return times;
}

bool makePlan(int classesPerGrade, SeededRandom &rng, Plan *plan, bool levelGroups)
{
    Planner planner(classesPerGrade, rng, *plan, levelGroups);
    return planner.run();
}

} // namespace soranowa::sample
