#include "maker/screens/frmAuto.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "maker/MakerTexts.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// A small school whose step 1 has a lecturer's lessons and two fixed groups: 1-A fits on
// Monday period 1; 1-B wants Tuesday period 2, where its teacher is closed, so it never fits
// unless the test opens the period.
class frmAutoTest : public ::testing::Test
{
protected:
    frmAutoTest()
    {
        school.settings().TeacherCount = 10;
        school.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
        school.teacher(9, u"講師"_s).job(8).assign(u"1-2"_s, u"音楽"_s, 2, 1);
        school.teacher(3, u"上田"_s);
        school.teacher(4, u"江口"_s);
        school.group(u"1-A"_s, u"選択A"_s, 1).classes({3, 4}).lesson(3, u"化学"_s, 102);
        school.group(u"1-B"_s, u"選択B"_s, 1).classes({5, 6}).lesson(4, u"物理"_s, 103);
        fix(u"1-A"_s, 0, 0);
        fix(u"1-B"_s, 1, 1);
        school.closePeriod(4, 2, 2);
    }

    void fix(const QString &code, int day, int period)
    {
        const int t = TenkaiNo(code);
        TenkaiRec rec = school.store().tenkai(t);
        rec.placeDay[0] = static_cast<int16_t>(day);
        rec.placePeriod[0] = static_cast<int16_t>(period);
        school.store().writeTenkai(t, rec);
    }

    std::unique_ptr<frmAuto> open()
    {
        school.ctx();
        auto screen = std::make_unique<frmAuto>(school.ctx());
        screen->show();
        return screen;
    }

    MakerSummary onDisk()
    {
        SchoolRecords records(school.ctx());
        RegularTimetable timetable(school.ctx());
        return summarizeTimetable(records, timetable);
    }

    TestSchool school;
};

TEST_F(frmAutoTest, ExecuteBeforeChoosingAStepDoesNothing)
{
    auto screen = open();
    EXPECT_EQ(screen->windowTitle(), u"時間割自動作成"_s);
    EXPECT_EQ(screen->label2()->text(), MakerTexts::Notice());
    screen->action(u"exe"_s)->trigger();
    EXPECT_FALSE(screen->isRunning());
    EXPECT_TRUE(screen->action(u"finish"_s)->isEnabled());
    EXPECT_FALSE(screen->action(u"stop"_s)->isEnabled());
}

TEST_F(frmAutoTest, StepButtonsShowTheirFrames)
{
    auto screen = open();
    screen->action(u"douji"_s)->trigger();
    EXPECT_EQ(screen->label6()->text(), u"同時展開コマを登録します"_s);
    EXPECT_TRUE(screen->frame4()->isVisible());
    EXPECT_FALSE(screen->frame1()->isVisible());
    EXPECT_EQ(screen->grid1()->textMatrix(3, 0), u"1-C"_s);
    EXPECT_EQ(screen->grid1()->textMatrix(0, 2), u"2年"_s);
    screen->action(u"tandoku"_s)->trigger();
    EXPECT_FALSE(screen->frame4()->isVisible());
    EXPECT_TRUE(screen->frame1()->isVisible());
    EXPECT_FALSE(screen->list1()->isVisible());
    EXPECT_EQ(screen->sheet()->textMatrix(0, 8), u"ox"_s);
}

TEST_F(frmAutoTest, StepOneRunsOnTheWorkerAndShowsWhatItPlaced)
{
    school.setSlot(4, slotIndex(2, 2), {}); // 1-B can go now
    auto screen = open();
    QSignalSpy finished(screen.get(), &frmAuto::runFinished);
    test::ModalAnswerer answerer(QMessageBox::Ok);
    screen->action(u"koushi"_s)->trigger();
    screen->action(u"exe"_s)->trigger();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(screen->lastResult(), StepResult::Success);
    ASSERT_GE(answerer.count(), 1);
    EXPECT_EQ(answerer.texts()[0], MakerTexts::ConfirmStep(1)); // asked on this thread
    EXPECT_EQ(screen->label2()->text(), MakerTexts::Success());
    const MakerSummary disk = onDisk();
    EXPECT_EQ(disk.placed, 4); // two fixed groups, the lecturer's two lessons
    EXPECT_EQ(screen->shownSummary().placed, disk.placed);
    EXPECT_EQ(screen->shownSummary().lessons, disk.lessons);
    EXPECT_EQ(screen->progressBar()->value(), disk.placed);
    EXPECT_EQ(school.slot(3, 1, 1).code, u"1-A"_s);
    EXPECT_TRUE(screen->action(u"exe"_s)->isEnabled());
    // The step message says that the step is over, and what comes next.
    EXPECT_EQ(screen->label6()->text(),
              u"講師と固定コマの登録が終わりました。次は「連続コマ」です。"_s);
}

TEST_F(frmAutoTest, AStoppedStepKeepsTheScreenAndTheFilesInStep)
{
    auto screen = open();
    QSignalSpy finished(screen.get(), &frmAuto::runFinished);
    // The confirmation is accepted; at the first "1-Bが入りませんでした。" the stop button is
    // pressed while the worker waits for the box, then the box is answered.
    QStringList seen;
    bool runningDuringBox = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen << box->text();
        if (box->text().endsWith(MakerTexts::NotPlacedBox())) {
            runningDuringBox = screen->isRunning();
            screen->action(u"stop"_s)->trigger();
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    screen->action(u"koushi"_s)->trigger();
    screen->action(u"exe"_s)->trigger();
    EXPECT_TRUE(screen->isRunning());
    EXPECT_EQ(screen->windowModality(), Qt::ApplicationModal); // other windows wait
    EXPECT_TRUE(screen->action(u"stop"_s)->isEnabled());
    EXPECT_FALSE(screen->action(u"koushi"_s)->isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    poll.stop();
    EXPECT_TRUE(runningDuringBox);
    EXPECT_EQ(screen->windowModality(), Qt::NonModal);
    EXPECT_EQ(screen->lastResult(), StepResult::Stopped);
    EXPECT_EQ(seen.first(), MakerTexts::ConfirmStep(1));
    EXPECT_TRUE(seen.contains(u"1-B"_s + MakerTexts::NotPlacedBox()));
    // What the screen reports is what the files hold.
    const MakerSummary disk = onDisk();
    EXPECT_EQ(screen->shownSummary().placed, disk.placed);
    EXPECT_EQ(screen->progressBar()->value(), disk.placed);
    QStringList listed;
    for (int i = 0; i < screen->list1()->count(); ++i)
        listed << screen->list1()->item(i)->text();
    EXPECT_EQ(listed.contains(u"1-A"_s), school.slot(3, 1, 1).code == u"1-A"_s);
    EXPECT_EQ(school.slot(4, 2, 2).code, u"×"_s); // the closed period stays
    EXPECT_EQ(screen->label2()->text(), u"中止しました"_s);
    EXPECT_EQ(screen->label6()->text(), u"講師と固定コマの登録を中止しました。"_s);
    EXPECT_TRUE(screen->action(u"exe"_s)->isEnabled());
    EXPECT_FALSE(screen->action(u"stop"_s)->isEnabled());
}

} // namespace

namespace {

TEST_F(frmAutoTest, FinishingRunsLikeTheOtherSteps)
{
    school.setSlot(4, slotIndex(2, 2), {});
    auto screen = open();
    QSignalSpy finished(screen.get(), &frmAuto::runFinished);
    test::ModalAnswerer answerer(QMessageBox::Ok);
    // Step 1 first: the fixed groups are in place, and the finishing stage leaves them there.
    screen->action(u"koushi"_s)->trigger();
    screen->action(u"exe"_s)->trigger();
    ASSERT_TRUE(finished.wait(20000));
    finished.clear();
    ASSERT_TRUE(screen->action(u"finish"_s)->isEnabled());
    screen->action(u"finish"_s)->trigger();
    EXPECT_EQ(screen->maker().state().StepNo, Maker::kCompletionStep);
    ASSERT_TRUE(screen->frame5()->isVisible());
    screen->optimizeSeconds()->setValue(0.5);
    screen->action(u"exe"_s)->trigger();
    EXPECT_FALSE(screen->optimizeSeconds()->isEnabled());
    // The stage writes its week at the end: until then the bar shows that it is busy.
    const bool busyWhileRunning = screen->progressBar()->maximum() == 0;
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_EQ(screen->lastResult(), StepResult::Success);
    const MakerSummary disk = onDisk();
    EXPECT_EQ(disk.unplaced(), 0);
    EXPECT_EQ(screen->shownSummary().placed, disk.placed);
    EXPECT_EQ(screen->progressBar()->maximum(), disk.lessons);
    EXPECT_EQ(screen->progressBar()->value(), disk.placed);
    // The counts of the result are of the same week as the total beside them: the two fixed
    // groups the stage never moves stayed where they were.
    EXPECT_EQ(screen->label2()->text().left(screen->label2()->text().indexOf(u"コマはそのまま"_s)),
              u"成功！ (%1 コマ中 %2 "_s.arg(disk.lessons)
                  .arg(screen->maker().lastCompletion().kept + 2));
    EXPECT_EQ(screen->label6()->text(), MakerTexts::StepEnded(Maker::kCompletionStep, true, false));
    // The figures of the week before and after its improvement, and the lessons kept.
    const CompletionResult &done = screen->maker().lastCompletion();
    EXPECT_TRUE(done.optimized);
    QTableWidget *quality = screen->qualityTable();
    ASSERT_NE(quality->item(QualityFigures::LecturerIdle, 1), nullptr);
    EXPECT_EQ(quality->item(QualityFigures::LecturerIdle, 0)->text(),
              QString::number(done.polish.before.figures.idleTotal()));
    EXPECT_EQ(quality->item(QualityFigures::LecturerIdle, 1)->text(),
              QString::number(done.polish.after.figures.idleTotal()));
    EXPECT_EQ(quality->item(QualityFigures::RuleCount, 1)->text(),
              u"%1 / %2"_s.arg(done.kept).arg(done.lessons));
}

TEST_F(frmAutoTest, FinishingExplainsAFixedGroupOnAClosedPeriodAndWritesNothing)
{
    const MakerSummary before = onDisk();
    auto screen = open();
    screen->action(u"finish"_s)->trigger();
    QSignalSpy finished(screen.get(), &frmAuto::runFinished);
    test::ModalAnswerer answerer(QMessageBox::Ok);
    screen->action(u"exe"_s)->trigger();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000));
    EXPECT_EQ(screen->lastResult(), StepResult::Failed);
    const QString shown = answerer.texts().join(u'\n');
    EXPECT_TRUE(shown.contains(MakerTexts::CompletionImpossible()) && shown.contains(u"1-B"_s) &&
                shown.contains(u"江口"_s))
        << shown.toStdString();
    EXPECT_EQ(onDisk().placed, before.placed);
    EXPECT_TRUE(school.slot(4, 2, 2).code.contains(u'×'));
}

} // namespace
