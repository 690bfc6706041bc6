/*
 * Edits one group of lessons that run at the same time across several classes of a grade, and
 * places that group into the timetable or takes it out. The grade and group number pick the group;
 * showGroup loads it from GroupEditor into m_draft, fillControls copies the draft into the
 * widgets, and save() calls takeControls to copy it back before storing it. Edits reach the draft
 * only through markDirty, which counts them only while m_loaded is true, so loading never looks
 * like an edit. Switching grade, group or tab, and closing the window, call save() first. The
 * second tab lists the groups of the scope and prints that list.
 */
#include "lessons/screens/frmKamoku.h"

#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "board/TimetableSource.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Column indices of m_sheet. Row 0 holds the headings, so lesson k of m_draft.lessons sits on grid
// row k + 1, and column 0 is the fixed teacher column.
enum GridCol
{
    ColTeacher = 0,
    ColSubject = 1,
    ColRoom = 2,
    ColRoomName = 3,
};

// Cancel is the default button, so pressing Enter declines; the result is true only when OK is
// clicked.
bool confirm(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, parent->windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// The fields that come and go with the group (its classes, one place per lesson) keep their
// room while hidden, so that the rest of the window stays where it is when the group changes.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// m_rules and m_editor are both built over *m_records, so m_records must be initialised before
// them. m_placementSlots starts as GroupEditor::fixedSlots, which komaIre uses whenever
// m_placement is empty.
frmKamoku::frmKamoku(AppContext &ctx, GroupScope scope, TimetableSource &timetable, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_scope(scope), m_timetable(timetable),
      m_records(std::make_unique<SchoolRecords>(ctx)),
      m_rules(std::make_unique<SlotRules>(*m_records, timetable)),
      m_editor(std::make_unique<GroupEditor>(*m_records)),
      m_placementSlots(&GroupEditor::fixedSlots)
{
    setWindowTitle(events() ? u"行事等の設定"_s : u"同時展開の編集"_s);
    auto *outer = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    QMenu *file = menuBar->addMenu(u"ファイル(&F)"_s);
    QAction *init = file->addAction(u"データの初期化"_s);
    QAction *remake = file->addAction(u"データ修正"_s);
    QAction *write = file->addAction(u"同時展開データを教員に組み込む"_s);
    QAction *print = file->addAction(u"印刷"_s);
    file->addSeparator();
    new DataProtection(ctx, file, this);
    file->addSeparator();
    QAction *end = file->addAction(u"終了"_s);
    // The events keep to the editing commands of the toolbar.
    file->menuAction()->setVisible(!events());
    // The enabled state is worked out each time the menu opens, so it follows editEnabled() at
    // that moment. Printing also needs the list tab to be current and m_listRows to have rows.
    connect(file, &QMenu::aboutToShow, this, [=, this] {
        const bool edit = m_ctx.editEnabled();
        init->setEnabled(edit);
        remake->setEnabled(edit);
        write->setEnabled(edit);
        print->setEnabled(m_tabs->currentIndex() == 1 && !m_listRows.isEmpty());
    });
    connect(init, &QAction::triggered, this, [this] {
        if (!confirm(this, u"同時展開データを初期化します"_s, QMessageBox::Information))
            return;
        // Clearing m_dirty first drops the edits of the old draft so nothing writes them back over
        // the reset data. The same grade is then shown again at the first group number of the
        // scope.
        m_dirty = false;
        if (!m_ctx.store.TenkaiInit())
            showMessage(m_ctx.store.lastError());
        showGroup(m_draft.grade, groupNumbers(m_scope).front());
    });
    connect(remake, &QAction::triggered, this, [this] {
        QString error;
        if (!m_editor->repairAll(&error))
            showMessage(error);
        // Reloading makes the controls show the group as the repair left it.
        showGroup(m_draft.grade, m_draft.number);
    });
    connect(write, &QAction::triggered, this, [this] {
        if (!confirm(this, m_combo1->currentText() + u"の同時展開授業を担当者に組み込みます"_s,
                     QMessageBox::Information))
            return;
        // save() runs first so unsaved edits to the current group are stored before the teachers
        // are rewritten from the stored data.
        save();
        QString error;
        if (!m_editor->rewriteTeachers(m_draft.grade, m_scope, &error))
            showMessage(error);
        showGroup(m_draft.grade, m_draft.number);
    });
    connect(print, &QAction::triggered, this, &frmKamoku::printList);
    connect(end, &QAction::triggered, this, &QDialog::close);

    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(m_toolbar);
    QAction *saveAction = m_toolbar->addAction(u"保存"_s, this, [this] {
        // Forcing m_dirty makes save() store the group even when nothing changed. save() also
        // returns true without storing when the draft is invalid, which is why valid() is checked
        // before the note is set.
        m_dirty = true;
        if (save() && m_draft.valid())
            m_note->setText(u"[%1] を保存しました。"_s.arg(m_draft.code()));
    });
    saveAction->setObjectName(u"save"_s);
    QAction *deleteAction = m_toolbar->addAction(u"削除"_s, this, &frmKamoku::deleteGroup);
    deleteAction->setObjectName(u"delete"_s);
    QAction *inputAction = m_toolbar->addAction(u"コマ入れ"_s, this, &frmKamoku::komaIre);
    inputAction->setObjectName(u"input"_s);
    QAction *timeDell = m_toolbar->addAction(events() ? u"コマ削除"_s : u"時間割削除"_s, this,
                                             &frmKamoku::takeOutOfTimetable);
    timeDell->setObjectName(u"timedell"_s);
    // applyEditEnabled matches the object name "end", so this action stays enabled when editing is
    // off.
    m_toolbar->addAction(u"終了"_s, this, &QDialog::close)->setObjectName(u"end"_s);
    // What the last command did, where the eye is; cleared when another group is shown.
    m_note = new QLabel(this);
    m_note->setObjectName(u"lblNote"_s);
    m_note->setContentsMargins(12, 0, 0, 0);
    m_toolbar->addWidget(m_note);

    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs);
    auto *editor = new QWidget;
    m_tabs->addTab(editor, events() ? u"行事等の設定"_s : u"同時展開の編集"_s);
    auto *grid = new QGridLayout(editor);

    // Left column: grade, group, name, count, classes.
    auto *left = new QVBoxLayout;
    auto *gradeFrame = new QGroupBox(u"学年"_s);
    m_combo1 = new QComboBox;
    // The empty first item makes the combo index equal the grade (1 to 3), which is how showGroup
    // and the handlers use it.
    m_combo1->addItems({QString(), u"1年"_s, u"2年"_s, u"3年"_s});
    (new QVBoxLayout(gradeFrame))->addWidget(m_combo1);
    auto *groupFrame = new QGroupBox(events() ? u"行事名"_s : u"選択名"_s);
    m_combo2 = new QComboBox;
    m_combo2->addItem(QString());
    // Combo index j stands for group number j, shown as groupLetter(j); index 0 means no group.
    for (int j = 1; j <= 52; ++j)
        m_combo2->addItem(groupLetter(j));
    (new QVBoxLayout(groupFrame))->addWidget(m_combo2);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(u"名称"_s));
    m_text2 = new QLineEdit;
    nameRow->addWidget(m_text2);
    auto *countFrame = new QGroupBox(u"単位数"_s);
    auto *countLayout = new QHBoxLayout(countFrame);
    m_combo3 = new QComboBox;
    m_combo3->setEditable(true);
    // An event takes place at most six times.
    for (int n = 0; n <= (events() ? 6 : 9); ++n)
        m_combo3->addItem(QString::number(n));
    // Room for the figure and the arrow, and a list as wide as the box.
    m_combo3->setMinimumContentsLength(4);
    // The popup list is made at least as wide as the box itself.
    m_combo3->view()->setMinimumWidth(m_combo3->minimumSizeHint().width());
    m_check2 = new QCheckBox(u"連続"_s);
    m_check2->setVisible(!events());
    countLayout->addWidget(m_combo3);
    countLayout->addWidget(m_check2);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(u"背景色"_s));
    m_combo6 = new QComboBox;
    m_combo6->addItem(QString());
    // Index 0 is empty, so colorIndex 0 means no colour and index i stands for entry i of
    // KyoukaList.
    for (int i = 1; i <= m_ctx.settings.KyoukaCount; ++i)
        m_combo6->addItem(m_ctx.settings.KyoukaList[i]);
    colorRow->addWidget(m_combo6);
    auto *classFrame = new QGroupBox(events() ? u"対象ｸﾗｽ"_s : u"対象"_s);
    auto *classLayout = new QGridLayout(classFrame);
    for (int c = 1; c <= 12; ++c) {
        m_classes[c] = new QCheckBox(QString(c < 10 ? u" %1組"_s : u"%1組"_s).arg(c));
        keepPlaceWhenHidden(m_classes[c]);
        // Three boxes per row: class 7 goes to row 2, column 0, and class 12 to row 3, column 2.
        classLayout->addWidget(m_classes[c], (c - 1) / 3, (c - 1) % 3);
        connect(m_classes[c], &QCheckBox::toggled, this, &frmKamoku::markDirty);
    }
    left->addWidget(gradeFrame);
    left->addWidget(groupFrame);
    left->addLayout(nameRow);
    left->addWidget(countFrame);
    left->addLayout(colorRow);
    left->addWidget(classFrame);
    left->addStretch();
    grid->addLayout(left, 0, 0, 2, 1);

    // Middle: the lessons.
    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(events() ? u"教員/名称/場所"_s : u"授業担当の教員/科目名/場所"_s));
    auto *teacherFrame = new QGroupBox(u"教員の指定"_s);
    auto *teacherLayout = new QVBoxLayout(teacherFrame);
    m_sheet = new SheetGrid;
    m_sheet->setCols(4);
    m_sheet->setRows(1);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(1);
    const QStringList headings{u"教員名"_s, u"科目名"_s, u"教室ｺｰﾄﾞ"_s, u"教室名"_s};
    const double widths[] = {9, 7, 5, 7};
    for (int c = 0; c < 4; ++c) {
        m_sheet->setTextMatrix(0, c, headings[c]);
        m_sheet->setColWidth(c, widths[c]);
    }
    m_sheet->setRowHeight(0, 2.2);
    m_sheet->setMinimumSize(380, 300);
    // The cell editor is hidden until EditStart opens it over a subject cell, and it takes at most
    // 6 characters.
    m_text1 = new CellEditor(m_sheet);
    m_text1->setMaxLength(6);
    m_text1->hide();
    teacherLayout->addWidget(m_sheet);
    middle->addWidget(teacherFrame);
    auto *memoRow = new QHBoxLayout;
    auto *memoLabel = new QLabel(u"メモ"_s);
    memoRow->addWidget(memoLabel);
    m_text3 = new QPlainTextEdit;
    m_text3->setMaximumHeight(60);
    memoRow->addWidget(m_text3);
    // An event keeps the memo it has; it is neither shown nor written.
    memoLabel->setVisible(!events());
    m_text3->setVisible(!events());
    middle->addLayout(memoRow);
    grid->addLayout(middle, 0, 1, 2, 1);

    // Right: teachers to choose from, the arrows and the special rooms.
    auto *right = new QVBoxLayout;
    m_combo5 = new QComboBox;
    // Index 0 is the unfiltered entry; index i is compared in fillTeacherList with a teacher's
    // duty code (events) or subject code (otherwise).
    if (events()) {
        // The teachers of an event are chosen by their duty.
        m_combo5->addItem(u"全　員"_s);
        for (int i = 1; i <= kListSize; ++i)
            m_combo5->addItem(m_ctx.settings.BunshouList[i]);
    } else {
        m_combo5->addItem(u"全教科"_s);
        for (int i = 1; i <= m_ctx.settings.KyoukaCount; ++i)
            m_combo5->addItem(m_ctx.settings.KyoukaList[i]);
    }
    right->addWidget(m_combo5);
    auto *arrows = new QHBoxLayout;
    auto *command3 = new QPushButton(u"→"_s);
    auto *command5 = new QPushButton(u"←"_s);
    command3->setToolTip(u"選んだ教員を追加します"_s);
    command5->setToolTip(u"選んでいる行の教員を外します"_s);
    arrows->addWidget(command5);
    arrows->addWidget(command3);
    m_list1 = new QListWidget;
    right->addWidget(m_list1);
    right->addLayout(arrows);
    right->addWidget(new QLabel(u"特別教室ｺｰﾄﾞ"_s));
    m_list3 = new QListWidget;
    // List row r - 1 stands for room r, which is why the double-click handler below stores
    // currentRow() + 1.
    for (int r = 1; r <= 40; ++r)
        m_list3->addItem(RightByte(QString::number(r), 2) + m_ctx.settings.RoomName[r]);
    right->addWidget(m_list3);
    grid->addLayout(right, 0, 2, 2, 1);

    // Fixed places.
    auto *placeFrame = new QGroupBox(u"時間割"_s);
    auto *placeLayout = new QGridLayout(placeFrame);
    // Nine day/period pairs; updatePairs shows only as many as the lesson count, and hidden pairs
    // keep their space.
    for (int i = 0; i < 9; ++i) {
        m_day[i] = new QComboBox;
        m_time[i] = new QComboBox;
        keepPlaceWhenHidden(m_day[i]);
        keepPlaceWhenHidden(m_time[i]);
        placeLayout->addWidget(new QLabel(QString::number(i + 1)), i, 0);
        placeLayout->addWidget(m_day[i], i, 1);
        placeLayout->addWidget(m_time[i], i, 2);
        // Picking a day rebuilds that pair's period list from the day's period count and clears
        // the period, so no period from the previous day is kept. m_placeDays maps the combo index
        // to a timetable day.
        connect(m_day[i], &QComboBox::activated, this, [this, i] {
            m_time[i]->clear();
            const int day = m_placeDays.value(m_day[i]->currentIndex());
            for (int p = 1; p <= m_timetable.periodCount(day); ++p)
                m_time[i]->addItem(QString::number(p) + u"限"_s);
            m_time[i]->setCurrentIndex(-1);
            markDirty();
        });
        connect(m_time[i], &QComboBox::activated, this, &frmKamoku::markDirty);
    }
    auto *command1 = new QPushButton(u"削除"_s);
    command1->setToolTip(u"曜日と時間の指定を消します"_s);
    placeLayout->addWidget(command1, 9, 1, 1, 2);
    grid->addWidget(placeFrame, 0, 3, 2, 1);

    // Tab 1: the list of all groups.
    auto *listPage = new QWidget;
    m_tabs->addTab(listPage, u"同時展開一覧"_s);
    m_tabs->setTabVisible(1, !events());
    auto *listLayout = new QVBoxLayout(listPage);
    auto *listTop = new QHBoxLayout;
    m_combo4 = new QComboBox;
    m_combo4->addItems({u"全学年"_s, u"第1学年"_s, u"第2学年"_s, u"第3学年"_s});
    // With no choice, buildList shows an empty one-column grid and the print button stays
    // disabled.
    m_combo4->setCurrentIndex(-1);
    m_command4 = new QPushButton(u"印刷"_s);
    m_command4->setEnabled(false);
    listTop->addWidget(m_combo4);
    listTop->addWidget(m_command4);
    listTop->addStretch();
    listLayout->addLayout(listTop);
    m_grid1 = new SheetGrid;
    m_grid1->setRows(1);
    m_grid1->setCols(1);
    m_grid1->setFixedRows(1);
    listLayout->addWidget(m_grid1);

    // applyEditEnabled switches these widgets on and off together with the toolbar actions.
    m_editWidgets = {countFrame, placeFrame, classFrame, command3, command5, m_text2, command1};

    // Wiring.
    connect(m_combo1, &QComboBox::activated, this, [this](int g) {
        // The group being left is saved before the visible class boxes are changed for the new
        // grade; another group is shown only once both grade and group are chosen.
        save();
        for (int c = 1; c <= 12; ++c)
            m_classes[c]->setVisible(g >= 1 && c <= m_ctx.settings.ClassCount[g]);
        if (g >= 1 && m_combo2->currentIndex() >= 1)
            showGroup(g, m_combo2->currentIndex());
    });
    connect(m_combo2, &QComboBox::activated, this, [this](int j) {
        save();
        // Only the "#" groups are events.
        const int first = groupNumbers(m_scope).front();
        // A group index below the scope's first number is raised to that number, so the boxes
        // cannot show a group outside the scope.
        if (j >= 0 && j < first) {
            j = first;
            m_combo2->setCurrentIndex(j);
        }
        if (j >= 1 && m_combo1->currentIndex() >= 1)
            showGroup(m_combo1->currentIndex(), j);
    });
    connect(m_combo3, &QComboBox::currentTextChanged, this, [this] {
        updatePairs();
        // An event that takes place concerns the whole grade, until the user says otherwise.
        if (m_loaded && events() && LeadingNumber(m_combo3->currentText()) > 0) {
            // qBound keeps the grade within 1..3 for indexing ClassCount, even while the draft has
            // no valid grade.
            const int g = qBound(1, m_draft.grade, 3);
            for (int c = 1; c <= m_ctx.settings.ClassCount[g] && c <= 12; ++c)
                m_classes[c]->setChecked(true);
        }
        markDirty();
    });
    connect(m_check2, &QCheckBox::toggled, this, &frmKamoku::markDirty);
    connect(m_combo6, &QComboBox::activated, this, &frmKamoku::markDirty);
    connect(m_text2, &QLineEdit::textEdited, this, &frmKamoku::markDirty);
    connect(m_text3, &QPlainTextEdit::textChanged, this, &frmKamoku::markDirty);
    connect(m_combo5, &QComboBox::activated, this, [this] {
        fillTeacherList();
        fillDayBoxes();
    });
    connect(command3, &QPushButton::clicked, this, [this] {
        addTeacher(m_list1->currentRow());
        // Several teachers are added one after another.
        if (events() && m_list1->currentRow() + 1 < m_list1->count())
            m_list1->setCurrentRow(m_list1->currentRow() + 1);
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_ctx.editEnabled())
            addTeacher(m_list1->currentRow());
    });
    connect(command5, &QPushButton::clicked, this, &frmKamoku::removeCurrentLesson);
    connect(command1, &QPushButton::clicked, this, [this] {
        // Only the pairs that are visible (the first n, where n is the lesson count) are cleared.
        const int n = qBound(0, LeadingNumber(m_combo3->currentText()), 9);
        for (int i = 0; i < n; ++i) {
            m_day[i]->setCurrentIndex(-1);
            m_time[i]->setCurrentIndex(-1);
        }
        markDirty();
    });
    connect(m_list3, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = m_sheet->row();
        if (!m_ctx.editEnabled() || row < 1 || row > m_draft.lessons.size())
            return;
        m_draft.lessons[row - 1].room = m_list3->currentRow() + 1;
        refreshGrid();
        markDirty();
    });
    connect(m_sheet, &SheetGrid::keyTyped, this, &frmKamoku::gridKey);
    auto *editMenu = new QMenu(u"編集(&E)"_s, this);
    editMenu->addAction(u"コピー(&C)"_s, this, [this] { SelCopy(m_sheet); });
    editMenu->addAction(u"切り取り(&X)"_s, this, &frmKamoku::cutCells);
    editMenu->addAction(u"貼り付け(&P)"_s, this, &frmKamoku::pasteCells);
    // After an undo, the current group is reloaded so the controls match the restored data.
    new UndoMenu(m_ctx, editMenu, this, [this] { showGroup(m_draft.grade, m_draft.number); });
    connect(m_sheet, &SheetGrid::mouseUp, this,
            [this, editMenu](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                if (button == Qt::RightButton)
                    editMenu->popup(QCursor::pos());
            });
    // Delete in the subject or room column clears the selection like Cut and also copies it.
    connect(m_sheet, &SheetGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Delete && m_ctx.editEnabled() &&
            (m_sheet->col() == ColSubject || m_sheet->col() == ColRoom)) {
            cutCells();
            e->accept();
        }
    });
    // Moving to another cell ends digit entry, so the next digit typed in a room cell starts a new
    // number instead of extending the old one.
    connect(m_sheet, &SheetGrid::currentCellChanged, this, [this] { m_appending = false; });
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int col) {
        if (m_ctx.editEnabled() && col == ColSubject && row >= 1)
            EditStart(m_sheet, m_text1, 0);
    });
    // A subject that fieldProblem rejects is reported, and refreshGrid puts the old text back. An
    // accepted subject is stored at once through save().
    connect(m_text1, &CellEditor::committed, this, [this](int row, int, const QString &text) {
        if (row < 1 || row > m_draft.lessons.size())
            return;
        const QString subject = Narrow(text).trimmed();
        if (const QString p = fieldProblem(subject, kSubjectBytes, u"科目名"_s); !p.isEmpty()) {
            showMessage(p);
            refreshGrid();
            return;
        }
        m_draft.lessons[row - 1].subject = subject;
        markDirty();
        save();
        refreshGrid();
    });
    connect(m_text1, &CellEditor::keyPressed, this, [this](QKeyEvent *e) {
        if (EditKey(m_sheet, m_text1, e->key()))
            e->accept();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) {
            // The current group is saved so the list includes its latest edits; the first visit
            // selects all grades.
            save();
            if (m_combo4->currentIndex() < 0)
                m_combo4->setCurrentIndex(0);
            buildList();
        }
    });
    connect(m_combo4, &QComboBox::activated, this, &frmKamoku::buildList);
    connect(m_command4, &QPushButton::clicked, this, &frmKamoku::printList);
    // Double-clicking a list row opens that group on the editing tab.
    connect(m_grid1, &SheetGrid::doubleClicked, this, [this](int row, int) {
        if (row < 1 || row > m_listRows.size())
            return;
        showGroup(m_listRows[row - 1].grade, m_listRows[row - 1].number);
        m_tabs->setCurrentIndex(0);
    });
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmKamoku::applyEditEnabled);

    // The teacher list and day boxes must be filled before showGroup, because fillControls looks
    // up days in m_placeDays.
    fillTeacherList();
    fillDayBoxes();
    applyEditEnabled();
    showGroup(1, groupNumbers(m_scope).front());
    resize(1180, 640);
}

frmKamoku::~frmKamoku() = default;

void frmKamoku::showMessage(const QString &text)
{
    QMessageBox::information(this, windowTitle(), text);
}

// The "end" action is never disabled, so the window can always be closed.
void frmKamoku::applyEditEnabled()
{
    const bool edit = m_ctx.editEnabled();
    for (QWidget *w : m_editWidgets)
        w->setEnabled(edit);
    for (QAction *a : m_toolbar->actions()) {
        if (a->objectName() != u"end"_s)
            a->setEnabled(edit);
    }
}

// Master records 1 to 100 are scanned, skipping those without a name, a positive id or a positive
// subject code. m_listRecords holds the record number for each list row, so list row i stands for
// record m_listRecords[i]. With filter 3, only teachers whose code (duty code for events, subject
// code otherwise) is 3 are listed.
void frmKamoku::fillTeacherList()
{
    m_list1->clear();
    m_listRecords.clear();
    const int filter = m_combo5->currentIndex();
    for (int r = 1; r <= 100; ++r) {
        const MasterRec &rec = m_records->master(r);
        if (rec.name.isEmpty() || rec.id <= 0 || rec.subjectCode <= 0)
            continue;
        if (filter > 0 && (events() ? rec.dutyCode : rec.subjectCode) != filter)
            continue;
        m_list1->addItem(rec.name);
        m_listRecords.append(r);
    }
}

void frmKamoku::fillDayBoxes()
{
    const bool wasLoaded = m_loaded;
    // m_loaded is held false while the boxes are rebuilt so the rebuild does not count as an edit,
    // and is then restored to its earlier value.
    m_loaded = false;
    m_placeDays.clear();
    if (m_timetable.isSpecial()) {
        // Each special day with periods stands for itself; a day without any is left out.
        for (int d = 1; d <= m_timetable.dayCount(); ++d) {
            if (m_timetable.periodCount(d) > 0)
                m_placeDays << d;
        }
    } else {
        // A normal timetable always offers days 1 to 5, plus day 6 when it has periods: with six
        // days and none on day 6, only days 1 to 5 are listed.
        for (int d = 1; d <= qMin(6, m_timetable.dayCount()); ++d) {
            if (m_timetable.periodCount(d) > 0 || d <= 5)
                m_placeDays << d;
        }
    }
    for (int i = 0; i < 9; ++i) {
        const int day = m_day[i]->currentIndex();
        m_day[i]->clear();
        for (const int d : std::as_const(m_placeDays))
            m_day[i]->addItem(m_timetable.dayHeading(d));
        // The previous selection is restored by position in the list, not by day number.
        m_day[i]->setCurrentIndex(day);
    }
    m_loaded = wasLoaded;
}

void frmKamoku::markDirty()
{
    if (m_loaded)
        m_dirty = true;
}

// The draft is replaced without saving, so callers that must keep edits call save() first.
// m_loaded is false while the controls are set, and m_dirty is cleared afterwards, so the new
// group starts clean.
void frmKamoku::showGroup(int grade, int number)
{
    if (m_note)
        m_note->clear();
    m_loaded = false;
    m_draft = m_editor->load(grade, number);
    m_combo1->setCurrentIndex(grade);
    m_combo2->setCurrentIndex(number);
    fillControls();
    m_dirty = false;
    m_loaded = true;
}

// placeDay is stored as the day minus one, with -1 for none. placeDay 2 becomes day 3 and selects
// the position of 3 in m_placeDays. placePeriod is the zero-based index in the period list and is
// kept only when it is below the number of periods; for example, 6 on a day with 6 periods becomes
// -1.
void frmKamoku::fillControls()
{
    const int classCount = m_ctx.settings.ClassCount[qBound(1, m_draft.grade, 3)];
    for (int c = 1; c <= 12; ++c) {
        m_classes[c]->setChecked(m_draft.classes[c]);
        m_classes[c]->setVisible(c <= classCount);
    }
    m_text3->setPlainText(m_draft.memo);
    m_text2->setText(m_draft.name);
    m_combo3->setCurrentIndex(qBound(0, m_draft.periods, 9));
    m_combo3->setEditText(QString::number(m_draft.periods));
    m_check2->setChecked(m_draft.consecutive);
    m_combo6->setCurrentIndex(m_draft.colorIndex);
    for (int i = 0; i < 9; ++i) {
        m_day[i]->setCurrentIndex(m_placeDays.indexOf(m_draft.placeDay[i] + 1));
        m_time[i]->clear();
        const int day = m_draft.placeDay[i] + 1;
        for (int p = 1; day >= 1 && p <= m_timetable.periodCount(day); ++p)
            m_time[i]->addItem(QString::number(p) + u"限"_s);
        m_time[i]->setCurrentIndex(
            m_draft.placePeriod[i] < m_time[i]->count() ? m_draft.placePeriod[i] : -1);
    }
    updatePairs();
    refreshGrid();
}

void frmKamoku::updatePairs()
{
    // A count of 3 shows pairs 0 to 2 and hides the other six.
    const int n = qBound(0, LeadingNumber(m_combo3->currentText()), 9);
    for (int i = 0; i < 9; ++i) {
        m_day[i]->setVisible(i < n);
        m_time[i]->setVisible(i < n);
    }
}

// Redraw is off while rows are rewritten; the room code and room name are left blank when room is
// 0.
void frmKamoku::refreshGrid()
{
    m_sheet->setRedraw(false);
    m_sheet->setRows(1 + m_draft.lessons.size());
    for (int k = 0; k < m_draft.lessons.size(); ++k) {
        const GroupLesson &l = m_draft.lessons[k];
        m_sheet->setTextMatrix(k + 1, ColTeacher, m_records->Name(m_records->IdIndex(l.teacherId)));
        m_sheet->setTextMatrix(k + 1, ColSubject, l.subject);
        m_sheet->setTextMatrix(k + 1, ColRoom, l.room > 0 ? QString::number(l.room) : QString());
        m_sheet->setTextMatrix(k + 1, ColRoomName,
                               l.room > 0 ? m_records->roomName(l.room) : QString());
        m_sheet->setRowHeight(k + 1, 1.5);
    }
    m_sheet->setRedraw(true);
}

// The reverse of fillControls: a day index is turned back into a timetable day through m_placeDays
// and stored minus one. With m_placeDays [1..5], index 0 gives placeDay 0. An empty day stores -1
// for both day and period.
void frmKamoku::takeControls()
{
    for (int c = 1; c <= 12; ++c)
        m_draft.classes[c] = m_classes[c]->isChecked();
    m_draft.memo = m_text3->toPlainText().trimmed();
    m_draft.name = m_text2->text().trimmed();
    m_draft.periods = qBound(0, LeadingNumber(m_combo3->currentText()), 9);
    m_draft.consecutive = m_check2->isChecked();
    m_draft.colorIndex = qMax(0, m_combo6->currentIndex());
    for (int i = 0; i < 9; ++i) {
        const int index = m_day[i]->currentIndex();
        m_draft.placeDay[i] = index < 0 ? -1 : m_placeDays.value(index) - 1;
        m_draft.placePeriod[i] = index < 0 ? -1 : m_time[i]->currentIndex();
    }
}

// Returns true without storing when nothing is dirty, editing is off or the draft is invalid. Only
// a failed store returns false, and closeEvent uses that to keep the window open.
bool frmKamoku::save()
{
    if (!m_dirty || !m_ctx.editEnabled() || !m_draft.valid())
        return true;
    takeControls();
    if (events())
        GroupEditor::nameUnnamedLessons(m_draft);
    QString error;
    if (!m_editor->store(m_draft, &m_timetable, &error)) {
        showMessage(error);
        return false;
    }
    m_dirty = false;
    if (events())
        refreshGrid(); // unnamed lessons took the event's name
    return true;
}

void frmKamoku::addTeacher(int listRow)
{
    // A teacher already in the group is refused, and so is a group that already has kGroupLessons
    // lessons. The new lesson has an empty subject and room 0, and the cursor moves to its subject
    // cell, which is row size() because row 0 holds the headings.
    if (!m_loaded || listRow < 0 || listRow >= m_listRecords.size())
        return;
    const int id = m_records->Id(m_listRecords[listRow]);
    for (const GroupLesson &l : m_draft.lessons) {
        if (l.teacherId == id) {
            showMessage(u"この教員は既に選択されています。"_s);
            return;
        }
    }
    if (m_draft.lessons.size() >= kGroupLessons) {
        showMessage(
            u"同時展開 [%1] の授業は%2件までです。"_s.arg(m_draft.code()).arg(kGroupLessons));
        return;
    }
    m_draft.lessons.append({id, QString(), 0});
    refreshGrid();
    m_sheet->setCurrentCell(m_draft.lessons.size(), ColSubject);
    markDirty();
}

void frmKamoku::removeCurrentLesson()
{
    const int row = m_sheet->row();
    // Removes the lesson on the current row; the rows below it move up one row.
    if (!m_loaded || row < 1 || row > m_draft.lessons.size())
        return;
    m_draft.lessons.removeAt(row - 1);
    refreshGrid();
    markDirty();
}

// Key 13 is Enter. In the subject column, any other key opens the editor with that key. In the
// room column, Enter moves down, and digits or '.' build the room code while m_appending is set:
// typing 1 then 2 gives room 12, while 3, 1, 6 gives 316, which is above 315, so the room becomes
// 0 and the text is cleared.
void frmKamoku::gridKey(int key)
{
    if (!m_ctx.editEnabled())
        return;
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    if (row < 1 || row > m_draft.lessons.size())
        return;
    if (col == ColSubject) {
        if (key != 13)
            EditStart(m_sheet, m_text1, key);
        return;
    }
    if (col != ColRoom)
        return;
    if (key == 13) {
        m_sheet->moveCurrent(1, 0);
        return;
    }
    if ((key < '0' || key > '9') && key != '.')
        return;
    QString text = m_appending ? m_sheet->text() + QChar(key) : QString(QChar(key));
    m_appending = true;
    int room = LeadingNumber(text);
    if (room > 315) {
        room = 0;
        text.clear();
    }
    m_draft.lessons[row - 1].room = room;
    m_sheet->setText(text);
    m_sheet->setTextMatrix(row, ColRoomName, room > 0 ? m_records->roomName(room) : QString());
    markDirty();
}

// The selection is copied, then the subject and room of each selected lesson row whose block
// covers those columns are cleared. Teachers stay, and rows are limited to 1 through the number of
// lessons.
void frmKamoku::cutCells()
{
    if (!m_ctx.editEnabled())
        return;
    const CellBlock block = m_sheet->selection();
    SelCopy(m_sheet);
    for (int r = qMax(1, block.top()); r <= qMin(int(m_draft.lessons.size()), block.bottom());
         ++r) {
        if (block.left() <= ColSubject && block.right() >= ColSubject)
            m_draft.lessons[r - 1].subject.clear();
        if (block.left() <= ColRoom && block.right() >= ColRoom)
            m_draft.lessons[r - 1].room = 0;
    }
    markDirty();
    save();
    refreshGrid();
}

// Pasted rows outside the lessons are skipped. A subject that fieldProblem rejects stops the paste
// with a message, and a room outside 1..315 becomes 0.
void frmKamoku::pasteCells()
{
    if (!m_ctx.editEnabled())
        return;
    const PasteBuffer buffer = ClipPaste(m_sheet);
    for (int r = buffer.firstRow(); r <= buffer.lastRow(); ++r) {
        if (r < 1 || r > m_draft.lessons.size())
            continue;
        GroupLesson &lesson = m_draft.lessons[r - 1];
        if (buffer.has(r, ColSubject)) {
            const QString subject = buffer.isBlank(r, ColSubject)
                                        ? QString()
                                        : Narrow(buffer.text(r, ColSubject)).trimmed();
            if (const QString p = fieldProblem(subject, kSubjectBytes, u"科目名"_s); !p.isEmpty()) {
                showMessage(p);
                return;
            }
            lesson.subject = subject;
        }
        if (buffer.has(r, ColRoom)) {
            const int room =
                buffer.isBlank(r, ColRoom) ? 0 : LeadingNumber(buffer.text(r, ColRoom));
            lesson.room = room >= 1 && room <= 315 ? room : 0;
        }
    }
    markDirty();
    save();
    refreshGrid();
}

// The group is stored first (forced dirty) and nothing is placed if that fails. m_placement, when
// set, does the whole placement; otherwise m_placementSlots picks the slots and replaceInto writes
// them, with an empty slot list counting as failure.
void frmKamoku::komaIre()
{
    if (!m_ctx.editEnabled() || m_draft.lessons.isEmpty())
        return;
    m_dirty = true;
    if (!save())
        return;
    QString message;
    if (m_placement) {
        if (m_placement(m_draft, &message))
            m_note->setText(u"[%1] を時間割に入れました。"_s.arg(m_draft.code()));
        else
            showMessage(message);
        return;
    }
    const QList<int> slotList = m_placementSlots(m_draft, &message);
    if (slotList.isEmpty()) {
        showMessage(message);
        return;
    }
    if (!m_editor->replaceInto(*m_rules, m_timetable, m_draft.grade, m_draft.number, slotList,
                               &message)) {
        showMessage(message);
        return;
    }
    showMessage(u"成功しました！"_s);
}

// At least one class box must be ticked. m_removal, when set, does the removal; otherwise takeOut
// works on the group's code and a negative result counts as failure.
void frmKamoku::takeOutOfTimetable()
{
    if (!m_ctx.editEnabled() || m_draft.lessons.isEmpty())
        return;
    bool anyClass = false;
    for (int c = 1; c <= 12; ++c)
        anyClass = anyClass || m_classes[c]->isChecked();
    if (!anyClass) {
        showMessage(u"対象クラスを指定して下さい"_s);
        return;
    }
    if (!confirm(this, u"時間割から ["_s + m_draft.code() + u"] を削除します"_s,
                 QMessageBox::Information))
        return;
    QString error;
    if (m_removal) {
        if (!m_removal(m_draft, &error))
            showMessage(error);
        return;
    }
    if (m_editor->takeOut(m_timetable, m_draft.code(), &error) < 0)
        showMessage(error);
}

void frmKamoku::deleteGroup()
{
    if (!m_ctx.editEnabled() || !m_draft.valid())
        return;
    if (!confirm(this, u"同時展開科目 ["_s + m_draft.code() + u"] データを削除します"_s,
                 QMessageBox::Warning))
        return;
    QString error;
    if (!m_editor->remove(m_draft.grade, m_draft.number, &m_timetable, &error))
        showMessage(error);
    // m_dirty is cleared so the deleted draft is not stored again, then the grade's first group in
    // the scope is shown.
    m_dirty = false;
    showGroup(m_draft.grade, groupNumbers(m_scope).front());
}

// The grid has at least four columns, more when any row has more cells. The widths are 6, 7, 5 and
// 17, then 7 for each further column. With no choice, the grid is a single empty column.
void frmKamoku::buildList()
{
    const int choice = m_combo4->currentIndex();
    m_listRows = choice < 0 ? QList<GroupListRow>() : m_editor->list(choice, m_scope);
    const QStringList headings = GroupEditor::listHeadings();
    int cols = 4;
    for (const GroupListRow &row : m_listRows)
        cols = qMax(cols, int(row.cells.size()));
    m_grid1->setRedraw(false);
    m_grid1->clear();
    m_grid1->setCols(choice < 0 ? 1 : cols);
    m_grid1->setRows(1 + m_listRows.size());
    for (int c = 0; c < cols && choice >= 0; ++c) {
        m_grid1->setTextMatrix(0, c, headings.value(c));
        m_grid1->setColWidth(c, c == 0 ? 6 : c == 1 ? 7 : c == 2 ? 5 : c == 3 ? 17 : 7);
    }
    for (int r = 0; r < m_listRows.size(); ++r) {
        m_grid1->setRowHeight(r + 1, 3.5);
        for (int c = 0; c < m_listRows[r].cells.size(); ++c)
            m_grid1->setTextMatrix(r + 1, c, m_listRows[r].cells[c]);
    }
    m_grid1->setRedraw(true);
    m_command4->setEnabled(choice >= 0);
}

// The grid is printed cell by cell, with a thick rule after column 1. A thick rule goes above each
// row whose code starts with a character different from the last non-empty code: for codes 1A, 1B,
// 2A the rule comes above 2A, and also above the first row, since previous starts as a null
// character.
void frmKamoku::printList()
{
    if (m_listRows.isEmpty())
        return;
    PrintJob job;
    job.PrintTitle = NendoLabel(m_ctx.settings) + m_combo4->currentText() + u"同時展開一覧表"_s;
    job.HeadLines = 1;
    job.RowLines = 3;
    job.LastCol = m_grid1->cols() - 1;
    job.LastRow = m_grid1->rows() - 1;
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth.append(m_grid1->colWidth(c));
    printGrid(
        m_ctx, job,
        [this](PrintJob &j) {
            j.setColRule(1, Rule::Thick);
            QChar previous;
            for (int r = 0; r <= j.LastRow; ++r) {
                for (int c = 0; c <= j.LastCol; ++c)
                    j.setPrintCell(r, c, m_grid1->textMatrix(r, c));
                const QString code = m_grid1->textMatrix(r, 0);
                if (r >= 1 && !code.isEmpty() && code[0] != previous)
                    j.setRowRule(r, Rule::Thick);
                if (r >= 1 && !code.isEmpty())
                    previous = code[0];
            }
        },
        this);
}

void frmKamoku::closeEvent(QCloseEvent *event)
{
    // An open cell editor is committed first so its text reaches the draft before saving. If save
    // fails the close is cancelled; otherwise repairAll runs when editing is allowed.
    if (m_text1->isVisible())
        m_text1->commit();
    if (!save()) {
        event->ignore();
        return;
    }
    if (m_ctx.editEnabled())
        m_editor->repairAll();
    QDialog::closeEvent(event);
}

} // namespace soranowa
