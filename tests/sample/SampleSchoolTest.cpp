/*
 * Tests for the sample-school generator and writer, with checkSchool, the consistency checker
 * these tests use, checked against broken copies of a generated school. writeSchool generates a
 * school from a preset and seed, writes it into a program folder, and on success also writes the
 * planted timetable as solution.dat. The tests load the written files back with that solution and
 * check them. They cover every preset over several seeds, the fit of every text in its Shift-JIS
 * field, and the same files for the same seed. They also cover refusing to overwrite staff unless
 * forced, counting staff in a folder, and finding faults planted into a sound school.
 */
#include "sample/SampleSchool.h"
#include "core/AppContext.h"
#include "data/RecordCodec.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"
#include "sample/SampleWriter.h"
#include "sample/SchoolChecker.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

// Generates a school and writes it, with its planted timetable, into progDir.
SampleSchool writeSchool(const QString &progDir, SamplePreset preset, uint64_t seed,
                         bool force = false, bool *written = nullptr, QString *error = nullptr)
{
    SampleSchool school;
    QString message;
    // A failed generation is recorded as a test failure, but the write still runs, so the checks
    // that follow report what went wrong.
    EXPECT_TRUE(generateSampleSchool({preset, seed}, &school, &message)) << message.toStdString();
    AppContext ctx;
    ctx.ProgDir = withTrailingSlash(progDir);
    // The writer is given an AppContext whose only setting is ProgDir.
    const bool ok = writeSampleSchool(ctx, school, force, &message);
    if (written)
        *written = ok;
    if (error)
        *error = message;
    // solution.dat is written only when the school was written, so a refused write leaves any
    // earlier solution in place.
    if (ok) {
        EXPECT_TRUE(writeTimetableFile(joinPath(progDir, u"solution.dat"_s), school.solution));
    }
    return school;
}

QString dump(const QStringList &problems)
{
    // Caps the message at 20 lines: with 25 problems it shows the first 20, then "... 5 more".
    return problems.mid(0, 20).join(u'\n') +
           (problems.size() > 20 ? u"\n... %1 more"_s.arg(problems.size() - 20) : QString());
}

// ---- every preset over several seeds: the files are consistent and the plant is sound ----

class SampleSchoolTest : public ::testing::TestWithParam<std::tuple<SamplePreset, uint64_t>>
{
};

TEST_P(SampleSchoolTest, WrittenSchoolIsConsistentAndHasAConflictFreeTimetable)
{
    const auto [preset, seed] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool written = false;
    QString error;
    writeSchool(dir.path(), preset, seed, false, &written, &error);
    ASSERT_TRUE(written) << error.toStdString();

    const test::LoadedSchool school =
        test::loadSchool(dir.path(), joinPath(dir.path(), u"solution.dat"_s));
    const QStringList problems = test::checkSchool(school);
    EXPECT_TRUE(problems.isEmpty()) << dump(problems).toStdString();

    // The first grade has the preset's classes per grade, and the settings point at the folder
    // just written.
    const int classes = sampleClassesPerGrade(preset);
    EXPECT_EQ(school.settings.ClassCount[1], classes);
    EXPECT_EQ(withTrailingSlash(school.settings.DataDir), withTrailingSlash(dir.path()));
    const int staff = static_cast<int>(school.staff.size());
    switch (preset) {
    case SamplePreset::Small:
        EXPECT_GE(staff, 25);
        EXPECT_LE(staff, 45);
        break;
    case SamplePreset::Medium:
        EXPECT_GE(staff, 60);
        EXPECT_LE(staff, 70);
        break;
    case SamplePreset::Large:
        EXPECT_GE(staff, 80);
        EXPECT_LE(staff, 100);
        break;
    case SamplePreset::Hard:
        EXPECT_GE(staff, 75);
        EXPECT_LE(staff, 100);
        break;
    }
}

// Four presets times four seeds make 16 cases, each named after the preset with "_seed" and the
// seed.
INSTANTIATE_TEST_SUITE_P(
    PresetsAndSeeds, SampleSchoolTest,
    ::testing::Combine(::testing::Values(SamplePreset::Small, SamplePreset::Medium,
                                         SamplePreset::Large, SamplePreset::Hard),
                       ::testing::Values(1u, 2u, 7u, 20250401u)),
    [](const auto &info) {
        return samplePresetName(std::get<0>(info.param)).toStdString() + "_seed" +
               std::to_string(std::get<1>(info.param));
    });

// ---- texts survive the fixed-width Shift-JIS fields whole ----

// Walks a record's layout and notes every text that code page 932 cannot hold or that is
// longer than its field (and so would be cut when written).
class FieldFit
{
public:
    // Numbers always fit, so only texts are looked at.
    void int16(const int16_t &) {}
    void uint8(const uint8_t &) {}
    void text(const QString &v, int length)
    {
        // A text is bad if any character has no Shift-JIS code or its encoded bytes exceed the
        // field length. For example, a 4-character kanji name is 8 bytes and is too long for a
        // 6-byte field.
        if (!sjis::firstUnencodable(v).isEmpty() || sjis::encode(v).size() > length)
            m_bad << v;
    }
    void rawText(const QString &v, int length) { text(v, length); }
    QStringList bad() const { return m_bad; }

private:
    QStringList m_bad;
};

template <typename Rec> QString unfit(const Rec &rec)
{
    FieldFit fit;
    // layout takes a non-const record, and FieldFit only reads from it.
    layout(fit, const_cast<Rec &>(rec));
    return fit.bad().join(u", "_s);
}

TEST(SampleSchool, EveryTextFitsItsField)
{
    for (const SamplePreset preset :
         {SamplePreset::Small, SamplePreset::Large, SamplePreset::Hard}) {
        SampleSchool school;
        ASSERT_TRUE(generateSampleSchool({preset, 3}, &school));
        for (const MasterRec &rec : school.staff)
            EXPECT_EQ(unfit(rec), QString()) << rec.name.toStdString();
        for (const auto &[number, rec] : school.groups)
            EXPECT_EQ(unfit(rec), QString()) << number;
        for (const TableRec &rec : school.solution)
            EXPECT_EQ(unfit(rec), QString());
        for (const QString &club : school.clubs)
            EXPECT_TRUE(sjis::firstUnencodable(club).isEmpty()) << club.toStdString();
    }
}

// ---- the same seed gives the same school, another seed another one ----

TEST(SampleSchool, SameSeedWritesTheSameFiles)
{
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir other;
    writeSchool(first.path(), SamplePreset::Medium, 42);
    writeSchool(second.path(), SamplePreset::Medium, 42);
    writeSchool(other.path(), SamplePreset::Medium, 43);
    for (const QString &name :
         {u"Master.Dat"_s, u"Table.Dat"_s, u"Tenkai.Dat"_s, u"BUKATSU"_s, u"solution.dat"_s}) {
        const QByteArray bytes = fileBytes(joinPath(first.path(), name));
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_EQ(bytes, fileBytes(joinPath(second.path(), name))) << name.toStdString();
    }
    // Another seed must change both the staff and the planted timetable.
    EXPECT_NE(fileBytes(joinPath(first.path(), u"Master.Dat"_s)),
              fileBytes(joinPath(other.path(), u"Master.Dat"_s)));
    EXPECT_NE(fileBytes(joinPath(first.path(), u"solution.dat"_s)),
              fileBytes(joinPath(other.path(), u"solution.dat"_s)));

    // The settings match too, except the password hash with its random salt and the folder.
    auto settingsLines = [](const QString &dir) {
        QByteArrayList lines = fileBytes(joinPath(dir, settingsFileName())).split('\n');
        lines.removeIf([](const QByteArray &line) {
            // These two lines differ between runs: the salted password hash and the folder.
            return line.startsWith("password=") || line.startsWith("Drive=");
        });
        return QString::fromLatin1(lines.join('\n')).toStdString();
    };
    EXPECT_EQ(settingsLines(first.path()), settingsLines(second.path()));
}

// ---- a school with staff is never overwritten silently ----

TEST(SampleSchool, RefusesToOverwriteStaffUnlessForced)
{
    QTemporaryDir dir;
    writeSchool(dir.path(), SamplePreset::Small, 1);
    const QString master = joinPath(dir.path(), u"Master.Dat"_s);
    const QByteArray masterBefore = fileBytes(master);
    const QByteArray settingsBefore = fileBytes(joinPath(dir.path(), settingsFileName()));
    const QByteArray tableBefore = fileBytes(joinPath(dir.path(), u"Table.Dat"_s));

    bool written = true;
    QString error;
    // A second write over a folder with staff, without force, must fail with an error naming the
    // folder. The staff, settings and timetable files must stay as they were.
    writeSchool(dir.path(), SamplePreset::Small, 2, false, &written, &error);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(withTrailingSlash(dir.path()))))
        << error.toStdString();
    EXPECT_EQ(fileBytes(master), masterBefore);
    EXPECT_EQ(fileBytes(joinPath(dir.path(), settingsFileName())), settingsBefore);
    EXPECT_EQ(fileBytes(joinPath(dir.path(), u"Table.Dat"_s)), tableBefore);

    writeSchool(dir.path(), SamplePreset::Small, 2, true, &written, &error);
    EXPECT_TRUE(written) << error.toStdString();
    QTemporaryDir fresh;
    writeSchool(fresh.path(), SamplePreset::Small, 2);
    // A forced write must leave exactly what a fresh write of the same seed gives.
    EXPECT_EQ(fileBytes(master), fileBytes(joinPath(fresh.path(), u"Master.Dat"_s)));
    EXPECT_EQ(fileBytes(joinPath(dir.path(), u"Table.Dat"_s)),
              fileBytes(joinPath(fresh.path(), u"Table.Dat"_s)));
}

TEST(SampleSchool, RefusesWhenTheConfiguredDataFolderHasStaff)
{
    QTemporaryDir schoolDir;
    QTemporaryDir progDir;
    writeSchool(schoolDir.path(), SamplePreset::Small, 5);
    // A program folder whose settings point at that school's data folder.
    SystemSettings settings;
    IniRead(settings, progDir.path());
    // The program folder's settings now point at the school folder, so the writer must look there
    // for staff.
    settings.DataDir = withTrailingSlash(schoolDir.path());
    ASSERT_TRUE(IniWrite(settings, progDir.path()));
    const QByteArray master = fileBytes(joinPath(schoolDir.path(), u"Master.Dat"_s));

    bool written = true;
    QString error;
    writeSchool(progDir.path(), SamplePreset::Small, 6, false, &written, &error);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(withTrailingSlash(schoolDir.path()))))
        << error.toStdString();
    // Nothing is written into the program folder either.
    EXPECT_FALSE(QFile::exists(joinPath(progDir.path(), u"Master.Dat"_s)));
    EXPECT_EQ(fileBytes(joinPath(schoolDir.path(), u"Master.Dat"_s)), master);
}

TEST(SampleSchool, WritesOverDataFilesWithoutStaff)
{
    QTemporaryDir dir;
    {
        // What the first start of the program leaves: blank records only.
        AppContext ctx;
        ctx.ProgDir = withTrailingSlash(dir.path());
        ctx.loadSettings();
        // Opening the data folder on a first start creates the data files with blank records.
        ASSERT_TRUE(ctx.openData());
    }
    // 74000 bytes is 100 records of 740 bytes, all blank.
    ASSERT_EQ(fileBytes(joinPath(dir.path(), u"Master.Dat"_s)).size(), 74000);
    bool written = false;
    QString error;
    writeSchool(dir.path(), SamplePreset::Small, 1, false, &written, &error);
    EXPECT_TRUE(written) << error.toStdString();
}

TEST(SampleSchool, StaffInFolderReadsBothLayoutsAndSurvivesBadFiles)
{
    auto record = [](int length, int16_t id) {
        // A record is spaces with the id as a little-endian 16-bit number in its first two bytes.
        QByteArray bytes(length, ' ');
        bytes[0] = static_cast<char>(id & 0xFF);
        bytes[1] = static_cast<char>((id >> 8) & 0xFF);
        return bytes;
    };
    auto records = [&](int length, const std::vector<int16_t> &ids) {
        QByteArray bytes;
        for (int16_t id : ids)
            bytes += record(length, id);
        return bytes;
    };
    struct Case
    {
        const char *what;
        QByteArray master;
        int staff;
    };
    const std::vector<Case> cases{
        {"no file", QByteArray(), 0},
        {"one byte", QByteArray(1, '\x05'), 0},
        {"blank records", records(740, std::vector<int16_t>(100, 0)), 0},
        {"three staff",
         records(740, {7, 0, 3, 101, 55}) + records(740, std::vector<int16_t>(95, 0)), 3},
        {"negative and large numbers",
         records(740, {-1, 100, 32767}) + records(740, std::vector<int16_t>(97, 0)), 1},
        // A file of at most 60000 bytes is read in the earlier 600-byte layout, as on opening.
        {"earlier layout", records(600, {1, 2, 0}), 2},
        {"cut record", records(740, {9}).left(300), 1},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        if (!c.master.isNull())
            writeFile(joinPath(dir.path(), u"Master.Dat"_s), c.master);
        EXPECT_EQ(staffInFolder(dir.path()), c.staff) << c.what;
    }
}

// ---- the checker itself finds what it is there to find ----

TEST(SchoolChecker, FindsFaultsPlantedIntoASoundSchool)
{
    QTemporaryDir dir;
    writeSchool(dir.path(), SamplePreset::Small, 11);
    const test::LoadedSchool sound =
        test::loadSchool(dir.path(), joinPath(dir.path(), u"solution.dat"_s));
    ASSERT_TRUE(test::checkSchool(sound).isEmpty());

    // Slots of single-class lessons (not LHR, not groups) of one teacher, as (slot, entry).
    auto singles = [](const test::LoadedSchool &s, const MasterRec &t) {
        // Only slots 1 to 48 are scanned. Slots are numbered day * 8 + period, with periods 1 to 6
        // in use.
        std::vector<std::pair<int, int>> found;
        const TableRec &week = s.solution.at(t.id);
        for (int slot = 1; slot <= 48; ++slot) {
            const TableSlot &ts = week.slot[slot];
            // A class code ending in a digit is a single class, while group codes end in a letter.
            // LHR is skipped too.
            if (ts.code.isEmpty() || !ts.code.back().isDigit() || ts.label == u"LHR"_s)
                continue;
            for (int k = 0; k < 20; ++k) {
                // Every assignment entry, out of 20, with the same class and subject is paired
                // with the slot.
                if (t.assign[k].classCode == ts.code && t.assign[k].subject == ts.label)
                    found.emplace_back(slot, k);
            }
        }
        return found;
    };
    struct Mutation
    {
        const char *what;
        QString expected; // part of the problem text
        std::function<void(test::LoadedSchool &)> apply;
    };
    const std::vector<Mutation> mutations{
        {"two lessons of one teacher swapped with another class's time", u"twice at"_s,
         [&](test::LoadedSchool &s) {
             // Give a lesson the time of another of the teacher's classes: the class is then
             // taught twice at that time.
             for (const MasterRec &t : s.staff) {
                 const auto found = singles(s, t);
                 for (std::size_t i = 1; i < found.size(); ++i) {
                     TableRec &week = s.solution.at(t.id);
                     if (week.slot[found[i].first].code != week.slot[found[0].first].code) {
                         std::swap(week.slot[found[0].first], week.slot[found[i].first]);
                         return;
                     }
                 }
             }
         }},
        {"an assignment asks for one lesson more", u"lessons planted for"_s,
         [&](test::LoadedSchool &s) {
             // The first non-free entry of staff member 5 asks for one period more than was
             // planted.
             MasterRec &t = s.staff[5];
             for (TantouEntry &e : t.assign) {
                 if (!e.isFree()) {
                     ++e.periods;
                     return;
                 }
             }
         }},
        {"one teacher of a group missing", u"without all of its teachers"_s,
         [&](test::LoadedSchool &s) {
             for (auto &[number, g] : s.groups) {
                 // Only groups with a negative first placeDay are tried. The letter is 'A' +
                 // (number - 1) % 26, so group 3 of grade 2 matches a code starting "2" and ending
                 // "C". Clearing one such slot of the group's first teacher leaves the group short
                 // of a teacher.
                 if (g.placeDay[0] < 0) {
                     for (TableSlot &ts : s.solution.at(g.teacher[0]).slot) {
                         if (ts.code.endsWith(QChar(u'A' + (number - 1) % 26)) &&
                             ts.code[0] == QChar(u'0' + g.grade)) {
                             ts = TableSlot{};
                             return;
                         }
                     }
                 }
             }
         }},
        {"two lessons in one special room at once", u"room 5 twice"_s,
         [&](test::LoadedSchool &s) {
             std::map<int, std::vector<std::pair<MasterRec *, int>>> bySlot;
             for (MasterRec &t : s.staff) {
                 for (const auto &[slot, entry] : singles(s, t))
                     bySlot[slot].emplace_back(&t, entry);
             }
             for (auto &[slot, lessons] : bySlot) {
                 if (lessons.size() >= 2) {
                     // The first slot with two single lessons gets both of their assignments set
                     // to room 5, so the room is double-booked.
                     lessons[0].first->assign[lessons[0].second].room = 5;
                     lessons[1].first->assign[lessons[1].second].room = 5;
                     return;
                 }
             }
         }},
        {"a homeroom teacher without the LHR", u"at the LHR"_s,
         [&](test::LoadedSchool &s) {
             for (const MasterRec &t : s.staff) {
                 // A homeroom teacher here has dutyCode 1 to 3 and a role with a leading number
                 // above 0. Their LHR slots in Table.Dat, not in the solution, become "×".
                 if (t.dutyCode >= 1 && t.dutyCode <= 3 && LeadingNumber(t.dutyRole) > 0) {
                     for (TableSlot &ts : s.table.at(t.id).slot) {
                         if (ts.label == u"LHR"_s)
                             ts.code = u"×"_s;
                     }
                     return;
                 }
             }
         }},
        {"a two-lesson subject's lessons on one day", u"two lessons at"_s,
         [&](test::LoadedSchool &s) {
             // Move the second lesson next to the first, swapping it with whatever the
             // teacher has there.
             for (const MasterRec &t : s.staff) {
                 std::map<int, std::vector<int>> byEntry;
                 for (const auto &[slot, entry] : singles(s, t))
                     byEntry[entry].push_back(slot);
                 TableRec &week = s.solution.at(t.id);
                 for (const auto &[entry, times] : byEntry) {
                     // Only entries with exactly two lessons are used, and entries with
                     // consecutive set to 1 are skipped.
                     if (times.size() != 2 || t.assign[entry].consecutive == 1)
                         continue;
                     // The period before, or after the first one: always within the day.
                     const int next = times[0] % 8 == 1 ? times[0] + 1 : times[0] - 1;
                     std::swap(week.slot[next], week.slot[times[1]]);
                     return;
                 }
             }
         }},
        {"six lessons on one day", u"lessons on day"_s,
         [&](test::LoadedSchool &s) {
             // Fill a teacher's free periods of one day with copies of one of the teacher's
             // lessons.
             for (const MasterRec &t : s.staff) {
                 const auto found = singles(s, t);
                 if (found.empty())
                     continue;
                 TableRec &week = s.solution.at(t.id);
                 // Slot 19 gives day (19 - 1) / 8 = 2, so slots 17 to 22, periods 1 to 6 of that
                 // day, all get the same lesson.
                 const int day = (found[0].first - 1) / 8;
                 for (int p = 1; p <= 6; ++p)
                     week.slot[day * 8 + p] = week.slot[found[0].first];
                 return;
             }
         }},
        {"a lesson already in Table.Dat", u"already holds"_s,
         [&](test::LoadedSchool &s) {
             const MasterRec &t = s.staff[5];
             const auto found = singles(s, t);
             ASSERT_FALSE(found.empty());
             // A planted lesson is copied into the fixed timetable at its own slot, so the plant
             // collides with Table.Dat.
             s.table.at(t.id).slot[found[0].first] = s.solution.at(t.id).slot[found[0].first];
         }},
    };
    for (const Mutation &m : mutations) {
        // Each mutation works on a fresh copy of the sound school, and one of the problems must
        // contain its expected text.
        test::LoadedSchool broken = sound;
        m.apply(broken);
        const QStringList problems = test::checkSchool(broken);
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const QString &p) { return p.contains(m.expected); }))
            << m.what << ":\n"
            << dump(problems).toStdString();
    }
}

} // namespace
