/*
 * Drives the lesson screens through real widget events and checks what they leave in the store and
 * the timetable. ScreenSchool sets up two subject areas, two homeroom teachers in area 1 and two
 * more teachers in area 2, with editing turned on. ModalAnswerer answers the modal dialogs the
 * screens open: it records their texts and, where a handler is set, fills input boxes. Each screen
 * lives in its own block, so it is closed and destroyed before the records are read; a second
 * instance then shows the stored state coming back. The last test walks the same screens on a
 * folder made by the command line's "init".
 */
#include "lessons/screens/LessonScreens.h"
#include "board/RegularTimetable.h"
#include "core/AppContext.h"
#include "lessons/screens/frmCard.h"
#include "lessons/screens/frmIn.h"
#include "lessons/screens/frmKamoku.h"
#include "lessons/screens/frmKamokuRename.h"
#include "lessons/screens/frmMeeting.h"
#include "print/screens/PrintTarget.h"
#include "support/CliRun.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::CliRun;
using soranowa::test::ModalAnswerer;
using soranowa::test::runCli;
using soranowa::test::TestSchool;

namespace {

// Where the screens' pictures go when a folder is given (for looking at them).
void keepPicture(QWidget *w, const QString &name)
{
    // When the variable is unset or empty nothing is saved, so ordinary runs write no files.
    const QByteArray dir = qgetenv("SORANOWA_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + u".png"_s);
}

struct ScreenSchool
{
    ScreenSchool()
    {
        SystemSettings &s = school.settings();
        s.KyoukaCount = 2;
        s.KyoukaList[1] = u"数学"_s;
        s.KyoukaList[2] = u"芸術"_s;
        school.teacher(1, u"青木"_s, 1).duty(1, u" 1組"_s);
        school.teacher(2, u"井上"_s, 1).duty(1, u" 2組"_s);
        school.teacher(3, u"上田"_s, 2);
        school.teacher(4, u"江藤"_s, 2);
        // Editing must be on for the screens to store input. frmCard's test turns it off to show
        // that keys then change nothing.
        school.ctx().setEditEnabled(true);
    }
    MasterRec master(int id) { return school.store().master(school.recordOf(id)); }
    TestSchool school;
};

void clickItem(QListWidget *list, int row)
{
    // The click goes to the centre of the item's rectangle on the viewport, where the list takes
    // mouse events.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A plain click first makes the row current, and the double click then picks it.
void doubleClickItem(QListWidget *list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Every toolbar action with that object name is triggered; an unknown name does nothing.
void triggerTool(QToolBar *bar, const QString &name)
{
    for (QAction *a : bar->actions())
        if (a->objectName() == name)
            a->trigger();
}

} // namespace

TEST(LessonScreensTest, frmInRegistersAClassLesson)
{
    ScreenSchool s;
    ModalAnswerer answers;
    // Any QInputDialog that opens is answered with 数学Ⅰ, the subject asked for when Return is
    // pressed below.
    answers.setDialogHandler([](QWidget *w) {
        if (auto *input = qobject_cast<QInputDialog *>(w)) {
            input->setTextValue(u"数学Ⅰ"_s);
            input->accept();
        }
    });
    {
        frmIn screen(s.school.ctx());
        screen.show();
        SheetGrid *sheet = screen.sheet();
        // In this grid column 3 is class 1 and column 4 is class 2. The class rows start with each
        // class's homeroom teacher.
        EXPECT_EQ(sheet->textMatrix(1, 3), u"青木"_s); // homeroom teacher of 1-1
        sheet->setCurrentCell(2, 1);
        QTest::keyClick(sheet, Qt::Key_Return); // the subject's input box
        EXPECT_EQ(sheet->textMatrix(2, 1), u"数学Ⅰ"_s);
        sheet->setCurrentCell(2, 2);
        QTest::keyClick(sheet, Qt::Key_3);
        EXPECT_EQ(sheet->textMatrix(2, 2), u"3"_s);
        sheet->setCurrentCell(2, 4); // class 2
        // Item 1 of the teacher list is 井上; double-clicking it writes that name into class 2's
        // column.
        doubleClickItem(screen.teacherList(), 1);
        EXPECT_EQ(sheet->textMatrix(2, 4), u"井上"_s);
        sheet->setCurrentCell(2, 3); // class 1
        doubleClickItem(screen.teacherList(), 0);
        keepPicture(&screen, u"frmIn"_s);
        screen.close();
    }
    // Class 2 of grade 1 gives the code 1-2 and room 102.
    EXPECT_EQ(s.master(2).assign[0].classCode, u"1-2"_s);
    EXPECT_EQ(s.master(2).assign[0].subject, u"数学Ⅰ"_s);
    EXPECT_EQ(s.master(2).assign[0].room, 102);
    EXPECT_EQ(s.master(1).assign[0].classCode, u"1-1"_s);

    // A new screen reads the stored entries back into the same cells.
    frmIn again(s.school.ctx());
    EXPECT_EQ(again.sheet()->textMatrix(2, 4), u"井上"_s);
    EXPECT_EQ(again.sheet()->textMatrix(2, 2), u"3"_s);
}

TEST(LessonScreensTest, frmCardStoresEveryKeystroke)
{
    ScreenSchool s;
    ModalAnswerer answers;
    {
        frmCard card(s.school.ctx());
        card.show();
        card.selectTeacher(3);
        SheetGrid *sheet = card.sheet();
        sheet->setCurrentCell(1, 1);
        // Each keystroke is stored at once, so after "2-4" the code is 2-4 and the room 204.
        QTest::keyClicks(sheet, u"2-4"_s);
        EXPECT_EQ(s.master(3).assign[0].classCode, u"2-4"_s);
        EXPECT_EQ(s.master(3).assign[0].room, 204);
        sheet->setCurrentCell(1, 2);
        // The first character typed on the subject cell opens the text box holding 美. The next
        // goes into that box, and Return stores 美術.
        QTest::sendKeyEvent(QTest::Click, sheet, Qt::Key_unknown, u"美"_s, {});
        QTest::sendKeyEvent(QTest::Click, card.textBox(), Qt::Key_unknown, u"術"_s, {});
        QTest::keyClick(card.textBox(), Qt::Key_Return);
        EXPECT_EQ(s.master(3).assign[0].subject, u"美術"_s);
        sheet->setCurrentCell(1, 3);
        QTest::keyClick(sheet, Qt::Key_2);
        // Typing 2 in the credits cell puts the stored hours on the status bar.
        EXPECT_EQ(card.statusBar()->currentMessage(), u"2時間"_s);
        // 2-13 is beyond the grade's ten classes: refused with a message, nothing stored.
        sheet->setCurrentCell(2, 1);
        // Keys are stored one by one, so 2-1 is kept and only the last key, making 2-13, is
        // refused.
        QTest::keyClicks(sheet, u"2-13"_s);
        EXPECT_FALSE(answers.texts().isEmpty());
        EXPECT_EQ(s.master(3).assign[1].classCode, u"2-1"_s);
        keepPicture(&card, u"frmCard"_s);
    }
    frmCard again(s.school.ctx());
    again.selectTeacher(3);
    EXPECT_EQ(again.sheet()->textMatrix(1, 2), u"美術"_s);
    EXPECT_EQ(again.sheet()->textMatrix(1, 5), u"2-4"_s);

    // Protected: neither keys, Delete nor the memo change the record.
    s.school.ctx().setEditEnabled(false);
    // The raw bytes of the record are compared, so any change at all would show.
    const QByteArray before = s.school.store().masterFile().readBytes(s.school.recordOf(3));
    again.sheet()->setCurrentCell(1, 3);
    QTest::keyClick(again.sheet(), Qt::Key_5);
    QTest::keyClick(again.sheet(), Qt::Key_Delete);
    QTest::keyClicks(again.memoEdit(), u"memo"_s);
    EXPECT_EQ(s.school.store().masterFile().readBytes(s.school.recordOf(3)), before);
}

TEST(LessonScreensTest, frmKamokuStoresAndPlacesAGroup)
{
    ScreenSchool s;
    ModalAnswerer answers;
    RegularTimetable timetable(s.school.ctx());
    {
        frmKamoku screen(s.school.ctx(), GroupScope::All, timetable);
        screen.show();
        // Ticks classes 1 and 2 for the group.
        QTest::mouseClick(screen.classBox(1), Qt::LeftButton);
        QTest::mouseClick(screen.classBox(2), Qt::LeftButton);
        // Index 1 asks for one lesson, whose day and period boxes are then stepped down.
        screen.periodsBox()->setCurrentIndex(1);
        QTest::keyClick(screen.dayBox(0), Qt::Key_Down);    // 月
        QTest::keyClick(screen.periodBox(0), Qt::Key_Down); // 1限
        QTest::keyClick(screen.periodBox(0), Qt::Key_Down); // 2限
        for (int row : {2, 3}) {                            // 上田, 江藤
            // clickItem makes the row current and addTeacher takes that row. Rows 2 and 3 add 上田
            // and then 江藤, so 江藤 ends on sheet row 2.
            clickItem(screen.teacherList(), row);
            screen.addTeacher(screen.teacherList()->currentRow());
        }
        EXPECT_EQ(screen.sheet()->textMatrix(2, 0), u"江藤"_s);
        screen.sheet()->setCurrentCell(1, 1);
        // As on the card, the first key opens the text box, and Return stores the subject 音.
        QTest::sendKeyEvent(QTest::Click, screen.sheet(), Qt::Key_unknown, u"音"_s, {});
        QTest::keyClick(screen.textBox(), Qt::Key_Return);
        screen.sheet()->setCurrentCell(1, 2);
        QTest::keyClick(screen.sheet(), Qt::Key_1);
        // The "input" action writes the group and its lessons into the timetable. Its success
        // dialog is recorded by the answerer.
        triggerTool(screen.toolbar(), u"input"_s);
        EXPECT_TRUE(answers.texts().contains(u"成功しました！"_s))
            << answers.texts().join(u'|').toStdString();
        keepPicture(&screen, u"frmKamoku"_s);
        screen.tabs()->setCurrentIndex(1);
        EXPECT_EQ(screen.listGrid()->textMatrix(1, 0), u"1-A"_s);
        keepPicture(&screen, u"frmKamoku-list"_s);
        screen.close();
    }
    // Both teachers get 1-A at day 1, period 2, labelled 音, and 江藤's first card entry becomes 1-A.
    EXPECT_EQ(s.school.slot(3, 1, 2).code, u"1-A"_s);
    EXPECT_EQ(s.school.slot(3, 1, 2).label, u"音"_s);
    EXPECT_EQ(s.school.slot(4, 1, 2).code, u"1-A"_s);
    EXPECT_EQ(s.master(4).assign[0].classCode, u"1-A"_s);
    EXPECT_EQ(s.master(3).assign[0].room, 1);

    // Reopening restores the subject, the teachers, the class tick and the day.
    frmKamoku again(s.school.ctx(), GroupScope::All, timetable);
    EXPECT_EQ(again.sheet()->textMatrix(1, 1), u"音"_s);
    EXPECT_EQ(again.sheet()->textMatrix(2, 0), u"江藤"_s);
    EXPECT_TRUE(again.classBox(2)->isChecked());
    EXPECT_EQ(again.dayBox(0)->currentText(), u"月"_s);
}

TEST(LessonScreensTest, frmKamokuKeepsItsLayoutWhenTheNumberOfLessonsChanges)
{
    ScreenSchool s;
    RegularTimetable timetable(s.school.ctx());
    frmKamoku screen(s.school.ctx(), GroupScope::All, timetable);
    screen.show();
    // Events are processed and the layout is activated, so the geometries read back reflect the
    // new lesson count.
    const auto placesAfter = [&](int periods) {
        screen.periodsBox()->setCurrentIndex(periods);
        QApplication::processEvents();
        screen.layout()->activate();
        return std::pair(screen.sheet()->geometry(), screen.teacherList()->geometry());
    };
    const auto withNone = placesAfter(0);
    // The loop ends back at 0, so a layout that fails to shrink back would also fail the check.
    for (int periods : {1, 5, 9, 0})
        EXPECT_EQ(placesAfter(periods), withNone) << periods << " lessons";
}

TEST(LessonScreensTest, frmMeetingWritesAnLhr)
{
    ScreenSchool s;
    ModalAnswerer answers;
    RegularTimetable timetable(s.school.ctx());
    {
        frmMeeting screen(s.school.ctx(), timetable);
        screen.show();
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run the preset
        // that ticks the homeroom teachers.
        emit screen.nameBox()->activated(0); // LHR ticks the homeroom teachers
        screen.nameBox()->setCurrentIndex(0);
        // Item 0, 青木, is a homeroom teacher; item 2, 上田, is not.
        EXPECT_EQ(screen.staffList()->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(screen.staffList()->item(2)->checkState(), Qt::Unchecked);
        screen.dayBox()->setCurrentIndex(4);    // 金
        screen.periodBox()->setCurrentIndex(5); // 6
        keepPicture(&screen, u"frmMeeting"_s);
        QTest::mouseClick(screen.writeButton(), Qt::LeftButton);
    }
    // Homeroom teacher 1 gets class 1-1 labelled LHR at 金6, and teacher 3, who is not ticked, gets
    // "×".
    EXPECT_EQ(s.school.slot(1, 5, 6).code, u"1-1"_s);
    EXPECT_EQ(s.school.slot(1, 5, 6).label, u"LHR"_s);
    EXPECT_EQ(s.school.slot(3, 5, 6).code, u"×"_s);

    frmMeeting again(s.school.ctx(), timetable);
    again.staffList()->item(0)->setCheckState(Qt::Checked);
    again.nameBox()->setEditText(u"会議"_s);
    // With 青木 ticked, the search leaves out 金 6, now taken by the LHR, and offers 金 5.
    QTest::mouseClick(again.searchButton(), Qt::LeftButton);
    QStringList found;
    for (int i = 0; i < again.resultList()->count(); ++i)
        found << again.resultList()->item(i)->text();
    EXPECT_FALSE(found.contains(u"金 6"_s));
    EXPECT_TRUE(found.contains(u"金 5"_s));
}

TEST(LessonScreensTest, SubjectRenameListsWhatChanged)
{
    ScreenSchool s;
    s.school.teacher(1).assign(u"1-3"_s, u"数学Ⅱ"_s, 3);
    // The lesson sits on day 2, period 3, which is why the rename list shows 火.
    s.school.place(1, 2, 3, u"1-3"_s, u"数学"_s);
    provideLessonScreens(s.school.ctx());
    QWidget parent;
    // The screen opens as a child of parent, which is how findChild reaches it.
    ASSERT_TRUE(ScreenLinks::instance().open(ScreenId::SubjectRename, &parent));
    auto *window = parent.findChild<frmKamokuRename *>();
    ASSERT_NE(window, nullptr);
    // The grid holds one header row plus the single change.
    EXPECT_EQ(window->grid()->rows(), 2);
    EXPECT_EQ(window->grid()->textMatrix(1, 1), u"火"_s);
    EXPECT_EQ(window->grid()->textMatrix(1, 5), u"数学/"_s);
    EXPECT_EQ(window->grid()->textMatrix(1, 6), u"数学Ⅱ"_s);
    keepPicture(window, u"frmKamokuRename"_s);
    // provideLessonScreens registers all five lesson screen ids.
    for (ScreenId id : {ScreenId::LessonEntry, ScreenId::LessonCard, ScreenId::Groups,
                        ScreenId::Meetings, ScreenId::SubjectRename})
        EXPECT_TRUE(ScreenLinks::instance().has(id));
}

// The whole road on a real school folder (a new one from "init"): staff, lessons of two
// classes through the per-class entry, a group with コマ入れ, an LHR.
TEST(LessonScreensTest, WalkOnANewSchool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // init creates the school folder, and its settings and data are then opened through an
    // AppContext.
    const CliRun init = runCli(dir.path(), {u"init"_s});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    AppContext ctx;
    ctx.ProgDir = dir.path() + u'/';
    ctx.loadSettings();
    ASSERT_TRUE(ctx.openData());
    ctx.setEditEnabled(true);
    // Gives the index of an area name in KyoukaList, or the list's size when the name is absent.
    const auto area = [&](const QString &name) {
        return int(std::find(ctx.settings.KyoukaList.begin(), ctx.settings.KyoukaList.end(), name) -
                   ctx.settings.KyoukaList.begin());
    };
    const struct
    {
        QString name;
        QString kyouka;
        QString role;
    } staff[] = {{u"青木　一郎"_s, u"数学"_s, u" 1組"_s}, {u"井上　花子"_s, u"数学"_s, u" 2組"_s},
                 {u"上田　健"_s, u"国語"_s, {}},          {u"江藤　恵"_s, u"国語"_s, {}},
                 {u"小川　光"_s, u"芸術"_s, {}},          {u"加藤　誠"_s, u"芸術"_s, {}}};
    // Records 1 to 6 get ids equal to their record numbers. The two staff with a role get duty 1,
    // which makes them homeroom teachers of classes 1 and 2.
    for (int i = 0; i < 6; ++i) {
        MasterRec rec;
        rec.id = int16_t(i + 1);
        rec.name = staff[i].name;
        rec.subjectCode = int16_t(area(staff[i].kyouka));
        rec.jobCode = 2;
        if (!staff[i].role.isEmpty()) {
            rec.dutyCode = 1;
            rec.dutyRole = staff[i].role;
        }
        ASSERT_TRUE(ctx.store.writeMaster(i + 1, rec));
    }
    // Indexes are rebuilt so the screens find the teachers just written.
    ctx.store.rebuildIndexes();

    QString subject;
    ModalAnswerer answers;
    // subject is captured by reference, so each row's input box is answered with the subject set
    // just before it.
    answers.setDialogHandler([&subject](QWidget *w) {
        if (auto *input = qobject_cast<QInputDialog *>(w)) {
            input->setTextValue(subject);
            input->accept();
        }
    });
    {
        frmIn screen(ctx);
        screen.show();
        const struct
        {
            QString kyouka, subject;
            Qt::Key credits;
        } rows[] = {{u"数学"_s, u"数学Ⅰ"_s, Qt::Key_3}, {u"国語"_s, u"国総"_s, Qt::Key_4}};
        for (const auto &row : rows) {
            // The box lists areas from 1, hence the minus one. activated is emitted by hand
            // because setCurrentIndex does not emit it.
            screen.kyoukaBox()->setCurrentIndex(area(row.kyouka) - 1);
            emit screen.kyoukaBox()->activated(screen.kyoukaBox()->currentIndex());
            subject = row.subject;
            screen.sheet()->setCurrentCell(2, 1);
            QTest::keyClick(screen.sheet(), Qt::Key_Return);
            screen.sheet()->setCurrentCell(2, 2);
            QTest::keyClick(screen.sheet(), row.credits);
            for (int c : {0, 1}) {
                screen.sheet()->setCurrentCell(2, 3 + c);
                // The teacher list follows the chosen area, so item 0 goes to class 1 and item 1
                // to class 2. For 国語 that puts 上田 into 1-1, as checked at the end.
                doubleClickItem(screen.teacherList(), c);
            }
            keepPicture(&screen, u"walk-frmIn-"_s + row.kyouka);
        }
        screen.close();
    }
    RegularTimetable timetable(ctx);
    {
        frmKamoku screen(ctx, GroupScope::All, timetable);
        screen.show();
        screen.nameEdit()->setText(u"芸術Ⅰ"_s);
        // setText does not emit textEdited, so the signal is sent to make the screen take the
        // name.
        emit screen.nameEdit()->textEdited(screen.nameEdit()->text());
        QTest::mouseClick(screen.classBox(1), Qt::LeftButton);
        QTest::mouseClick(screen.classBox(2), Qt::LeftButton);
        // Index 2 asks for two lessons. The first is moved one step to 月 and 1限; the second is
        // moved three steps to 水 and three to 3限.
        screen.periodsBox()->setCurrentIndex(2);
        QTest::keyClick(screen.dayBox(0), Qt::Key_Down);    // 月
        QTest::keyClick(screen.periodBox(0), Qt::Key_Down); // 1限
        QTest::keyClick(screen.dayBox(1), Qt::Key_Down);
        QTest::keyClick(screen.dayBox(1), Qt::Key_Down);
        QTest::keyClick(screen.dayBox(1), Qt::Key_Down); // 水
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(screen.periodBox(1), Qt::Key_Down); // 3限
        // Teachers are found by name, so list order does not matter; only 小川 and 加藤 are added.
        for (int i = 0; i < screen.teacherList()->count(); ++i) {
            const QString name = screen.teacherList()->item(i)->text();
            if (name == staff[4].name || name == staff[5].name) {
                clickItem(screen.teacherList(), i);
                screen.addTeacher(i);
            }
        }
        const QString subjects[] = {u"音"_s, u"美"_s};
        for (int r = 1; r <= 2; ++r) {
            screen.sheet()->setCurrentCell(r, 1);
            // Row 1 gets 音 with 1 credit, and row 2 gets 美 with 2.
            QTest::sendKeyEvent(QTest::Click, screen.sheet(), Qt::Key_unknown, subjects[r - 1], {});
            QTest::keyClick(screen.textBox(), Qt::Key_Return);
            screen.sheet()->setCurrentCell(r, 2);
            QTest::keyClick(screen.sheet(), r == 1 ? Qt::Key_1 : Qt::Key_2);
        }
        triggerTool(screen.toolbar(), u"input"_s);
        keepPicture(&screen, u"walk-frmKamoku"_s);
        screen.tabs()->setCurrentIndex(1);
        keepPicture(&screen, u"walk-frmKamoku-list"_s);
        // Printing to a PDF runs only when a screenshot folder is set. The print dialog is
        // answered by clicking its button named Command3D2.
        if (const QByteArray shots = qgetenv("SORANOWA_SHOTS"); !shots.isEmpty()) {
            ctx.print.PrinterName = PrintTarget::pdfEntry();
            ctx.print.PresetPdfFile = QString::fromLocal8Bit(shots) + u"/groups.pdf"_s;
            ModalAnswerer printing;
            printing.setDialogHandler([](QWidget *dialog) {
                if (auto *print = dialog->findChild<QPushButton *>(u"Command3D2"_s))
                    print->click();
            });
            screen.printList();
        }
        screen.close();
    }
    // The success message from frmKamoku's input was recorded by the outer answerer, which is
    // still alive here.
    EXPECT_TRUE(answers.texts().contains(u"成功しました！"_s))
        << answers.texts().join(u'|').toStdString();
    {
        frmMeeting screen(ctx, timetable);
        screen.show();
        // The same LHR at 金6 as in the earlier meeting test.
        emit screen.nameBox()->activated(0);
        screen.nameBox()->setCurrentIndex(0);
        screen.dayBox()->setCurrentIndex(4);
        screen.periodBox()->setCurrentIndex(5);
        keepPicture(&screen, u"walk-frmMeeting"_s);
        QTest::mouseClick(screen.writeButton(), Qt::LeftButton);
    }
    {
        frmCard card(ctx);
        card.show();
        card.selectTeacher(1);
        keepPicture(&card, u"walk-frmCard"_s);
        if (const QByteArray shots = qgetenv("SORANOWA_SHOTS"); !shots.isEmpty()) {
            ctx.print.PresetPdfFile = QString::fromLocal8Bit(shots) + u"/card.pdf"_s;
            ModalAnswerer printing;
            printing.setDialogHandler([](QWidget *dialog) {
                if (auto *print = dialog->findChild<QPushButton *>(u"Command3D2"_s))
                    print->click();
            });
            card.print();
        }
    }
    // Teacher 1 has the LHR at 金6. 上田 (record 3) took 1-1, 江藤 took 国総, and 小川 (record 5) has 1-A
    // at day 3, period 3.
    EXPECT_EQ(timetable.slot(1, slotIndex(5, 6)).label, u"LHR"_s);
    EXPECT_EQ(ctx.store.master(3).assign[0].classCode, u"1-1"_s);
    EXPECT_EQ(ctx.store.master(4).assign[0].subject, u"国総"_s);
    EXPECT_EQ(timetable.slot(5, slotIndex(3, 3)).code, u"1-A"_s);
}
