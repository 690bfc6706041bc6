/*
 * The main proctoring window, with four tabs: room names, the exam layout (room counts, days,
 * periods, the room-use grid and dates), the member-by-slot table, and the room view with its
 * covers. All data goes through the one Proctoring member m_book. Each handler writes to the book
 * and then repaints the rows or columns it affected. While m_loading is set, the layout combos do
 * not write back, so ExamOpen can fill them from the file without saving anything. ToolBarSet
 * enables the widgets and actions gathered in m_editWidgets and m_editActions according to the
 * context's edit permission.
 */
#include "proctor/screens/frmKantoku.h"

#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "proctor/ProctorAssign.h"
#include "proctor/screens/frmAnswer.h"
#include "proctor/screens/frmPerson2.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// kEvenDay backs the even days in the room grid; kGreyDay backs days 2 and 4 in the table.
const QColor kEvenDay(255, 255, 128); // &H0080FFFF
const QColor kGreyDay(224, 224, 224); // &H00E0E0E0
// Columns after the slot columns 1..kExamSlots of the table: the exam's count, the total, and the
// hidden Master record number that ties each row to a member.
constexpr int kCountCol = 31;
constexpr int kTotalCol = 32;
constexpr int kRecordCol = 33;

// Tab captions in tab order; their indexes are the tab numbers that tabChanged, copyTable and
// printCurrent test.
const QStringList kTabCaptions = {u"受験教室の名前登録"_s, u"考査データ作成"_s, u"考査監督割表"_s,
                                  u"クラス別監督者一覧・表紙印刷"_s};
// Same order as DeleteKind, because confirmDelete casts the index straight to it.
const QStringList kDeleteItems = {u"監督のクラス"_s, u"出張"_s, u"年休"_s,
                                  u"予備"_s,         u"出題"_s, u"禁止日"_s};

// Table and grid column 1 holds slot index 0, because column 0 holds the names.
int slotOfCol(int col)
{
    return col - 1;
}

// Moves the focus through a ring of boxes with Enter / Down and Up.
class BoxRing : public QObject
{
public:
    // Filters key presses for every box. It is parented to the window, so it lives as long as the
    // boxes.
    BoxRing(QList<QLineEdit *> boxes, QObject *parent) : QObject(parent), m_boxes(std::move(boxes))
    {
        for (QLineEdit *box : m_boxes)
            box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Hidden boxes (days beyond the exam's) are left out of the ring.
        QList<QLineEdit *> ring;
        for (QLineEdit *box : m_boxes) {
            if (!box->isHidden())
                ring << box;
        }
        // A key on a box that is not in the visible ring is passed on untouched.
        const auto i = ring.indexOf(static_cast<QLineEdit *>(watched));
        if (i < 0)
            return false;
        int step = 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
            step = 1;
        else if (key == Qt::Key_Up)
            step = -1;
        if (step == 0)
            return false;
        // The index wraps around both ends. With five visible boxes, Down on the last goes to
        // index 0, and Up on the first goes to (0 - 1 + 5) % 5 = 4.
        ring[(i + step + ring.size()) % ring.size()]->setFocus();
        // Consuming the key keeps Enter and the arrows from reaching the line edit itself.
        return true;
    }

private:
    QList<QLineEdit *> m_boxes;
};

} // namespace

frmKantoku::frmKantoku(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_book(ctx)
{
    setObjectName(u"frmKantoku"_s);
    setWindowTitle(u"考査監督割作成"_s);
    setWindowFlag(Qt::Window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The indexes are refreshed before the member list and names are read.
    m_ctx.store.refreshIndexes();
    // Room texts must be loaded before the tabs are built, because buildRoomNamesTab fills its
    // boxes from them.
    m_book.RoomOpen();

    buildMenus();
    buildToolbar();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *strip = new QHBoxLayout;
    m_exam = new QComboBox(central);
    m_exam->setObjectName(u"cboKousa"_s);
    for (int e = 0; e < kExamCount; ++e)
        m_exam->addItem(m_book.examName(e));
    m_sameClass = new QCheckBox(u"同じクラスを監督しない"_s, central);
    m_sameClass->setObjectName(u"chkSameClass"_s);
    m_sameClass->setChecked(true);
    m_progress = new QProgressBar(central);
    m_progress->setRange(0, 100);
    m_progress->hide();
    strip->addWidget(m_exam);
    strip->addWidget(m_sameClass);
    strip->addWidget(m_progress, 1);
    strip->addStretch();
    layout->addLayout(strip);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(u"SSTab1"_s);
    m_tabs->addTab(buildRoomNamesTab(), kTabCaptions[0]);
    m_tabs->addTab(buildExamTab(), kTabCaptions[1]);
    m_tabs->addTab(buildTableTab(), kTabCaptions[2]);
    m_tabs->addTab(buildRoomViewTab(), kTabCaptions[3]);
    layout->addWidget(m_tabs, 1);
    setCentralWidget(central);

    connect(m_tabs, &QTabWidget::currentChanged, this, &frmKantoku::tabChanged);
    connect(m_exam, &QComboBox::currentIndexChanged, this, &frmKantoku::examChanged);
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmKantoku::ToolBarSet);

    // m_loading is still set here, so tabChanged returns at once; it is called directly further
    // down, once everything is set up.
    m_tabs->setCurrentIndex(2);
    m_loading = false;
    const int code = std::clamp(m_ctx.settings.KousaCode, 0, kExamCount - 1);
    // If the combo already shows the code, setCurrentIndex would emit nothing, so examChanged is
    // called directly.
    if (m_exam->currentIndex() == code)
        examChanged(code);
    else
        m_exam->setCurrentIndex(code);
    ToolBarSet();
    tabChanged(2);
    resize(1180, 760);
    QApplication::restoreOverrideCursor();
    // Queued so the problems are shown after the window has been built and shown, not from inside
    // the constructor.
    if (!m_book.problems().isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { tell(m_book.problems().join(u'\n')); }, Qt::QueuedConnection);
}

frmKantoku::~frmKantoku() = default;

frmAnswer *frmKantoku::answerScreen() const
{
    return m_answer;
}

void frmKantoku::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    // The data-protection entry is added to the File menu as DataProtection sets it up.
    auto *protection = new DataProtection(m_ctx, file, this);
    protection->action()->setObjectName(u"mnuSaveOk"_s);
    file->addSeparator();
    QAction *init = file->addAction(u"データの初期化"_s, this, &frmKantoku::confirmInit);
    init->setObjectName(u"mnuInit"_s);
    QAction *kdel = file->addAction(u"考査監督データ(監督クラス・年休等)の削除"_s, this,
                                    &frmKantoku::confirmDeleteExam);
    kdel->setObjectName(u"mnuKdel"_s);
    QMenu *byKind = file->addMenu(u"考査監督データごとの削除"_s);
    for (int i = 0; i < kDeleteItems.size(); ++i) {
        QAction *a = byKind->addAction(kDeleteItems[i], this, [this, i] { confirmDelete(i); });
        a->setObjectName(u"mnuDelKoumoku%1"_s.arg(i));
    }
    QAction *person = file->addAction(u"職員の監督学年の振り分け"_s, this, &frmKantoku::openDuties);
    person->setObjectName(u"mnuPerson"_s);
    QAction *check = file->addAction(u"データチェック(&D)"_s, this, &frmKantoku::checkTable);
    check->setObjectName(u"mnuCheck"_s);
    file->addSeparator();
    m_printAction = file->addAction(u"印刷(&P)"_s, this, &frmKantoku::printCurrent);
    m_printAction->setObjectName(u"mnuPrint"_s);
    QAction *end = file->addAction(u"終了(&X)"_s, this, &QWidget::close);
    end->setObjectName(u"mnuEnd"_s);
    // The entries that change data; ToolBarSet disables them while editing is not allowed.
    m_editActions << init << kdel << byKind->menuAction() << person;

    m_editMenu = menuBar()->addMenu(u"編集(&E)"_s);
    m_infoAction = m_editMenu->addAction(QString());
    m_infoAction->setEnabled(false);
    m_editMenu->addSeparator();
    // After an undo or redo the table is reread and the room view emptied, because both may show
    // data the undo replaced.
    new UndoMenu(m_ctx, m_editMenu, this, [this] {
        SheetDisp();
        ClassDispInit();
    });
    // WidgetWithChildrenShortcut limits the shortcuts to this window and its child widgets.
    auto add = [this](const QString &caption, auto slot, QKeySequence keys = {}) {
        QAction *a = m_editMenu->addAction(caption, this, slot);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_editActions << a;
        return a;
    };
    add(u"切り取り(&X)"_s, &frmKantoku::cutCells, QKeySequence::Cut);
    // Copy is kept out of m_editActions, so it still works while editing is off.
    QAction *copy = m_editMenu->addAction(u"コピー(&C)"_s, this, [this] { SelCopy(m_table); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    add(u"貼り付け(&P)"_s, &frmKantoku::pasteCells, QKeySequence::Paste);
    m_editMenu->addSeparator();
    const std::pair<QString, MarkCommand> marks[] = {
        {u"年休"_s, MarkCommand::AnnualLeave},    {u"出張"_s, MarkCommand::Trip},
        {u"出題"_s, MarkCommand::Setting},        {u"代休"_s, MarkCommand::CompLeave},
        {u"予備1"_s, MarkCommand::Reserve1},      {u"予備2"_s, MarkCommand::Reserve2},
        {u"禁止日"_s, MarkCommand::ForbiddenDay}, {u"禁止時間"_s, MarkCommand::ForbiddenPeriod},
        {u"教務予備"_s, MarkCommand::Office},
    };
    for (const auto &[caption, command] : marks)
        add(caption, [this, command = command] { applyMark(command); });
    m_editMenu->addSeparator();
    // Its caption is filled in by updateEditMenu each time the menu opens.
    m_dayDelete = add(QString(), &frmKantoku::deleteDay);
    connect(m_editMenu, &QMenu::aboutToShow, this, &frmKantoku::updateEditMenu);
}

void frmKantoku::buildToolbar()
{
    QToolBar *bar = addToolBar(u"Toolbar1"_s);
    bar->setObjectName(u"Toolbar1"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto add = [&](const QString &key, const QString &caption, QStyle::StandardPixmap icon,
                   auto slot) {
        QAction *a = bar->addAction(style()->standardIcon(icon), caption, this, slot);
        a->setObjectName(key);
        return a;
    };
    m_editActions << add(u"buntan"_s, u"監督分担"_s, QStyle::SP_FileDialogDetailedView,
                         &frmKantoku::openDuties);
    m_printButton =
        add(u"print"_s, u"印刷"_s, QStyle::SP_DialogSaveButton, &frmKantoku::printCurrent);
    m_copyButton =
        add(u"copy"_s, u"表のコピー"_s, QStyle::SP_FileDialogContentsView, &frmKantoku::copyTable);
    add(u"end"_s, u"終了"_s, QStyle::SP_DialogCloseButton, &QWidget::close);
}

QWidget *frmKantoku::buildRoomNamesTab()
{
    auto *tab = new QWidget;
    tab->setStyleSheet(
        u"QLineEdit { background: white; } QLineEdit:focus { background: #FFFF80; }"_s);
    auto *layout = new QHBoxLayout(tab);
    auto *grid = new QGridLayout;
    QList<QLineEdit *> boxes;
    for (int g = 0; g < 3; ++g) {
        grid->addWidget(new QLabel(QStringList{u"１年"_s, u"２年"_s, u"３年"_s}[g], tab), 0, g);
        // Twenty boxes per grade, so box i = g * 20 + c edits room i + 1.
        for (int c = 0; c < 20; ++c) {
            const int i = g * 20 + c;
            auto *box = new QLineEdit(m_book.roomText(i + 1), tab);
            box->setObjectName(u"txtRoom%1"_s.arg(i));
            box->setMaxLength(4);
            box->setFixedWidth(80);
            // Every keystroke goes into the book at once; the room texts reach the file through
            // RoomSave when the window closes.
            connect(box, &QLineEdit::textChanged, this,
                    [this, i](const QString &text) { m_book.setRoomText(i + 1, text); });
            grid->addWidget(box, c + 1, g);
            m_roomBoxes[size_t(i)] = box;
            m_editWidgets << box;
            boxes << box;
        }
    }
    new BoxRing(boxes, this);
    layout->addLayout(grid);
    auto *side = new QVBoxLayout;
    auto *strip = new QPushButton(u"教室名からスペースを取る"_s, tab);
    strip->setObjectName(u"cmdSpace"_s);
    // After the blanks are removed the boxes are refilled; setText sends each cleaned text back
    // through textChanged to setRoomText unchanged.
    connect(strip, &QPushButton::clicked, this, [this] {
        m_book.removeRoomBlanks();
        for (int i = 0; i < kExamRooms; ++i)
            m_roomBoxes[size_t(i)]->setText(m_book.roomText(i + 1));
    });
    m_editWidgets << strip;
    side->addWidget(strip);
    auto *notes = new QGroupBox(u"注意事項"_s, tab);
    auto *notesLayout = new QVBoxLayout(notes);
    for (const QString &t : {u"（1）教室名の最初には、必ず学年を付けて下さい。"_s,
                             u"（2）名前は、半角5文字以内で登録して下さい。"_s,
                             u"[例] 1-1(１年１組の教室が受験教室）"_s,
                             u"[例] 2選①(選択教室①が受験教室で２年生が受験）"_s})
        notesLayout->addWidget(new QLabel(t, notes));
    side->addWidget(notes);
    side->addStretch();
    layout->addLayout(side);
    layout->addStretch();
    return tab;
}

QWidget *frmKantoku::buildExamTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    const QStringList gradeCaptions = {QString(), u"１年教室数"_s, u"２年教室数"_s,
                                       u"３年教室数"_s};
    for (int g = 1; g <= 3; ++g) {
        top->addWidget(new QLabel(gradeCaptions[g], tab));
        auto *box = new QComboBox(tab);
        box->setObjectName(u"cboRoomCount%1"_s.arg(g));
        // Item n is the count n, so the combo index is the room count.
        for (int n = 0; n <= kRoomsPerGrade; ++n)
            box->addItem(QString::number(n));
        connect(box, &QComboBox::currentIndexChanged, this, [this, g](int n) {
            // Skipped while ExamOpen loads the combo from the file.
            if (m_loading)
                return;
            m_book.setRoomCount(g, n);
            // Changing a room count changes which room rows are shown, so their names and heights
            // are redone and the room view emptied.
            RoomSet();
            ClassDispInit();
        });
        top->addWidget(box);
        m_roomCounts[size_t(g)] = box;
        m_editWidgets << box;
    }
    top->addWidget(new QLabel(u"考査日数"_s, tab));
    m_days = new QComboBox(tab);
    m_days->setObjectName(u"cboDays"_s);
    for (int d = 1; d <= 5; ++d)
        m_days->addItem(QString::number(d) + u"日"_s);
    top->addWidget(m_days);
    top->addWidget(new QLabel(u"1日の時間数"_s, tab));
    m_periods = new QComboBox(tab);
    m_periods->setObjectName(u"cboPeriods"_s);
    for (int p = 1; p <= 6; ++p)
        m_periods->addItem(QString::number(p) + u"時間"_s);
    top->addWidget(m_periods);
    top->addStretch();
    m_editWidgets << m_days << m_periods;
    connect(m_days, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_loading)
            return;
        m_book.setExamDays(i + 1);
        layoutColumns();
        ClassDispInit();
    });
    connect(m_periods, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_loading)
            return;
        m_book.setExamPeriods(i + 1);
        layoutColumns();
        ClassDispInit();
    });
    layout->addLayout(top);
    layout->addWidget(
        new QLabel(u"使用する教室は、正の数を入力。○で示されます。削除は、Deleteキー"_s, tab));

    auto *middle = new QHBoxLayout;
    m_roomGrid = new SheetGrid(tab);
    m_roomGrid->setObjectName(u"grdRoom"_s);
    // Name column plus 30 slot columns. There are 2 heading rows and then 60 rooms, so room n sits
    // on row n + 1.
    m_roomGrid->setCols(31);
    m_roomGrid->setRows(62);
    m_roomGrid->setFixedRows(2);
    m_roomGrid->setFixedCols(1);
    m_roomGrid->setTextMatrix(1, 0, u"教室名"_s);
    connect(m_roomGrid, &SheetGrid::keyPressed, this, &frmKantoku::roomGridKey);
    middle->addWidget(m_roomGrid, 1);

    m_dateFrame = new QGroupBox(u"考査実施日"_s, tab);
    auto *dates = new QGridLayout(m_dateFrame);
    QList<QLineEdit *> dateBoxes;
    for (int d = 1; d <= 5; ++d) {
        m_dateLabels[size_t(d)] = new QLabel(u"第%1日"_s.arg(d), m_dateFrame);
        auto *box = new QLineEdit(m_dateFrame);
        box->setObjectName(u"txtDate%1"_s.arg(d));
        box->setMaxLength(30);
        // The date goes into the book and straight into the headings; the book writes it to the
        // file only through DateSave.
        connect(box, &QLineEdit::textChanged, this, [this, d](const QString &text) {
            m_book.setDate(d, text);
            DayHeadSet();
        });
        dates->addWidget(m_dateLabels[size_t(d)], d, 0);
        dates->addWidget(box, d, 1);
        m_dateBoxes[size_t(d)] = box;
        m_editWidgets << box;
        dateBoxes << box;
    }
    m_dateFrame->setStyleSheet(
        u"QLineEdit { background: white; } QLineEdit:focus { background: #FFFF80; }"_s);
    new BoxRing(dateBoxes, this);
    middle->addWidget(m_dateFrame, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);
    return tab;
}

QWidget *frmKantoku::buildTableTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    const QStringList captions = {u"新規作成"_s, u"作成"_s};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(captions[i], tab);
        button->setObjectName(u"cmdAuto%1"_s.arg(i));
        // Button 0 (新規作成) runs a fresh assignment and button 1 fills only unassigned rooms.
        connect(button, &QPushButton::clicked, this, [this, i] { confirmAndRun(i == 0); });
        top->addWidget(button);
        m_runButtons[size_t(i)] = button;
        m_editWidgets << button;
    }
    m_info = new QLabel(tab);
    m_info->setObjectName(u"lblInfo"_s);
    m_runLine = new QLabel(tab);
    m_runLine->setObjectName(u"lblRun"_s);
    m_runLine->hide();
    top->addWidget(m_info, 1);
    top->addWidget(m_runLine, 1);
    layout->addLayout(top);

    m_table = new SheetGrid(tab);
    m_table->setObjectName(u"Sheet"_s);
    // Name, 30 slots, count, total and the hidden record column.
    m_table->setCols(34);
    m_table->setRows(3);
    m_table->setFixedRows(2);
    m_table->setFixedCols(1);
    // With row 0 merged, equal day headings over a day's periods show as one cell.
    m_table->setMergeMode(SheetGrid::MergeMode::Free);
    m_table->setMergeRow(0, true);
    m_table->setTextMatrix(1, 0, u"氏名＼"_s);
    m_table->setTextMatrix(1, kCountCol, u"計"_s);
    m_table->setTextMatrix(1, kTotalCol, u"累計"_s);
    // The default context menu is suppressed because right clicks open the Edit menu from
    // mouseDown instead.
    m_table->setContextMenuPolicy(Qt::PreventContextMenu);
    layout->addWidget(m_table, 1);

    m_editor = new CellEditor(m_table);
    m_editor->setObjectName(u"txtEdit"_s);
    m_editor->setStyleSheet(u"background: #FFFFC0;"_s);
    connect(m_editor, &CellEditor::committed, this, &frmKantoku::cellCommitted);
    connect(m_editor, &CellEditor::keyPressed, this, [this](QKeyEvent *e) {
        // Enter stores the text and stays on the cell.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            m_editor->commit();
            m_table->setFocus();
        }
    });
    connect(m_table, &SheetGrid::currentCellChanged, this, [this] { m_info->setText(cellInfo()); });
    connect(m_table, &SheetGrid::keyPressed, this, &frmKantoku::tableKey);
    // A printable key (code above 32) or the start of IME input opens the editor with that key. It
    // is ignored in the name, count and total columns, when editing is off, and while the editor
    // is already open.
    connect(m_table, &SheetGrid::keyTyped, this, [this](int key) {
        const int col = m_table->col();
        if (!m_ctx.editEnabled() || col < 1 || col > kExamSlots || m_editor->isVisible())
            return;
        if (key > 32 || key == KeyImeStart)
            EditStart(m_table, m_editor, key);
    });
    connect(m_table, &SheetGrid::doubleClicked, this, [this](int, int col) {
        if (m_ctx.editEnabled() && col >= 1 && col <= kExamSlots)
            EditStart(m_table, m_editor, 0);
    });
    connect(m_table, &SheetGrid::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col) {
                // A right click on a member row makes that cell current first, so the Edit menu
                // acts on it.
                if (button != Qt::RightButton || row < 2 || col < 0)
                    return;
                m_table->setCurrentCell(row, col);
                m_editMenu->popup(QCursor::pos());
            });
    return tab;
}

QWidget *frmKantoku::buildRoomViewTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    auto *show = new QPushButton(u"表示"_s, tab);
    show->setObjectName(u"cmdShow"_s);
    connect(show, &QPushButton::clicked, this, &frmKantoku::showRoomView);
    auto *covers = new QPushButton(u"答案表紙の印刷"_s, tab);
    covers->setObjectName(u"cmdAnswer"_s);
    connect(covers, &QPushButton::clicked, this, &frmKantoku::openAnswer);
    top->addWidget(show);
    top->addWidget(covers);
    top->addStretch();
    layout->addLayout(top);
    m_roomView = new SheetGrid(tab);
    m_roomView->setObjectName(u"grdView"_s);
    m_roomView->setCols(31);
    m_roomView->setRows(62);
    m_roomView->setFixedRows(2);
    m_roomView->setFixedCols(1);
    m_roomView->setMergeMode(SheetGrid::MergeMode::Free);
    m_roomView->setMergeRow(0, true);
    layout->addWidget(m_roomView, 1);
    return tab;
}

void frmKantoku::ToolBarSet()
{
    const bool edit = m_ctx.editEnabled();
    for (QWidget *w : m_editWidgets)
        w->setEnabled(edit);
    for (QAction *a : m_editActions)
        a->setEnabled(edit);
    // An open editor is cancelled when editing is turned off, so its text is never stored.
    if (!edit && m_editor->isVisible())
        m_editor->cancel();
}

void frmKantoku::tabChanged(int index)
{
    // Ignored during construction; the constructor calls this directly once m_loading is cleared.
    if (m_loading)
        return;
    m_dateFrame->setVisible(index == 1);
    m_sameClass->setVisible(index == 2);
    // The Edit menu only makes sense on the table tab, so it is disabled elsewhere. Copy works on
    // tabs 1..3 and printing on tabs 2..3.
    m_editMenu->menuAction()->setEnabled(index == 2);
    m_copyButton->setEnabled(index >= 1);
    m_printButton->setEnabled(index >= 2);
    m_printAction->setEnabled(index >= 2);
    if (index == 0)
        m_roomBoxes[0]->setFocus();
    else if (index == 1) {
        // Room counts may have changed on another tab, so the room rows are redone before the grid
        // is shown.
        RoomSet();
        m_roomGrid->setFocus();
    } else if (index == 2)
        m_table->setFocus();
    else {
        RoomSet();
        m_roomView->setFocus();
    }
}

void frmKantoku::examChanged(int index)
{
    if (index < 0)
        return;
    // The dates of the exam being left are saved before another exam is opened. This is skipped at
    // first open, when the code is still -1, and when the same exam is chosen again.
    if (m_book.KousaCode() >= 0 && index != m_book.KousaCode())
        m_book.DateSave();
    // Kept in the settings so closeEvent writes the chosen exam to the ini file.
    m_ctx.settings.KousaCode = index;
    ExamOpen();
    SheetDisp();
}

void frmKantoku::ExamOpen()
{
    QString error;
    // The error is shown, but the widgets are still filled from whatever layout the book now
    // holds.
    if (!m_book.ExamOpen(m_exam->currentIndex(), &error))
        tell(error);
    const ExamLayout &l = m_book.exam();
    // m_loading keeps the combo handlers from writing these values back. The date boxes have no
    // such guard, so each setText passes the same date back to setDate and redraws the headings.
    m_loading = true;
    for (int g = 1; g <= 3; ++g)
        m_roomCounts[size_t(g)]->setCurrentIndex(l.RoomCount[g]);
    m_days->setCurrentIndex(l.ExamDays - 1);
    m_periods->setCurrentIndex(l.ExamPeriods - 1);
    for (int d = 1; d <= 5; ++d)
        m_dateBoxes[size_t(d)]->setText(l.dates[d]);
    m_loading = false;
    m_roomGrid->setRedraw(false);
    for (int n = 1; n <= kExamRooms; ++n) {
        for (int k = 0; k < kExamSlots; ++k)
            m_roomGrid->setTextMatrix(n + 1, k + 1, l.used(n, k) ? u"○"_s : QString());
    }
    m_roomGrid->setRedraw(true);
    // The order matters: room rows, then column widths, then colours and the cleared room view,
    // then the headings that read the date boxes filled above.
    RoomSet();
    layoutColumns();
    ClassDispInit();
    DayHeadSet();
}

void frmKantoku::RoomSet()
{
    const ExamLayout &l = m_book.exam();
    for (SheetGrid *grid : {m_roomGrid, m_roomView}) {
        grid->setRedraw(false);
        for (int n = 1; n <= kExamRooms; ++n) {
            const bool shown = l.roomShown(n);
            grid->setTextMatrix(n + 1, 0, shown ? m_book.roomText(n) : QString());
            // A row height of 0 hides the rooms of grades not in use. Room-view rows are taller
            // because a cell lists one proctor per line.
            grid->setRowHeight(n + 1, shown ? (grid == m_roomGrid ? 1.2 : 2.2) : 0);
        }
        grid->setRedraw(true);
    }
}

void frmKantoku::layoutColumns()
{
    const ExamLayout &l = m_book.exam();
    m_roomGrid->setColWidth(0, 7);
    m_roomView->setColWidth(0, 7);
    // The name column is as wide as the index's longest name, but never narrower than 8.
    m_table->setColWidth(0, std::max(m_ctx.store.index().NameWidth, 8));
    for (int k = 0; k < kExamSlots; ++k) {
        // Slots outside the exam's days and periods get width 0, so they are hidden rather than
        // removed.
        const bool shown = l.slotShown(k);
        m_roomGrid->setColWidth(k + 1, shown ? 4 : 0);
        m_roomView->setColWidth(k + 1, shown ? 7 : 0);
        m_table->setColWidth(k + 1, shown ? 5.8 : 0);
        // The day over its periods, as one heading.
        m_roomGrid->setTextMatrix(0, k + 1, u"第%1日"_s.arg(dayOfSlot(k)));
        m_roomGrid->setTextMatrix(1, k + 1, QString::number(periodOfSlot(k)) + u"限"_s);
    }
    m_roomGrid->setMergeRow(0, true);
    m_table->setColWidth(kCountCol, 4);
    m_table->setColWidth(kTotalCol, 5);
    // The record number links a row to its member; it means nothing to the user.
    m_table->setColWidth(kRecordCol, 0);
    m_table->setRowHeight(0, 2.2);
    m_roomView->setRowHeight(0, 2.2);
    for (int d = 1; d <= 5; ++d) {
        // Date boxes past the exam's days are hidden, and BoxRing then leaves them out of its
        // ring.
        m_dateBoxes[size_t(d)]->setVisible(d <= l.ExamDays);
        m_dateLabels[size_t(d)]->setVisible(d <= l.ExamDays);
    }
}

void frmKantoku::ClassDispInit()
{
    m_roomGrid->setRedraw(false);
    for (int n = 1; n <= kExamRooms; ++n) {
        for (int k = 0; k < kExamSlots; ++k)
            m_roomGrid->setCellBackColor(n + 1, k + 1,
                                         dayOfSlot(k) % 2 == 0 ? kEvenDay : Qt::white);
    }
    m_roomGrid->setRedraw(true);
    m_roomView->setRedraw(false);
    for (int n = 1; n <= kExamRooms; ++n) {
        for (int k = 0; k < kExamSlots; ++k)
            m_roomView->setTextMatrix(n + 1, k + 1, QString());
    }
    m_roomView->setRedraw(true);
}

void frmKantoku::DayHeadSet()
{
    for (int k = 0; k < kExamSlots; ++k) {
        const int d = dayOfSlot(k);
        // The heading takes the date from the date box, not from the book, so it follows typing at
        // once.
        const QString head = u"第%1日\n"_s.arg(d) + m_dateBoxes[size_t(d)]->text();
        const QString period = QString::number(periodOfSlot(k)) + u"限"_s;
        for (SheetGrid *grid : {m_table, m_roomView}) {
            grid->setTextMatrix(0, k + 1, head);
            grid->setTextMatrix(1, k + 1, period);
        }
    }
}

void frmKantoku::SheetDisp()
{
    // The table is reloaded on its own tab, which also brings that tab to the front.
    m_tabs->setCurrentIndex(2);
    m_table->setRedraw(false);
    const QList<int> records = m_book.proctorRecords();
    // At least one body row is kept even when no one takes part, so the fixed rows stay valid.
    m_table->setRows(2 + std::max<int>(1, int(records.size())));
    int row = 2;
    for (int r : records) {
        m_table->setTextMatrix(row, 0, m_book.nameOfRecord(r));
        m_table->setTextMatrix(row, kRecordCol, QString::number(r));
        refreshRow(row);
        for (int c = 1; c < 34; ++c) {
            const int day = c <= kExamSlots ? dayOfSlot(c - 1) : 0;
            // Grey for days 2 and 4. The count, total and record columns get day 0, so they stay
            // white.
            m_table->setCellBackColor(row, c, day == 2 || day == 4 ? kGreyDay : Qt::white);
        }
        ++row;
    }
    m_table->setRedraw(true);
    // The current cell starts on the first member's first slot.
    m_table->setCurrentCell(2, 1);
    m_info->setText(cellInfo());
    m_table->setFocus();
}

void frmKantoku::refreshRow(int row)
{
    const int id = staffIdOfRow(row);
    const KantokuRec rec = m_book.record(id);
    const int e = m_book.KousaCode();
    // With no exam open, the row keeps only its name and record number.
    if (e < 0)
        return;
    for (int k = 0; k < kExamSlots; ++k)
        m_table->setTextMatrix(row, k + 1, rec.exam[e].cell[k]);
    m_table->setTextMatrix(row, kCountCol, QString::number(rec.exam[e].count));
    m_table->setTextMatrix(row, kTotalCol, QString::number(rec.total));
}

int frmKantoku::staffIdOfRow(int row) const
{
    // The hidden column's record number is turned back into a staff number for every read and
    // write.
    return m_book.staffIdOfRecord(LeadingNumber(m_table->textMatrix(row, kRecordCol)));
}

QString frmKantoku::cellInfo() const
{
    const int row = m_table->row();
    const int col = m_table->col();
    QString head = m_table->textMatrix(0, col);
    head.replace(u'\n', QString());
    // Example: on row "name" in slot column 8 holding "2-1", with an empty date box, this gives
    // "【name】第2日2限 <2-1>".
    return u"【"_s + m_table->textMatrix(row, 0) + u"】"_s + head + m_table->textMatrix(1, col) +
           u" <"_s + m_table->textMatrix(row, col) + u">"_s;
}

void frmKantoku::storeCurrent(const QString &text)
{
    const int row = m_table->row();
    const int col = m_table->col();
    if (!m_ctx.editEnabled() || col < 1 || col > kExamSlots || row < 2)
        return;
    // CellStore checks the text against the rooms and the other members. A refused text leaves the
    // cell empty and comes back with the reason.
    const auto result = m_book.CellStore(staffIdOfRow(row), slotOfCol(col), text);
    if (!result.message.isEmpty())
        tell(result.message);
    // The cell gets whatever CellStore kept, and refreshRow then redraws the count and total it
    // recomputed.
    m_table->setTextMatrix(row, col, result.text);
    refreshRow(row);
    m_info->setText(cellInfo());
}

void frmKantoku::cellCommitted(int row, int col, const QString &text)
{
    // The editor can commit for a cell that is no longer current, so that cell is made current for
    // storeCurrent and the user's position is restored after.
    const int keepRow = m_table->row();
    const int keepCol = m_table->col();
    m_table->setCurrentCell(row, col);
    storeCurrent(text.trimmed());
    if (keepRow != row || keepCol != col)
        m_table->setCurrentCell(keepRow, keepCol);
}

void frmKantoku::tableKey(QKeyEvent *event)
{
    // Delete works like Cut, so the removed cells are also copied to the clipboard.
    if (event->key() == Qt::Key_Delete && m_ctx.editEnabled()) {
        event->accept();
        cutCells();
    }
}

void frmKantoku::cutCells()
{
    if (!m_ctx.editEnabled())
        return;
    const CellBlock block = m_table->selection();
    SelCopy(m_table);
    // The selection is clipped to member rows and slot columns, and each cell is emptied through
    // CellStore, which writes the member's record.
    for (int r = std::max(2, block.top()); r <= block.bottom(); ++r) {
        const int id = staffIdOfRow(r);
        for (int c = std::max(1, block.left()); c <= std::min(kExamSlots, block.right()); ++c)
            m_book.CellStore(id, slotOfCol(c), QString());
        refreshRow(r);
    }
    m_info->setText(cellInfo());
}

void frmKantoku::pasteCells()
{
    if (!m_ctx.editEnabled())
        return;
    const int keepRow = m_table->row();
    const int keepCol = m_table->col();
    const PasteBuffer buffer = ClipPaste(m_table);
    QStringList refused;
    for (int r = buffer.firstRow(); r <= buffer.lastRow() && r < m_table->rows(); ++r) {
        if (r < 2)
            continue;
        const int id = staffIdOfRow(r);
        for (int c = buffer.firstCol(); c <= buffer.lastCol(); ++c) {
            if (c < 1 || c > kExamSlots || !buffer.has(r, c))
                continue;
            QString value = buffer.isBlank(r, c) ? QString() : buffer.text(r, c);
            // A value whose LeadingNumber is negative is stored as an empty cell.
            if (LeadingNumber(value) < 0)
                value.clear();
            const auto result = m_book.CellStore(id, slotOfCol(c), value);
            // Refusals are collected so that a large paste ends with one message instead of one
            // per cell.
            if (!result.message.isEmpty())
                refused << result.message;
        }
        refreshRow(r);
    }
    m_table->setCurrentCell(keepRow, keepCol);
    if (!refused.isEmpty())
        tell(refused.join(u'\n'));
}

void frmKantoku::applyMark(MarkCommand command)
{
    const int col = m_table->col();
    const int row = m_table->row();
    if (!m_ctx.editEnabled() || col < 1 || col > kExamSlots || row < 2)
        return;
    // A mark can fill several periods of the day, so the whole row is reread rather than one cell.
    m_book.applyMark(staffIdOfRow(row), slotOfCol(col), command);
    refreshRow(row);
    m_info->setText(cellInfo());
}

void frmKantoku::deleteDay()
{
    const int col = m_table->col();
    const int row = m_table->row();
    if (!m_ctx.editEnabled() || col < 1 || col > kExamSlots || row < 2)
        return;
    // The day of the current column is emptied for that member in every period.
    m_book.deleteDay(staffIdOfRow(row), dayOfSlot(slotOfCol(col)));
    refreshRow(row);
    m_info->setText(cellInfo());
}

void frmKantoku::updateEditMenu()
{
    m_infoAction->setText(cellInfo());
    QString head = m_table->textMatrix(0, m_table->col());
    // Only the day line of the heading is used, so the entry reads "【name】第n日の削除".
    head = head.section(u'\n', 0, 0);
    m_dayDelete->setText(u"【"_s + m_table->textMatrix(m_table->row(), 0) + u"】"_s + head +
                         u"の削除"_s);
}

void frmKantoku::roomGridKey(QKeyEvent *event)
{
    const int col = m_roomGrid->col();
    if (!m_ctx.editEnabled() || col < 1)
        return;
    const QString text = event->text();
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        const CellBlock block = m_roomGrid->selection();
        for (int r = std::max(2, block.top()); r <= block.bottom(); ++r) {
            for (int c = std::max(1, block.left()); c <= std::min(kExamSlots, block.right()); ++c) {
                m_roomGrid->setTextMatrix(r, c, QString());
                // Grid row r is room r - 1 and column c is slot index c - 1, matching how ExamOpen
                // fills the grid.
                m_book.setRoomUsed(r - 1, c - 1, false);
            }
        }
    } else if (text.size() == 1 && (text[0].isDigit() || text[0] == u'.')) {
        event->accept();
        const int row = m_roomGrid->row();
        // A key on the name column or past the slot columns is consumed but changes nothing.
        if (row < 2 || col > kExamSlots)
            return;
        // A digit above 0 marks the room used and shows ○. "0" clears it: typing 3 gives ○, typing
        // 0 gives an empty cell.
        const bool used = LeadingNumber(text) > 0;
        m_roomGrid->setTextMatrix(row, col, used ? u"○"_s : QString());
        m_book.setRoomUsed(row - 1, col - 1, used);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        m_roomGrid->moveCurrent(1, 0);
    }
}

void frmKantoku::showRoomView()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Headings and room names are redone first, so the names match the current layout.
    DayHeadSet();
    RoomSet();
    const Proctoring::RoomView view = m_book.roomView();
    m_roomView->setRedraw(false);
    for (int n = 1; n <= kExamRooms; ++n) {
        for (int k = 0; k < kExamSlots; ++k)
            m_roomView->setTextMatrix(n + 1, k + 1, view[size_t(n)][size_t(k)]);
    }
    m_roomView->setRedraw(true);
    QApplication::restoreOverrideCursor();
}

QString frmKantoku::roomViewCell(int room, int k) const
{
    return m_roomView->textMatrix(room + 1, k + 1);
}

void frmKantoku::openAnswer()
{
    // The room view is filled first, because the cover window reads proctors from the book's room
    // view.
    showRoomView();
    // An existing cover window is reused and brought to the front.
    if (!m_answer) {
        m_answer = new frmAnswer(m_ctx, m_book, this);
        m_answer->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_answer->show();
    m_answer->raise();
}

void frmKantoku::openDuties()
{
    if (!m_ctx.editEnabled())
        return;
    {
        frmPerson2 duties(m_ctx, this);
        duties.exec();
    }
    // The duties dialog can change who takes part, so the indexes are refreshed and the table
    // rebuilt from them.
    m_ctx.store.refreshIndexes();
    SheetDisp();
}

bool frmKantoku::ask(const QString &text, bool information)
{
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Warning, windowTitle(),
                    text, QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so a stray Enter does not confirm.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void frmKantoku::checkTable()
{
    const QString exam = m_book.examName(m_book.KousaCode());
    const QStringList problems = m_book.checkTable();
    if (problems.isEmpty()) {
        tell(exam + u"の監督割に問題はありません。"_s);
        return;
    }
    // A long list goes into the details, so that the box stays on the screen.
    constexpr int kShown = 20;
    QString text = exam + u"の監督割に問題が %1 件あります。\n\n"_s.arg(problems.size()) +
                   problems.mid(0, kShown).join(u'\n');
    if (problems.size() > kShown)
        text += u"\n…ほか %1 件 (詳細を表示)"_s.arg(problems.size() - kShown);
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    if (problems.size() > kShown)
        box.setDetailedText(problems.join(u'\n'));
    box.exec();
}

void frmKantoku::tell(const QString &text)
{
    QMessageBox::information(this, windowTitle(), text);
}

void frmKantoku::confirmAndRun(bool fresh)
{
    const QString text = fresh ? u"監督クラスのデータを消去して、新規に監督割を作成します。"_s
                               : u"監督が登録されていないクラスの監督割を作成します。"_s;
    if (!ask(text, true)) {
        m_table->setFocus();
        return;
    }
    runAssignment(fresh);
}

void frmKantoku::runAssignment(bool fresh)
{
    if (!m_ctx.editEnabled())
        return;
    ProctorRandom random; // from the clock: every run may differ
    AssignOptions options;
    options.fresh = fresh;
    options.sameClass = m_sameClass->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_info->hide();
    m_progress->setValue(0);
    m_progress->show();
    m_runLine->clear();
    m_runLine->show();
    for (QPushButton *b : m_runButtons)
        b->setEnabled(false);
    const AssignResult result =
        KantokuAssign(m_book, options, random, [this](int percent, const QString &line) {
            m_progress->setValue(percent);
            m_runLine->setText(line);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    m_progress->hide();
    m_runLine->hide();
    m_info->show();
    // The buttons come back only if editing is still allowed.
    for (QPushButton *b : m_runButtons)
        b->setEnabled(m_ctx.editEnabled());
    QApplication::restoreOverrideCursor();
    if (!result.writeError.isEmpty()) {
        // The table is reloaded even on a write error, to show what was written before it.
        SheetDisp();
        tell(result.writeError);
        return;
    }
    if (result.shortage) {
        tell(result.message);
        // On a shortage the duties dialog opens, so members can be assigned grades before another
        // run.
        openDuties();
        return;
    }
    SheetDisp();
    ClassDispInit();
    if (!result.unfilled.isEmpty()) {
        QStringList lines;
        for (const UnfilledRoom &u : result.unfilled)
            lines << u.message.section(u'\n', 1).replace(u'\n', u' ') + u"：" + u.reason;
        tell(u"監督をする先生がいません\n\n"_s + lines.join(u'\n'));
    } else if (result.assigned == 0) {
        // Nothing to fill is an answer too, not silence.
        tell(u"監督が決まっていない教室はありませんでした。"_s);
    } else {
        m_runLine->setText(u"%1 か所の監督を割り当てました。"_s.arg(result.assigned));
        m_runLine->show();
    }
}

void frmKantoku::confirmInit()
{
    if (!m_ctx.editEnabled() || !ask(u"考査監督割の全データを初期化します"_s))
        return;
    m_book.KantokuInit();
    SheetDisp();
}

void frmKantoku::confirmDeleteExam()
{
    const QString name = m_book.examName(m_book.KousaCode());
    if (!m_ctx.editEnabled() ||
        !ask(name + u"の監督データ(監督クラス･年休･出張･出題等)を削除します"_s))
        return;
    for (int r = 1; r <= kMasterRecords; ++r) {
        const int id = m_ctx.store.master(r).id;
        // Staff numbers outside 1..100 are skipped, matching the record array's range.
        if (id < 1 || id > 100)
            continue;
        KantokuRec rec = m_book.record(id);
        // Only the current exam's cells are emptied; writeRecord recomputes its count and the
        // total before writing.
        for (QString &cell : rec.exam[m_book.KousaCode()].cell)
            cell.clear();
        m_book.writeRecord(id, rec);
    }
    SheetDisp();
}

void frmKantoku::confirmDelete(int kind)
{
    const QString name = m_book.examName(m_book.KousaCode());
    if (!m_ctx.editEnabled() || !ask(name + u"の"_s + kDeleteItems[kind] + u"データを削除します"_s))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The kind index is cast straight to DeleteKind, which relies on kDeleteItems keeping the same
    // order.
    m_book.DataDelete(DeleteKind(kind));
    QApplication::restoreOverrideCursor();
    SheetDisp();
}

void frmKantoku::copyTable()
{
    const int tab = m_tabs->currentIndex();
    // The room-names tab has no grid to copy.
    SheetGrid *grid = tab == 1 ? m_roomGrid : tab == 2 ? m_table : tab == 3 ? m_roomView : nullptr;
    if (grid)
        SheetCopy(grid, m_book.examName(m_book.KousaCode()) + u" <"_s + kTabCaptions[tab] + u">"_s);
}

void frmKantoku::printCurrent()
{
    const int tab = m_tabs->currentIndex();
    if (tab < 2)
        return;
    // The room view is refilled before printing so the page shows current data.
    if (tab == 3)
        showRoomView();
    SheetGrid *grid = tab == 2 ? m_table : m_roomView;
    PrintJob job;
    job.PrintTitle = NendoLabel(m_ctx.settings) + m_book.examName(m_book.KousaCode()) + u" <"_s +
                     kTabCaptions[tab] + u">"_s;
    job.HeadLines = 2;
    job.RowLines = 1;
    // For the table, printing stops at the total column, which leaves out the hidden record
    // column.
    job.LastCol = grid == m_table ? kTotalCol : grid->cols() - 1;
    job.LastRow = grid->rows() - 1;
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth << grid->colWidth(c);
    const int days = m_book.exam().ExamDays;
    printGrid(
        m_ctx, job,
        [&](PrintJob &j) {
            j.HeadAsIs = true;
            for (int r = 0; r < grid->rows(); ++r) {
                for (int c = 0; c < grid->cols(); ++c) {
                    QString text = grid->textMatrix(r, c);
                    if (r == 0 && c >= 1 &&
                        (c > days * kSlotsPerDay || (c <= kExamSlots && periodOfSlot(c - 1) != 1)))
                        text.clear();
                    j.setPrintCell(r, c, text);
                }
            }
            for (int c = 1; c <= j.LastCol; ++c)
                j.setColRule(c, (c - 1) % 6 == 0 ? Rule::Thick : Rule::BelowHeading);
            // Thick rules at rows 2, 22 and 42, which in the room view are rooms 1, 21 and 41.
            for (int r : {2, 22, 42})
                j.setRowRule(r, Rule::Thick);
            // In the table, a thick rule also goes above each row whose member's Kyouka in the
            // Master index differs from the row above.
            if (grid == m_table) {
                int previous = -1;
                for (int r = 2; r < grid->rows(); ++r) {
                    const int record = LeadingNumber(grid->textMatrix(r, kRecordCol));
                    const int kyouka = record >= 1 && record <= kMasterRecords
                                           ? m_ctx.store.index().MasterIndex[size_t(record)].Kyouka
                                           : 0;
                    if (r == 2 || kyouka != previous)
                        j.setRowRule(r, Rule::Thick);
                    previous = kyouka;
                }
            }
        },
        this);
}

void frmKantoku::closeEvent(QCloseEvent *event)
{
    // On close the dates and room texts are saved and the cover window closed. The current exam
    // code, never below 0, is then written to the ini file, and the window closes even if a save
    // failed.
    m_book.DateSave();
    QString error;
    if (!m_book.RoomSave(&error))
        tell(error);
    if (m_answer)
        m_answer->close();
    m_ctx.settings.KousaCode = std::max(0, m_book.KousaCode());
    if (!IniWrite(m_ctx.settings, m_ctx.ProgDir, &error))
        tell(error);
    event->accept();
}

} // namespace soranowa
