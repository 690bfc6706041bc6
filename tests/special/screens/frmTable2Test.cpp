#include "special/screens/frmTable2.h"
#include "special/OpenTokuhen.h"
#include "special/TokuhenStore.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::ModalAnswerer;
using soranowa::test::TestSchool;

namespace {

class frmTable2Test : public ::testing::Test
{
protected:
    frmTable2Test()
    {
        school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3);
        school.ctx().setEditEnabled(true);
    }

    void typeInto(SheetGrid *grid, int row, int col, const QString &text)
    {
        grid->setCurrentCell(row, col);
        for (const QChar ch : text)
            QTest::keyClick(grid, ch.toLatin1());
    }

    TestSchool school;
};

TEST_F(frmTable2Test, CreateOpenAndUpdateASpecialTimetable)
{
    frmTable2 screen(school.ctx());
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"特別編成時間割作成"_s);
    EXPECT_FALSE(screen.tabs()->isTabEnabled(1));
    EXPECT_FALSE(screen.toolbarAction(u"torikomi"_s)->isEnabled());

    // "新規作成" asks for the name in an input box.
    ModalAnswerer answer;
    answer.setDialogHandler([](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(box, nullptr);
        box->setTextValue(u"期末考査"_s);
        box->accept();
    });
    screen.button(u"cmdNew"_s)->click();
    ASSERT_EQ(screen.list()->count(), 1);
    EXPECT_EQ(screen.list()->item(0)->text(), u"期末考査"_s);

    // The same name in other letter case is refused with the message of the screen.
    EXPECT_TRUE(screen.createNamed(u"A"_s));
    EXPECT_FALSE(screen.createNamed(u"a"_s));
    EXPECT_EQ(answer.texts().last(), u"[a] は、同名のフォルダが存在します。名前を変えて下さい。"_s);
    EXPECT_FALSE(screen.createNamed(u"..\\x"_s));

    // Opening: five days without periods until updated.
    QListWidgetItem *item = screen.list()->findItems(u"期末考査"_s, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    screen.list()->setCurrentItem(item);
    emit screen.list()->itemClicked(item);
    EXPECT_EQ(screen.windowTitle(), u"期末考査特別編成時間割"_s);
    EXPECT_TRUE(screen.tabs()->isTabEnabled(1));
    EXPECT_TRUE(screen.toolbarAction(u"torikomi"_s)->isEnabled());
    SheetGrid *grid = screen.settingsGrid();
    EXPECT_EQ(grid->rows(), 6);
    EXPECT_EQ(grid->textMatrix(1, 3), u"0"_s);

    // Four days; dates and periods typed; the first key replaces, later keys append.
    screen.daysBox()->setCurrentIndex(3);
    emit screen.daysBox()->activated(3);
    EXPECT_EQ(grid->rows(), 5);
    screen.yearBox()->setText(u"2025"_s);
    const QStringList dates = {u"2/24"_s, u"2/25"_s, u"2/26"_s, u"2/27"_s};
    const QStringList periods = {u"4"_s, u"4"_s, u"3"_s, u"4"_s};
    for (int d = 1; d <= 4; ++d) {
        typeInto(grid, d, 1, dates[d - 1]);
        typeInto(grid, d, 3, periods[d - 1]);
    }
    typeInto(grid, 2, 1, u"x"_s); // no effect
    EXPECT_EQ(grid->textMatrix(2, 1), u"2/25"_s);
    screen.button(u"cmdUpdate"_s)->click();
    EXPECT_EQ(grid->textMatrix(1, 2), u"月"_s);
    EXPECT_EQ(grid->textMatrix(4, 2), u"木"_s);
    const TokuhenSettings &s = OpenTokuhen::of(school.ctx()).settings();
    EXPECT_EQ(s.TokuDays, 4);
    EXPECT_EQ(s.TokuPeriods[3], 3);
    EXPECT_EQ(s.dayHeading(2), u"2/25(火)"_s);
    EXPECT_EQ(TokuIniRead(TokuhenStore(school.ctx().dataDir()).folderOf(u"期末考査"_s)).TokuDays,
              4);

    // Data protection disables the changing commands.
    school.ctx().setEditEnabled(false);
    EXPECT_FALSE(screen.button(u"cmdNew"_s)->isEnabled());
    EXPECT_FALSE(screen.button(u"cmdUpdate"_s)->isEnabled());
    EXPECT_FALSE(screen.toolbarAction(u"torikomi"_s)->isEnabled());
    school.ctx().setEditEnabled(true);

    // Deleting asks first; Cancel keeps the folder.
    answer.setButton(QMessageBox::Cancel);
    screen.button(u"cmdDelete"_s)->click();
    EXPECT_EQ(screen.list()->count(), 2);
    answer.setButton(QMessageBox::Ok);
    screen.button(u"cmdDelete"_s)->click();
    EXPECT_EQ(screen.list()->count(), 1);
    EXPECT_FALSE(OpenTokuhen::of(school.ctx()).isOpen());
    EXPECT_FALSE(screen.tabs()->isTabEnabled(1));
}

TEST_F(frmTable2Test, AbsurdSettingsOpenWithTheirFallbacksAndSaySo)
{
    const TokuhenStore store(school.ctx().dataDir());
    ASSERT_TRUE(store.create(u"壊れた"_s));
    {
        TokuhenSettings s;
        s.TokuDays = 2;
        s.TokuPeriods = {0, 12, -1};
        s.TokuDate[1] = u"2/30"_s;
        ASSERT_TRUE(TokuIniWrite(store.folderOf(u"壊れた"_s), s));
    }
    frmTable2 screen(school.ctx());
    ModalAnswerer answer;
    ASSERT_TRUE(screen.openEntry(u"壊れた"_s));
    ASSERT_EQ(answer.count(), 1);
    EXPECT_TRUE(answer.texts()[0].contains(u"4 としました"_s)) << answer.texts()[0].toStdString();
    EXPECT_EQ(screen.settingsGrid()->textMatrix(1, 3), u"4"_s);
    EXPECT_EQ(screen.settingsGrid()->textMatrix(1, 2), QString());
}

} // namespace
