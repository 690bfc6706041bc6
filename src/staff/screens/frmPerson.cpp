/*
 * Runs the staff master editing screen: a SheetGrid of all staff, a top bar with the teacher
 * count, name freezing, print boundary and column show boxes, and a help pane of code lists beside
 * the grid. StaffMaster reaches the grid through a SheetGridTable, so it reads and writes cells
 * directly while this dialog turns menu, toolbar, key, mouse and list events into master calls.
 * Commands commit the open cell editor first, and bulk changes run inside batch() with redraw
 * suspended, followed by refreshNameColors(). Edit commands follow the context's data-protection
 * flag through m_editCommands and early returns in the handlers.
 */
#include "staff/screens/frmPerson.h"

#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "staff/screens/frmBukatsu.h"
#include "staff/screens/frmBunshou.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kCaption = u"職員マスターの作成"_s;
constexpr qreal kHeadingHeight = 3;
constexpr qreal kRowHeight = 1.5;

// Unpacks a value laid out as 0x00BBGGRR: 0x0000FF gives red 255 and 0xFF0000 gives blue 255. Zero
// returns an invalid QColor rather than black.
QColor windowsColor(int32_t value)
{
    if (value == 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

// m_table wraps the grid and m_master edits through m_table, so the grid has to exist before both
// are built.
frmPerson::frmPerson(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_sheet(new SheetGrid(this)), m_table(m_sheet),
      m_master(ctx, m_table)
{
    setObjectName(u"frmPerson"_s);
    setWindowTitle(kCaption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_sheet->setObjectName(u"Sheet"_s);
    // The cell editor is parented to the grid; its commits come back through committed to
    // textCommitted.
    m_text1 = new CellEditor(m_sheet);
    m_text1->setObjectName(u"Text1"_s);

    auto *topBar = new QFrame(this);
    topBar->setObjectName(u"Frame2"_s);
    // The menu bar, toolbar and help frame must exist before the layout below adds m_menuBar,
    // m_toolbar2 and m_frame1.
    buildMenus();
    buildToolbar();
    buildTopBar(topBar);
    buildHelpFrame();

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(topBar);
    left->addWidget(m_sheet, 1);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(left, 1);
    body->addWidget(m_frame1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolbar2);
    layout->addLayout(body, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(u"StatusBar1"_s);
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);

    setUpGrid();
    connect(m_sheet, &SheetGrid::keyPressed, this, &frmPerson::gridKeyPressed);
    connect(m_sheet, &SheetGrid::keyTyped, this, &frmPerson::gridKeyTyped);
    connect(m_sheet, &SheetGrid::doubleClicked, this, &frmPerson::gridDoubleClicked);
    connect(m_sheet, &SheetGrid::mouseDown, this, &frmPerson::gridMouseDown);
    // Only heading clicks from column StaffCol::No onward sort; data cells and earlier headings
    // ignore the click.
    connect(m_sheet, &SheetGrid::clicked, this, [this](int row, int col) {
        if (row == 0 && col >= StaffCol::No)
            sortByHeading(col);
    });
    // Any move of the current cell calls resetAppending on the master and switches the help pane
    // to the new column's page.
    connect(m_sheet, &SheetGrid::currentCellChanged, this, [this](int, int col) {
        m_master.resetAppending();
        showHelpFor(col);
    });
    connect(m_text1, &CellEditor::committed, this,
            [this](int row, int col, const QString &) { textCommitted(row, col); });
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmPerson::applyEditEnabled);

    resize(1040, 660);
    // Loading comes last, after the grid is set up and its signals are connected.
    load();
}

frmPerson::~frmPerson() = default;

// ---- building ---------------------------------------------------------------------------

QAction *frmPerson::addCommand(QMenu *menu, const QString &name, const QString &caption,
                               const QKeySequence &shortcut, const std::function<void()> &handler)
{
    // The action is returned so callers can add it to m_editCommands, which applyEditEnabled turns
    // on and off.
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the shortcut works whether or not the menu was ever opened
    }
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void frmPerson::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(u"MenuBar"_s);
    m_menuBar = bar;

    m_fileMenu = bar->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    m_fileMenu->setObjectName(u"mnuFile"_s);
    new DataProtection(m_ctx, m_fileMenu, this);
    // Commands that change data go into m_editCommands; print, copy, close and the option lists
    // stay usable under protection.
    m_editCommands << addCommand(m_fileMenu, u"mnuInit"_s, u"初期化(&I)"_s, {},
                                 [this] { initialise(); });
    m_editCommands << addCommand(m_fileMenu, u"mnuSave"_s, u"保存(&S)"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    addCommand(m_fileMenu, u"mnuPrint"_s, u"印刷(&P)"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { print(); });
    m_fileMenu->addSeparator();
    addCommand(m_fileMenu, u"mnuEnd"_s, u"終了(&X)"_s, {}, [this] { closeScreen(); });

    m_editMenu = bar->addMenu(u"編集(&E)"_s);
    m_editMenu->setObjectName(u"mnuEdit"_s);
    // UndoMenu is handed load() as its callback; load() reopens the data and redisplays the whole
    // master.
    new UndoMenu(m_ctx, m_editMenu, this, [this] { load(); });
    m_editCommands << addCommand(m_editMenu, u"mnuCut"_s, u"切り取り(&X)"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addCommand(m_editMenu, u"mnuCopy"_s, u"コピー(&C)"_s, QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { copy(); });
    m_editCommands << addCommand(m_editMenu, u"mnuPaste"_s, u"貼り付け(&V)"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    m_editMenu->addSeparator();
    m_editCommands << addCommand(m_editMenu, u"mnuInsert"_s, u"行の挿入(&I)"_s,
                                 QKeySequence(Qt::CTRL | Qt::Key_I), [this] { insertRow(); });
    m_editCommands << addCommand(m_editMenu, u"mnuDelete"_s, u"行の削除(&D)"_s,
                                 QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { deleteRow(); });

    QMenu *options = bar->addMenu(u"ｵﾌﾟｼｮﾝ(&O)"_s);
    options->setObjectName(u"mnuOption"_s);
    addCommand(options, u"mnuBunshou"_s, u"分掌一覧"_s, {}, [this] { openDutyList(); });
    addCommand(options, u"mnuBukatsu"_s, u"部活動顧問一覧"_s, {}, [this] { openClubList(); });

    // The menus' entries follow data protection whenever they open, too.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &frmPerson::applyEditEnabled);
    connect(m_editMenu, &QMenu::aboutToShow, this, &frmPerson::applyEditEnabled);
}

void frmPerson::buildToolbar()
{
    m_toolbar2 = new QToolBar(u"Toolbar2"_s, this);
    m_toolbar2->setObjectName(u"Toolbar2"_s);
    m_toolbar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar2->setIconSize(QSize(20, 20));
    struct Button
    {
        QString name;
        QString caption;
        QStyle::StandardPixmap icon;
        void (frmPerson::*handler)();
        bool edits;
    };
    // An entry with no name becomes a separator; edits marks the buttons greyed out along with the
    // menu's edit commands.
    const Button buttons[] = {
        {u"btnInsert"_s, u"行の挿入"_s, QStyle::SP_FileDialogNewFolder, &frmPerson::insertRow,
         true},
        {u"btnSave"_s, u"保存"_s, QStyle::SP_DialogSaveButton, nullptr, true},
        {u"btnPrint"_s, u"印刷"_s, QStyle::SP_FileDialogDetailedView, &frmPerson::print, false},
        {{}, {}, {}, nullptr, false},
        {u"btnCut"_s, u"切り取り"_s, QStyle::SP_DialogDiscardButton, &frmPerson::cut, true},
        {u"btnCopy"_s, u"コピー"_s, QStyle::SP_FileIcon, &frmPerson::copy, false},
        {u"btnPaste"_s, u"貼り付け"_s, QStyle::SP_DialogApplyButton, &frmPerson::paste, true},
        {{}, {}, {}, nullptr, false},
        {u"btnTableCopy"_s, u"表のコピー"_s, QStyle::SP_FileDialogListView, &frmPerson::tableCopy,
         false},
        {{}, {}, {}, nullptr, false},
        {u"btnSortUp"_s, u"昇順"_s, QStyle::SP_ArrowUp, &frmPerson::sortAscending, true},
        {u"btnSortDown"_s, u"降順"_s, QStyle::SP_ArrowDown, &frmPerson::sortDescending, true},
        {{}, {}, {}, nullptr, false},
        {u"btnEnd"_s, u"終了"_s, QStyle::SP_DialogCloseButton, &frmPerson::closeScreen, false},
    };
    for (const Button &b : buttons) {
        if (b.name.isEmpty()) {
            m_toolbar2->addSeparator();
            continue;
        }
        QAction *action = m_toolbar2->addAction(style()->standardIcon(b.icon), b.caption);
        action->setObjectName(b.name);
        // handler must be a void member function; save() returns bool and does not fit, so btnSave
        // carries nullptr and gets a lambda instead.
        if (b.handler)
            connect(action, &QAction::triggered, this, b.handler);
        else
            connect(action, &QAction::triggered, this, [this] { save(); });
        if (b.edits)
            m_editCommands << action;
    }
}

void frmPerson::buildTopBar(QWidget *topBar)
{
    auto *layout = new QGridLayout(topBar);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);

    auto *first = new QHBoxLayout;
    first->addWidget(new QLabel(u"全教員数"_s, topBar));
    m_combo2 = new QComboBox(topBar);
    m_combo2->setObjectName(u"Combo2"_s);
    m_combo2->addItems(StaffMaster::teacherCountEntries());
    m_combo2->setMaxVisibleItems(20);
    first->addWidget(m_combo2);
    first->addSpacing(12);
    m_check1 = new QCheckBox(u"氏名欄を固定"_s, topBar);
    m_check1->setObjectName(u"Check1"_s);
    first->addWidget(m_check1);
    first->addSpacing(12);
    first->addWidget(new QLabel(u"印刷時境界線"_s, topBar));
    m_combo1 = new QComboBox(topBar);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems(StaffMaster::boundaryEntries());
    // print() passes this index plus one as the boundary column.
    m_combo1->setCurrentIndex(5); // 教科
    first->addWidget(m_combo1);
    first->addStretch();
    layout->addLayout(first, 0, 0);

    // The show/hide boxes of columns 2..20, in two lines.
    auto *boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(0);
    // Each box is stored in m_chkDisp under its own column number, and toggling any of them
    // recomputes all column widths.
    for (int c = StaffCol::Id; c <= StaffCol::Club4; ++c) {
        auto *box = new QCheckBox(StaffCol::heading(c), topBar);
        box->setObjectName(u"ChkDisp%1"_s.arg(c));
        box->setChecked(StaffMaster::initiallyShown(c));
        connect(box, &QCheckBox::toggled, this, [this] { applyColumnWidths(); });
        m_chkDisp[c] = box;
        const int index = c - StaffCol::Id;
        boxes->addWidget(box, index / 10, index % 10);
    }
    boxes->setColumnStretch(10, 1);
    layout->addLayout(boxes, 1, 0);

    // activated fires only on a user's choice, so syncTeacherCountBox setting the index does not
    // come back here.
    connect(m_combo2, &QComboBox::activated, this, &frmPerson::teacherCountChosen);
    connect(m_check1, &QCheckBox::toggled, this, &frmPerson::fixNameToggled);
}

void frmPerson::buildHelpFrame()
{
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(u"Frame1"_s);
    m_frame1->setFixedWidth(190);
    auto *layout = new QVBoxLayout(m_frame1);
    layout->setContentsMargins(4, 4, 4, 4);
    m_helpPages = new QStackedWidget(m_frame1);
    layout->addWidget(m_helpPages);

    m_helpPages->addWidget(new QWidget(m_helpPages)); // nothing to help with
    m_label1 = new QLabel(m_helpPages);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_helpPages->addWidget(m_label1);
    // The lists fill pages 2 to 7 and m_lists[1..6], so showHelpFor and load can index m_lists by
    // the HelpList value.
    for (int n = 1; n <= 6; ++n) {
        auto *list = new QListWidget(m_helpPages);
        list->setObjectName(u"List%1"_s.arg(n));
        // The numbers of the code lists are right-aligned with a blank, which needs even widths.
        list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_lists[n] = list;
        m_helpPages->addWidget(list);
        // The sex list takes a single click; the others a double-click.
        if (n == StaffMaster::List6) {
            connect(list, &QListWidget::itemClicked, this,
                    [this, n, list](QListWidgetItem *item) { helpListChosen(n, list->row(item)); });
        } else {
            connect(list, &QListWidget::itemDoubleClicked, this,
                    [this, n, list](QListWidgetItem *item) { helpListChosen(n, list->row(item)); });
        }
    }
}

void frmPerson::setUpGrid()
{
    // Two rows to begin with: the headings and one data row, until the master is shown.
    m_sheet->setCols(StaffCol::Count);
    m_sheet->setRows(2);
    m_sheet->setFixedRows(1);
    // Three frozen columns by default; fixNameToggled switches between 3 and 4.
    m_sheet->setFixedCols(3);
    m_sheet->setDefaultRowHeight(kRowHeight);
    m_sheet->setRowHeight(0, kHeadingHeight);
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    for (const int c : {int(StaffCol::Kyouka), int(StaffCol::Shoku), int(StaffCol::Bunshou),
                        int(StaffCol::Total)})
        m_sheet->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// ---- loading and the grid's look --------------------------------------------------------

void frmPerson::load()
{
    // A failure to open the data is shown, but loading goes on and the master displays what it
    // has.
    QString error;
    if (!m_ctx.openData(&error))
        warn(error);
    syncTeacherCountBox();
    // The help lists are refilled from the master each time, since load() also runs as the undo
    // callback.
    for (int n = 1; n <= 6; ++n) {
        m_lists[n]->clear();
        m_lists[n]->addItems(m_master.helpListEntries(StaffMaster::HelpList(n)));
    }
    showMaster();
    applyEditEnabled();
    // Starts on the first data row's name cell and shows that column's help.
    m_sheet->setCurrentCell(1, StaffCol::Name);
    showHelpFor(StaffCol::Name);
}

void frmPerson::showMaster()
{
    // MasterDisp writes the grid through m_table; m_unused is read from the master afterwards and
    // hides those columns in applyColumnWidths.
    batch([this] { m_master.MasterDisp(); });
    for (int c = 0; c < StaffCol::Count; ++c)
        m_unused[c] = m_master.columnUnused(c);
    applyColumnWidths();
    refreshNameColors();
}

void frmPerson::batch(const std::function<void()> &change)
{
    // Commits any open edit so the change sees its text. Afterwards the redraw flag is restored as
    // found rather than forced on, so a batch inside a suspended redraw leaves the grid suspended.
    m_text1->commit();
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    change();
    m_sheet->setRedraw(redraw);
}

void frmPerson::applyColumnWidths()
{
    for (int c = 0; c < StaffCol::Count; ++c) {
        // Only columns Id through Club4 have show boxes; a column the master reports unused is
        // hidden too. Width 0 hides a column, otherwise the preset width comes back.
        const bool hiddenByBox =
            c >= StaffCol::Id && c <= StaffCol::Club4 && !m_chkDisp[c]->isChecked();
        m_sheet->setColWidth(c, hiddenByBox || m_unused[c] ? 0 : StaffCol::presetWidth(c));
    }
}

void frmPerson::refreshNameColors()
{
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    // Row 0 holds the headings, so colouring starts at row 1; the redraw flag is kept as found, as
    // in batch().
    for (int r = 1; r < m_sheet->rows(); ++r)
        m_sheet->setCellBackColor(r, StaffCol::Name, windowsColor(m_master.nameColor(r)));
    m_sheet->setRedraw(redraw);
}

void frmPerson::applyEditEnabled()
{
    const bool enabled = m_ctx.editEnabled();
    // Several handlers also check editEnabled() themselves, because grid keys and heading clicks
    // reach them without going through an action.
    for (QAction *action : std::as_const(m_editCommands))
        action->setEnabled(enabled);
    // The staff count is written to the settings at once: under protection it only shows.
    m_combo2->setEnabled(enabled);
}

void frmPerson::showHelpFor(int col)
{
    // The frame title is the column's heading; the page shown is the blank page, the text label,
    // or the list numbered by helpListFor.
    m_frame1->setTitle(StaffCol::heading(col));
    const StaffMaster::HelpList list = StaffMaster::helpListFor(col);
    if (list == StaffMaster::NoHelp) {
        m_helpPages->setCurrentIndex(0);
    } else if (list == StaffMaster::HelpLabel) {
        m_label1->setText(StaffMaster::helpText(col));
        m_helpPages->setCurrentWidget(m_label1);
    } else {
        m_helpPages->setCurrentWidget(m_lists[list]);
    }
}

void frmPerson::syncTeacherCountBox()
{
    // Signals are blocked while the box is set back to the master's count; this runs after refused
    // and applied count changes alike, so the box shows the master's count, not a refused pick.
    const QSignalBlocker blocker(m_combo2);
    m_combo2->setCurrentIndex(m_master.teacherCount());
}

void frmPerson::warn(const QString &message)
{
    QMessageBox::warning(this, kCaption, message);
}

// ---- commands ---------------------------------------------------------------------------

bool frmPerson::save()
{
    // Commit first so text still in the editor is part of what is saved.
    m_text1->commit();
    // Returning false here also keeps reject() from closing the screen after a Yes.
    if (!m_ctx.editEnabled()) {
        warn(u"データが保護されているため保存できません。"
             u"ファイルメニューの「データ保護の解除」で解除してください。"_s);
        return false;
    }
    // A failing write has been reported by the store; the changes stay on screen.
    return m_master.MasterSave();
}

void frmPerson::print()
{
    m_text1->commit();
    // Widths come from the grid as shown, so hidden columns reach shapePrintJob as zero.
    QList<double> widths;
    for (int c = 0; c < StaffCol::Count; ++c)
        widths << m_sheet->colWidth(c);
    PrintJob job;
    m_master.shapePrintJob(job, widths);
    // The boundary is the combo index plus one: the default index 5 passes 6 to fillPrintJob.
    const int boundaryCol = m_combo1->currentIndex() + 1;
    printGrid(
        m_ctx, job, [this, boundaryCol](PrintJob &j) { m_master.fillPrintJob(j, boundaryCol); },
        this);
}

void frmPerson::insertRow()
{
    QString message;
    bool done = false;
    // The master inserts at the current grid row; only a successful insert updates the teacher
    // count box and name colours, while any message is shown either way.
    batch([&] { done = m_master.insertRow(m_sheet->row(), &message); });
    if (done) {
        syncTeacherCountBox();
        refreshNameColors();
    }
    if (!message.isEmpty())
        warn(message);
}

void frmPerson::deleteRow()
{
    if (!m_ctx.editEnabled())
        return;
    // Row 0 is the heading row and cannot be deleted.
    const int row = m_sheet->row();
    if (row < 1)
        return;
    // Everything below moves up a row at once, so the user confirms first.
    QMessageBox box(QMessageBox::Warning, kCaption,
                    u"%1 行目を削除し、下の職員を上に詰めます。よろしいですか。"_s.arg(row),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    bool done = false;
    // The row is read from the grid again once the dialog has closed.
    batch([&] { done = m_master.deleteRow(m_sheet->row()); });
    if (done)
        refreshNameColors();
}

void frmPerson::copy()
{
    m_text1->commit();
    SelCopy(m_sheet);
}

void frmPerson::cut()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    // The selection is taken before copying, and the clipboard gets it before the master's cut
    // runs on the same block.
    const CellBlock block = m_sheet->selection();
    SelCopy(m_sheet);
    batch([&] { m_master.cut(block); });
    refreshNameColors();
}

void frmPerson::paste()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    // The clipboard is read into a buffer before the batch; the master applies it and may return a
    // message, shown after redraw resumes.
    const PasteBuffer buffer = ClipPaste(m_sheet);
    QString message;
    batch([&] { m_master.paste(buffer, &message); });
    refreshNameColors();
    if (!message.isEmpty())
        warn(message);
}

void frmPerson::tableCopy()
{
    m_text1->commit();
    SheetCopy(m_sheet, m_master.tableTitle());
}

void frmPerson::sortAscending()
{
    if (!m_ctx.editEnabled())
        return;
    batch([this] {
        // sort() reorders the grid rows directly, so the master is told through rowsSorted()
        // before redraw resumes.
        m_sheet->sort(SheetGrid::SortMode::GenericAscending);
        m_master.rowsSorted();
    });
    refreshNameColors();
}

void frmPerson::sortDescending()
{
    if (!m_ctx.editEnabled())
        return;
    batch([this] {
        m_sheet->sort(SheetGrid::SortMode::GenericDescending);
        m_master.rowsSorted();
    });
    refreshNameColors();
}

void frmPerson::sortByHeading(int col)
{
    if (!m_ctx.editEnabled())
        return;
    // A second click on the same heading turns the order round.
    m_headingSortDescending = col == m_headingSortCol && !m_headingSortDescending;
    m_headingSortCol = col;
    // Trailing rows with a blank name are left out, stopping at row 1: with 10 rows and names
    // blank in rows 7 to 9, only rows 1 to 6 are sorted, so empty rows stay at the end.
    int last = m_sheet->rows() - 1;
    while (last > 1 && m_sheet->textMatrix(last, StaffCol::Name).trimmed().isEmpty())
        --last;
    batch([this, col, last] {
        m_sheet->sortRows(1, last, {col},
                          m_headingSortDescending ? SheetGrid::SortMode::GenericDescending
                                                  : SheetGrid::SortMode::GenericAscending);
        m_master.rowsSorted();
    });
    refreshNameColors();
}

void frmPerson::initialise()
{
    if (!m_ctx.editEnabled())
        return;
    QMessageBox box(QMessageBox::Critical, kCaption, u"職員マスターを初期化します"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default so Enter does not wipe the master.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    QString error;
    bool done = false;
    // A failed initialise may come without an error text, in which case nothing is shown.
    batch([&] { done = m_master.initialise(&error); });
    if (!done) {
        if (!error.isEmpty())
            warn(error);
        return;
    }
    // showMaster recomputes unused columns and widths, so the test below sees the new layout: the
    // cursor goes to Kana when that column is visible, otherwise to Name.
    showMaster();
    const int col = m_sheet->colWidth(StaffCol::Kana) > 0 ? StaffCol::Kana : StaffCol::Name;
    m_sheet->setCurrentCell(1, col);
}

void frmPerson::closeScreen()
{
    // Going through reject() gives the menu and toolbar close the same unsaved-changes prompt.
    reject();
}

// Escape and the window's close button also reach this through QDialog. Cancel keeps the screen
// open, Yes closes only if save() succeeds, and No closes leaving the changes unsaved.
void frmPerson::reject()
{
    m_text1->commit();
    if (m_master.changed()) {
        QMessageBox box(QMessageBox::Question, kCaption,
                        u"データが変更されています。保存しますか"_s,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !save())
            return;
    }
    QDialog::reject();
}

void frmPerson::openDutyList()
{
    m_text1->commit();
    // The list dialog is built from the context when opened and runs modally until it is closed.
    frmBunshou list(m_ctx, this);
    list.exec();
}

void frmPerson::openClubList()
{
    m_text1->commit();
    frmBukatsu list(m_ctx, this);
    list.exec();
}

// ---- grid and editor events -------------------------------------------------------------

void frmPerson::gridKeyPressed(QKeyEvent *event)
{
    const int col = m_sheet->col();
    // Plain Delete is consumed in every column; it cuts only where deleteKeyCuts allows, and cut()
    // still checks protection.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (StaffMaster::deleteKeyCuts(col))
            cut();
        event->accept();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
               StaffCol::isCodeColumn(col)) {
        m_sheet->moveCurrent(1, 0);
        event->accept();
    }
}

void frmPerson::gridKeyTyped(int key)
{
    if (!m_ctx.editEnabled())
        return;
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    // Code columns take typed characters one by one through codeKey instead of opening the editor;
    // only the Kyouka column repaints the name colours afterwards.
    if (StaffCol::isCodeColumn(col)) {
        QString typed;
        if (key == SheetGrid::KeyImeStart) {
            // Digits typed with the input method on arrive composed.
            if (auto event = m_sheet->takePendingInputMethodEvent())
                typed = event->commitString();
            if (typed.isEmpty())
                QGuiApplication::inputMethod()->reset();
        } else if (key >= 32) {
            typed = QString(QChar(char16_t(key)));
        }
        for (const QChar c : std::as_const(typed))
            m_master.codeKey(row, col, c);
        if (col == StaffCol::Kyouka)
            refreshNameColors();
        return;
    }
    // Columns that open no editor on typing, and key 27, end here.
    if (!StaffMaster::typingOpensEditor(col) || key == 27)
        return;
    EditStart(m_sheet, m_text1, key);
}

void frmPerson::gridDoubleClicked(int row, int col)
{
    if (!m_ctx.editEnabled() || row < 1 || !StaffMaster::doubleClickOpensEditor(col))
        return;
    // Passes 0 as the key, unlike typing, which passes the key that was typed.
    EditStart(m_sheet, m_text1, 0);
}

void frmPerson::gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    // Only the right button acts: it commits the edit, brings the edit commands up to date with
    // protection and opens the edit menu at the pointer.
    if (button != Qt::RightButton)
        return;
    m_text1->commit();
    applyEditEnabled();
    m_editMenu->popup(QCursor::pos());
}

void frmPerson::textCommitted(int row, int col)
{
    QString message;
    QString notice;
    // originalText is the cell's text before editing. The master may refuse the edit with a
    // message, and may give a notice either way, which stays in the status bar for 8 seconds.
    const bool taken = m_master.textEdited(row, col, m_text1->originalText(), &message, &notice);
    if (!notice.isEmpty())
        m_statusBar->showMessage(notice, 8000);
    if (!taken && !message.isEmpty()) {
        // Shown once the grid has finished moving the current cell.
        QMetaObject::invokeMethod(
            this, [this, message] { warn(message); }, Qt::QueuedConnection);
    }
}

void frmPerson::helpListChosen(int list, int index)
{
    // Row and column are read before the editor is committed.
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    m_text1->commit();
    switch (list) {
    case StaffMaster::List1:
    case StaffMaster::List2:
    case StaffMaster::List3:
        m_master.chooseCode(row, col, index);
        refreshNameColors();
        break;
    case StaffMaster::List4:
        // The role list passes the entry's text; the other lists pass its index.
        m_master.chooseRole(row, m_lists[list]->item(index)->text());
        break;
    case StaffMaster::List5:
        m_master.chooseClub(row, col, index);
        break;
    case StaffMaster::List6:
        m_master.chooseSex(row, index);
        break;
    default:
        break;
    }
}

void frmPerson::teacherCountChosen(int index)
{
    m_text1->commit();
    // Under protection a pick is undone by setting the box back to the master's count.
    if (!m_ctx.editEnabled()) {
        syncTeacherCountBox();
        return;
    }
    // Index 0 stands for 70; any other index is the count itself, so index 25 sets 25.
    const int count = index == 0 ? 70 : index;
    // firstDroppedRow returns 0 when no staff would fall off, otherwise the first row that would,
    // which the warning names.
    if (const int dropped = m_master.firstDroppedRow(count)) {
        const auto answer = QMessageBox::warning(
            this, kCaption,
            u"全教員数を %1 にすると、%2 行目から後の職員が表から外れ、"
            u"保存すると職員マスターから消えます。よろしいですか。"_s.arg(count)
                .arg(dropped),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) {
            syncTeacherCountBox();
            return;
        }
    }
    QString error;
    bool written = false;
    batch([&] { written = m_master.setTeacherCount(count, &error); });
    // The box is resynced whether or not the write succeeded, and a failure is reported after the
    // colours are redrawn.
    syncTeacherCountBox();
    refreshNameColors();
    if (!written)
        warn(error);
}

void frmPerson::fixNameToggled(bool fixed)
{
    m_text1->commit();
    // Freezing the name adds a fourth fixed column and moves the cursor to ShokuName, or back to
    // Name when released, never onto row 0.
    m_sheet->setFixedCols(fixed ? 4 : 3);
    m_sheet->setCurrentCell(std::max(m_sheet->row(), 1),
                            fixed ? StaffCol::ShokuName : StaffCol::Name);
}

} // namespace soranowa
