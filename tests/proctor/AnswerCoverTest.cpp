/*
 * Checks the answer-cover code from room data through to the drawn page. coverRows turns a
 * proctoring book's room view into one row per room, giving class, enrolment, place and proctor.
 * Small helpers merge teacher names, map binding corners and widen text, and noticeLines wraps
 * notices. drawAnswerCovers lays pages out on a RecordingSurface, whose recorded texts and lines
 * are inspected. The last test feeds coverSubjects and applySubjectTeachers from a TantouList
 * built over a TestSchool.
 */
#include "proctor/ProctorTestUtil.h"

#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "core/PrintSettings.h"
#include "data/TextUtil.h"
#include "print/RecordingSurface.h"
#include "proctor/AnswerCover.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {
namespace {

using test::ProctorSchool;
using test::TestSchool;

TEST(AnswerCover, RowsFromTheRoomView)
{
    ProctorSchool ps;
    ps.member(1, u" 2 "_s);
    ps.member(2, u" 2 "_s);
    // ClassEnrol is read as [class][grade]: [1][2] is the enrolment of class 1 in grade 2, which
    // shows up in the first row below.
    ps.school().settings().ClassEnrol[1][2] = u"38"_s;
    ps.school().settings().ClassEnrol[3][1] = u"40"_s;
    Proctoring &book = ps.book(0);
    book.setRoomText(21, u"2-1"_s);
    book.setRoomText(22, u"2選①"_s);
    // Room 23 is left empty, and the two rows below come from rooms 21 and 22 only.
    book.setRoomText(23, QString());
    book.CellStore(1, slotOf(2, 1), u"2-1"_s);
    book.CellStore(2, slotOf(2, 1), u"2選①"_s);
    book.CellStore(2, slotOf(2, 2), u"2-1"_s);

    const QList<CoverRow> rows = coverRows(book, book.roomView(), 2, 2, 2);
    ASSERT_EQ(rows.size(), 2);
    // The class drops the grade prefix: "2-1" gives "1" and "2選①" gives "選①".
    EXPECT_EQ(rows[0].cls, u"1"_s);
    EXPECT_EQ(rows[0].enrol, u"38"_s);
    EXPECT_EQ(rows[0].place, u"2-1教室"_s);
    EXPECT_EQ(rows[0].proctor, u"職員2"_s);
    EXPECT_TRUE(rows[0].print);
    EXPECT_EQ(rows[1].cls, u"選①"_s);
    EXPECT_TRUE(rows[1].enrol.isEmpty());
    EXPECT_EQ(rows[1].place, u"選①教室"_s);
    EXPECT_FALSE(rows[1].print); // no proctor in that period

    // Room 3 of grade 1 yields the third grade-1 row, whose enrolment comes from ClassEnrol[3][1].
    book.setRoomText(3, u"1-3"_s);
    const QList<CoverRow> grade1 = coverRows(book, book.roomView(), 1, 1, 1);
    ASSERT_EQ(grade1.size(), 3);
    EXPECT_EQ(grade1[2].cls, u"3"_s);
    EXPECT_EQ(grade1[2].enrol, u"40"_s);
    EXPECT_EQ(grade1[2].place, u"1-3教室"_s);
}

TEST(AnswerCover, TeachersBindingAndWideText)
{
    // Two names are joined with "/" only when the flag is true and the names differ; an empty
    // first name gives the second alone, and a false flag keeps just the second.
    EXPECT_EQ(mergeTeacher(u"山田"_s, u"佐藤"_s, true), u"山田/佐藤"_s);
    EXPECT_EQ(mergeTeacher(u"山田"_s, u"山田"_s, true), u"山田"_s);
    EXPECT_EQ(mergeTeacher(QString(), u"佐藤"_s, true), u"佐藤"_s);
    EXPECT_EQ(mergeTeacher(u"山田"_s, u"佐藤"_s, false), u"佐藤"_s);
    EXPECT_EQ(coverTeacherName(u"A山田 "_s), u"山田"_s);
    EXPECT_EQ(bindingForCorner(0), 1);
    EXPECT_EQ(bindingForCorner(3), 0);
    EXPECT_EQ(cornerForBinding(1, 2), 0);
    EXPECT_EQ(cornerForBinding(0, 0), 1);
    EXPECT_EQ(cornerForBinding(0, 3), 3);
    // Half-width katakana with its voicing mark becomes one full-width character, and the space
    // becomes a full-width space.
    EXPECT_EQ(toWide(u"2年1-3組 ｶﾞ"_s), u"２年１－３組　ガ"_s);
}

TEST(AnswerCover, NoticeLines)
{
    // 59 columns of text then "。": the mark would start line 2 and goes up to line 1.
    const QString first = QString(29, u'あ') + u"x"_s;
    const QStringList lines = noticeLines(first + u"。次の行"_s);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], first + u"。"_s);
    EXPECT_EQ(lines[1], u"次の行"_s);

    EXPECT_EQ(noticeLines(u"一\n\n三"_s), (QStringList{u"一"_s, u"三"_s}));
    EXPECT_EQ(noticeLines(QString(400, u'字')).size(), 5);
    EXPECT_TRUE(noticeLines(QString()).isEmpty());
}

TEST(AnswerCover, PageLayout)
{
    test::RecordingSurface surface;
    PrintSettings settings;
    presetCoverSettings(settings);
    CoverPage page;
    page.title = u"答案１学期中間考査"_s;
    page.subject = u"数学Ⅰ"_s;
    page.grade = 1;
    page.cls = u"3"_s;
    page.place = u"1-3教室"_s;
    page.enrol = u"40"_s;
    page.proctor = u"山田"_s;
    page.corner = u"左上を"_s;
    page.binding = u"綴じて下さい"_s;
    page.notices = u"問3の図を訂正"_s;
    ASSERT_EQ(drawAnswerCovers(surface, settings, {page, page}), 2);
    EXPECT_EQ(surface.page, 2);
    EXPECT_EQ(surface.paperCode, 13);

    // Returns the first recorded text equal to the one asked for; a missing text adds a non-fatal
    // failure and gives an empty Text so the other checks still run.
    auto find = [&](const QString &text) {
        for (const auto &t : surface.texts) {
            if (t.text == text)
                return t;
        }
        ADD_FAILURE() << "missing " << text.toStdString();
        return test::RecordingSurface::Text{};
    };
    // At 12 points a character cell is 1.2 wide and high: (c, r) = 7.2 * (8 + c), 14.4 * (3 + r).
    const auto subject = find(u"数学Ⅰ"_s);
    // For (15, 6.5): x = 7.2 * 23 = 165.6 and y = 14.4 * 9.5 = 136.8.
    EXPECT_NEAR(subject.pos.x(), 7.2 * (8 + 15), 0.01);
    EXPECT_NEAR(subject.pos.y(), 14.4 * (3 + 6.5), 0.01);
    EXPECT_EQ(subject.font.size, 28);
    EXPECT_EQ(subject.font.name, settings.TitleFont);
    EXPECT_EQ(find(u"学年・組   １年３組"_s).font.size, 16);
    find(u"受験場所   １－３教室"_s);
    find(u"在籍人数 [     40 ] 名"_s);
    find(u"監督者    山田  先生"_s);
    find(u"答案は、左上を綴じて下さい"_s);
    EXPECT_TRUE(find(u"問3の図を訂正"_s).font.bold);
    // Three boxes and the lines inside them on each page.
    int rects = 0;
    for (const auto &l : surface.lines)
        rects += l.page == 1 && l.rect ? 1 : 0;
    EXPECT_EQ(rects, 3);
}

// The subject list offers a subject once, however many teachers teach it; choosing it names
// every teacher of the class.
TEST(AnswerCover, SubjectWithTwoTeachersNamesBoth)
{
    ProctorSchool ps;
    TestSchool &school = ps.school();
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"総合"_s, 1).assign(u"1-2"_s, u"総合"_s, 1);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"総合"_s, 1);
    school.teacher(3, u"上田"_s).assign(u"1-2"_s, u"数学"_s, 3);
    // Indexes are refreshed after the assignments and before SchoolRecords reads the store.
    school.store().refreshIndexes();
    SchoolRecords records(school.ctx());
    TantouList list(records);
    list.build(1);
    // The list's lines carry the weekly count after the subject ("総合1").
    const QStringList subjects = coverSubjects(list);
    const QStringList sougou = subjects.filter(QRegularExpression(u"^総合"_s));
    ASSERT_EQ(sougou.size(), 1) << subjects.join(u',').toStdString();
    EXPECT_EQ(subjects.filter(QRegularExpression(u"^数学"_s)).size(), 1);

    QList<CoverRow> rows(2);
    rows[0].cls = u"1"_s;
    rows[1].cls = u"2"_s;
    // Class 1 has both 総合 teachers and gets them joined with "/"; class 2 has only 青木.
    applySubjectTeachers(rows, list, sougou.front(), false);
    EXPECT_EQ(rows[0].teacher.split(u'/'), (QStringList{u"青木"_s, u"井上"_s}));
    EXPECT_EQ(rows[1].teacher, u"青木"_s);
}

} // namespace
} // namespace soranowa
