/*
 * A main window for the special timetables, with two tabs. The settings tab lists the folders from
 * the store and edits the open entry's day count, year, dates and period counts. The board tab
 * shows the open timetable through a BoardView and is enabled only after an entry opened. Which
 * timetable is open lives in the shared OpenSpecialTimetable, so this window closes it on
 * construction, when the window closes, and before that entry is renamed or deleted. Grid edits
 * reach the disk only through update(), and applyEditEnabled recomputes which actions are usable
 * on tab changes, permission changes and window activation.
 */
#include "special/screens/frmTable2.h"

#include "board/screens/BoardView.h"
#include "board/screens/frmKohyou.h"
#include "core/AppContext.h"
#include "lessons/screens/frmKamoku.h"
#include "special/OpenSpecialTimetable.h"
#include "special/screens/frmTrs.h"
#include "special/SpecialTimetableEvents.h"
#include "special/SpecialTimetablePrint.h"
#include "special/SpecialTimetableStore.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Columns of the settings grid. Row 0 is the fixed heading row, and row d (from 1) holds special
// day d.
enum SettingsColumn
{
    ColNo = 0,
    ColDate = 1,
    ColWeekday = 2,
    ColPeriods = 3
};

} // namespace

frmTable2::frmTable2(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_open(OpenSpecialTimetable::of(ctx))
{
    setObjectName(u"frmTable2"_s);
    setWindowTitle(baseCaption());
    ClassCodeSet(m_ctx.settings);

    buildMenus();
    buildToolbar();
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    m_tabs->addTab(buildSettingsTab(), u"基本設定"_s);
    m_tabs->addTab(buildBoardTab(), u"特別編成時間割"_s);
    // The board tab stays disabled until openEntry succeeds.
    m_tabs->setTabEnabled(1, false);
    setCentralWidget(m_tabs);
    // The board's edit menu, usable on the board's tab only.
    menuBar()->addMenu(m_board->editMenu());
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmTable2::onTabChanged);
    // Both connections are made once the tabs, board, buttons and actions exist, because the slots
    // reach every one of them.
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmTable2::applyEditEnabled);

    QString error;
    // A failure here is only shown in the status bar; the list then comes up empty.
    if (!store().ensureRoot(&error))
        statusBar()->showMessage(error);
    ListWaku();
    // Whatever was open before belongs to an earlier visit; nothing is open until chosen.
    m_open.close();
    applyEditEnabled();
    // This sets the initial enabled state of each action for the settings tab and commits nothing
    // open on the board.
    onTabChanged(0);
    resize(760, 560);
}

frmTable2::~frmTable2() = default;

QString frmTable2::baseCaption()
{
    return u"特別編成時間割作成"_s;
}

// A new store is built on each call from the data folder the context holds at that moment.
SpecialTimetableStore frmTable2::store() const
{
    return SpecialTimetableStore(m_ctx.dataDir());
}

// This returns null for a key buildToolbar did not register. applyEditEnabled dereferences it only
// with registered keys.
QAction *frmTable2::toolbarAction(const QString &key) const
{
    const auto it = m_actions.find(key);
    return it == m_actions.end() ? nullptr : it->second;
}

QPushButton *frmTable2::button(const QString &name) const
{
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

void frmTable2::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    new DataProtection(m_ctx, m_fileMenu, this);
    m_initAction = m_fileMenu->addAction(u"データの初期化"_s, this, &frmTable2::askClearWeeks);
    m_printAction = m_fileMenu->addAction(u"印刷(&P)"_s, this, [this] { print(); });
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(u"終了(&X)"_s, this, &QWidget::close);
}

void frmTable2::buildToolbar()
{
    m_toolbar = addToolBar(u"Toolbar1"_s);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct ToolAction
    {
        QString key;
        QString caption;
        QString tip;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    };
    // Each key is both the action's object name and its m_actions key. An empty tip falls back to
    // the caption, so 終了 shows its own caption as its tooltip.
    const ToolAction actions[] = {
        {u"torikomi"_s, u"取り込み"_s, u"通常時間割からデータ転送"_s, QStyle::SP_ArrowDown,
         [this] {
             frmTrs dialog(m_ctx, this);
             dialog.exec();
         }},
        {u"gyouji"_s, u"行事等設定"_s, u"行事などを設定します。"_s, QStyle::SP_FileDialogListView,
         [this] { openEvents(); }},
        {u"print"_s, u"印刷"_s, u"時間割を印刷します"_s, QStyle::SP_DialogSaveButton,
         [this] { print(); }},
        {u"class"_s, u"ｸﾗｽ時間割"_s, u"クラスごとの時間割を表示します"_s,
         QStyle::SP_FileDialogDetailedView,
         [this] { openLinked(static_cast<int>(ScreenId::ClassOverview)); }},
        {u"teacher"_s, u"個人時間割"_s, u"個人ごとの時間割を表示します"_s, QStyle::SP_DirHomeIcon,
         [this] { openPersonal(); }},
        {u"room"_s, u"教室時間割"_s, u"教室の時間割を表示します"_s,
         QStyle::SP_FileDialogContentsView,
         [this] { openLinked(static_cast<int>(ScreenId::RoomOverview)); }},
        {u"end"_s, u"終了"_s, QString(), QStyle::SP_DialogCloseButton, [this] { close(); }},
    };
    for (const ToolAction &action : actions) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(action.icon), action.caption);
        a->setObjectName(action.key);
        a->setToolTip(action.tip.isEmpty() ? action.caption : action.tip);
        connect(a, &QAction::triggered, this, action.run);
        m_actions[action.key] = a;
    }
}

QWidget *frmTable2::buildSettingsTab()
{
    auto *page = new QWidget(this);

    auto *listFrame = new QGroupBox(u"登録されている特編"_s, page);
    m_list = new QListWidget(listFrame);
    m_list->setObjectName(u"List1"_s);
    // A click and an activation both open the entry, so choosing the entry that is already open
    // reopens it from disk.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openEntry(item->text()); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openEntry(item->text()); });
    // Buttons are stored by object name so that applyEditEnabled can look them up. The lambda
    // captures locals by reference and is used only while this function runs.
    auto addButton = [&](const QString &name, const QString &caption, QWidget *owner,
                         std::function<void()> run) {
        auto *b = new QPushButton(caption, owner);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, std::move(run));
        m_buttons[name] = b;
        return b;
    };
    auto *listButtons = new QGridLayout;
    listButtons->addWidget(
        addButton(u"cmdNew"_s, u"新規作成"_s, listFrame, [this] { askCreate(); }), 0, 0);
    listButtons->addWidget(
        addButton(u"cmdFolder"_s, u"特編フォルダ"_s, listFrame, [this] { openRootFolder(); }), 0,
        1);
    listButtons->addWidget(
        addButton(u"cmdRename"_s, u"名前の変更"_s, listFrame, [this] { askRename(); }), 1, 0);
    listButtons->addWidget(addButton(u"cmdCopy"_s, u"コピー"_s, listFrame, [this] { askCopy(); }),
                           1, 1);
    listButtons->addWidget(addButton(u"cmdDelete"_s, u"削除"_s, listFrame, [this] { askDelete(); }),
                           2, 0);
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(m_list, 1);
    listLayout->addLayout(listButtons);

    auto *settingsFrame = new QGroupBox(u"基本設定"_s, page);
    m_days = new QComboBox(settingsFrame);
    m_days->setObjectName(u"Combo1"_s);
    for (int d = 1; d <= kSpecialMaxDays; ++d)
        m_days->addItem(QString::number(d));
    // The combo's index d - 1 stands for d days. activated fires only on user choice, so
    // setCurrentIndex in fillSettingsGrid does not resize the grid.
    connect(m_days, &QComboBox::activated, this, [this](int index) { setGridDays(index + 1); });
    m_year = new QLineEdit(settingsFrame);
    m_year->setObjectName(u"Text1"_s);
    m_year->setMaxLength(4);
    m_year->setMaximumWidth(80);
    m_grid = new SheetGrid(settingsFrame);
    m_grid->setObjectName(u"Grid1"_s);
    m_grid->setCols(4);
    m_grid->setFixedCols(0);
    m_grid->setFixedRows(1);
    // One heading row and one empty day row until an entry is opened.
    m_grid->setRows(2);
    const QStringList heads = {u"NO"_s, u"月/日"_s, u"曜"_s, u"時間数"_s};
    const qreal widths[] = {4, 8, 4, 6};
    for (int c = 0; c < 4; ++c) {
        m_grid->setTextMatrix(0, c, heads[c]);
        m_grid->setColWidth(c, widths[c]);
        m_grid->setColAlignment(c, Qt::AlignCenter);
    }
    // After the current cell moves, the first typed key replaces the cell instead of appending to
    // it.
    connect(m_grid, &SheetGrid::currentCellChanged, this, [this] { m_firstKey = true; });
    connect(m_grid, &SheetGrid::keyTyped, this, &frmTable2::onGridKey);
    // Delete clears only date and period cells, and only with edit permission. Accepting the event
    // keeps the grid from handling it further.
    connect(m_grid, &SheetGrid::keyPressed, this, [this](QKeyEvent *e) {
        const int col = m_grid->col();
        if (e->key() == Qt::Key_Delete && (col == ColDate || col == ColPeriods) &&
            m_ctx.editEnabled()) {
            m_grid->setText(QString());
            e->accept();
        }
    });
    // `this->update()` calls frmTable2::update, the save; that declaration hides QWidget::update()
    // here.
    auto *update = addButton(u"cmdUpdate"_s, u"更新"_s, settingsFrame, [this] { this->update(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"日数"_s, settingsFrame));
    top->addWidget(m_days);
    top->addSpacing(16);
    top->addWidget(new QLabel(u"年"_s, settingsFrame));
    top->addWidget(m_year);
    top->addStretch();
    top->addWidget(update);
    auto *notes = new QLabel(u"【注意事項】\n更新ボタンを押さないと、変更は更新されません\n"
                             u"日付は、”7/15”の形式で入力して下さい。\n"
                             u"曜日は、更新ボタンを押せば、表示されます。\n"
                             u"時間数は、1日8時間以内\nデータの削除は、[Delete]キー"_s,
                             settingsFrame);
    notes->setObjectName(u"Label1"_s);
    auto *settingsLayout = new QVBoxLayout(settingsFrame);
    settingsLayout->addLayout(top);
    settingsLayout->addWidget(m_grid, 1);
    settingsLayout->addWidget(notes);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(listFrame, 2);
    layout->addWidget(settingsFrame, 3);
    return page;
}

QWidget *frmTable2::buildBoardTab()
{
    auto *page = new QWidget(this);
    // Every teacher is shown: the subject and duty filters stay at 教科別 and 全教科.
    m_board = new BoardView(m_ctx, m_open.timetable(), page);
    m_board->setFiltersVisible(false);
    m_totalBox = new QCheckBox(u"合計欄"_s, m_board->optionFrame());
    m_totalBox->setObjectName(u"ChkTotal"_s);
    m_totalBox->setChecked(true);
    m_board->optionFrame()->layout()->addWidget(m_totalBox);
    // The model's total flag changes first, then WakuDisp redraws the board with or without the
    // total column.
    connect(m_totalBox, &QCheckBox::toggled, this, [this](bool on) {
        m_board->model().setTotalVisible(on);
        m_board->WakuDisp();
    });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_board);
    return page;
}

// Reselects the open entry by exact name so that the selection survives the rebuild. With nothing
// open, current is empty and no row is selected.
void frmTable2::ListWaku()
{
    const QString current = m_open.isOpen() ? m_open.name() : QString();
    m_list->clear();
    m_list->addItems(store().ListWaku());
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == current)
            m_list->setCurrentRow(i);
    }
}

bool frmTable2::openEntry(const QString &name)
{
    const SpecialTimetableStore s = store();
    QString error;
    // On failure nothing is open, so the caption and the disabled board tab are reset to match.
    if (!m_open.open(s.folderOf(name), name, &error)) {
        tell(u"["_s + name + u"] を開けません。\n"_s + error);
        setWindowTitle(baseCaption());
        m_tabs->setTabEnabled(1, false);
        return false;
    }
    fillSettingsGrid();
    m_tabs->setTabEnabled(1, true);
    setWindowTitle(m_open.caption());
    // Corrections are reported after the grid shows the corrected values, so the message and the
    // grid agree.
    if (!m_open.corrections().isEmpty())
        tell(u"設定ファイルの値を直して読み込みました。\n"_s + m_open.corrections().join(u'\n'));
    onTabChanged(m_tabs->currentIndex());
    return true;
}

// With 5 days the combo index becomes 4 and the grid gets 6 rows. A day whose date text is no
// valid date shows an empty weekday cell. Redraw is switched off while cells are filled to avoid a
// repaint per cell.
void frmTable2::fillSettingsGrid()
{
    const SpecialTimetableSettings &s = m_open.settings();
    m_year->setText(QString::number(s.year));
    m_days->setCurrentIndex(s.dayCount - 1);
    m_grid->setRedraw(false);
    m_grid->setRows(1 + s.dayCount);
    for (int d = 1; d <= s.dayCount; ++d) {
        m_grid->setTextMatrix(d, ColNo, QString::number(d));
        m_grid->setTextMatrix(d, ColDate, s.dates[d]);
        m_grid->setTextMatrix(d, ColWeekday, s.weekday(d));
        m_grid->setTextMatrix(d, ColPeriods, QString::number(s.periods[d]));
    }
    m_grid->setCurrentCell(1, ColDate);
    m_grid->setRedraw(true);
    m_firstKey = true;
}

// Growing from 5 to 7 days numbers rows 6 and 7 and leaves their date and period cells empty.
// Shrinking simply drops the rows at the end of the grid.
void frmTable2::setGridDays(int days)
{
    // Rows beyond the days are dropped on the next update; the others keep what was typed.
    const int old = m_grid->rows() - 1;
    m_grid->setRows(1 + days);
    for (int d = old + 1; d <= days; ++d)
        m_grid->setTextMatrix(d, ColNo, QString::number(d));
}

// Does nothing and returns false when nothing is open or editing is not allowed.
bool frmTable2::update()
{
    if (!m_open.isOpen() || !m_ctx.editEnabled())
        return false;
    QStringList dates;
    QStringList periods;
    // Rows 1..rows-1 follow the day combo, because setGridDays and fillSettingsGrid keep the grid
    // at 1 + days rows.
    for (int r = 1; r < m_grid->rows(); ++r) {
        dates << m_grid->textMatrix(r, ColDate);
        periods << m_grid->textMatrix(r, ColPeriods);
    }
    const SpecialTimetableSettings s =
        settingsFromScreen(m_days->currentIndex() + 1, m_year->text(), dates, periods);
    QString error;
    if (!m_open.saveSettings(s, &error)) {
        tell(u"設定を保存できません。\n"_s + error);
        return false;
    }
    // The grid is refilled from the settings read back after saving, so a value the read corrected
    // shows here. Those corrections replace the status message with a message box.
    fillSettingsGrid();
    if (!m_open.corrections().isEmpty())
        tell(m_open.corrections().join(u'\n'));
    else
        statusBar()->showMessage(u"設定を更新しました。"_s, 10000);
    return true;
}

void frmTable2::onGridKey(int key)
{
    const int col = m_grid->col();
    // Key 13 is the carriage return of Enter. It moves down one row in any column, even without
    // edit permission.
    if (key == 13) {
        m_grid->moveCurrent(1, 0);
        return;
    }
    if ((col != ColDate && col != ColPeriods) || !m_ctx.editEnabled() || !m_open.isOpen())
        return;
    // For example, the first key '7' on a cell holding "6/1" gives "7", and a following '/' gives
    // "7/". A letter gives nullopt, so the cell and m_firstKey stay as they were.
    const auto typed = typeIntoSettingsCell(m_grid->text(), QChar(key), m_firstKey);
    if (!typed)
        return;
    m_grid->setText(*typed);
    m_firstKey = false;
}

void frmTable2::applyEditEnabled()
{
    const bool edit = m_ctx.editEnabled();
    // A null m_tabs counts as the settings tab, so a call made before the tabs exist still works.
    const bool settingsTab = m_tabs == nullptr || m_tabs->currentIndex() == 0;
    m_days->setEnabled(edit);
    for (const QString &name : {u"cmdUpdate"_s, u"cmdFolder"_s, u"cmdNew"_s, u"cmdRename"_s,
                                u"cmdCopy"_s, u"cmdDelete"_s})
        button(name)->setEnabled(edit);
    m_initAction->setVisible(edit);
    const bool open = m_open.isOpen();
    // Import and events run only from the settings tab, with edit permission and an open entry.
    // Print, personal, class and room run only from the board tab with an open entry. Class and
    // room also need a registered provider.
    toolbarAction(u"torikomi"_s)->setEnabled(settingsTab && edit && open);
    toolbarAction(u"gyouji"_s)->setEnabled(settingsTab && edit && open);
    const bool boardTab = !settingsTab && open;
    toolbarAction(u"print"_s)->setEnabled(boardTab);
    m_printAction->setEnabled(boardTab);
    m_board->editMenu()->menuAction()->setEnabled(boardTab);
    toolbarAction(u"class"_s)
        ->setEnabled(boardTab && ScreenLinks::instance().has(ScreenId::ClassOverview));
    toolbarAction(u"teacher"_s)->setEnabled(boardTab);
    toolbarAction(u"room"_s)->setEnabled(boardTab &&
                                         ScreenLinks::instance().has(ScreenId::RoomOverview));
}

void frmTable2::onTabChanged(int index)
{
    applyEditEnabled();
    // Entering the board tab reloads and redraws it. Any other tab change commits the board's
    // pending edit.
    if (index == 1 && m_open.isOpen())
        showBoard();
    else
        m_board->commitEdit();
}

void frmTable2::showBoard()
{
    if (!m_open.isOpen())
        return;
    // The pending edit is committed before the file is reread, so the reopen does not drop it. A
    // reopen failure is only reported, and the board is redrawn anyway.
    m_board->commitEdit();
    // The file may have changed behind this screen (the import, the events, another copy).
    QString error;
    if (!m_open.reopen(&error))
        tell(error);
    m_board->display();
}

void frmTable2::print()
{
    if (!m_open.isOpen() || m_tabs->currentIndex() != 1)
        return;
    // The settings are copied into a local and the lambda captures that copy by reference. Day
    // headings whose date is no date of the year are blanked in the printout.
    const SpecialTimetableSettings settings = m_open.settings();
    m_board->print(specialBoardPrintTitle(windowTitle()), true,
                   [&settings](PrintJob &job) { blankUndatedHeadings(settings, job); });
}

frmKohyou *frmTable2::openPersonal()
{
    // Returns null when nothing is open, so callers must check the result.
    if (!m_open.isOpen())
        return nullptr;
    return m_board->openPersonal(0);
}

// With `drive`, the caller operates the dialog instead of the modal exec. The lambdas capture
// `special` by reference and live only as long as the dialog in this call.
void frmTable2::openEvents(const std::function<void(frmKamoku &)> &drive)
{
    if (!m_open.isOpen() || !m_ctx.editEnabled())
        return;
    TimetableSource &special = m_open.timetable();
    frmKamoku dialog(m_ctx, GroupScope::EventsOnly, special, this);
    // コマ入れ and コマ削除 of an event go through the special timetable's event rules.
    dialog.setPlacement([this, &special](const GroupDraft &draft, QString *message) {
        const int record = draft.record();
        const EventResult result =
            placeEvent(m_ctx.store.tenkai(record), record, special, m_open.settings());
        // Any written week sets TableChanged to -1, the value event() checks to redraw the board
        // when this window is activated again.
        if (result.weeksWritten > 0)
            m_ctx.TableChanged = -1;
        if (!result.ok && message)
            *message = result.message;
        return result.ok;
    });
    dialog.setRemoval([this, &special](const GroupDraft &draft, QString *message) {
        const EventResult result = removeEvent(draft.code(), special);
        if (result.weeksWritten > 0)
            m_ctx.TableChanged = -1;
        if (!result.ok && message)
            *message = result.message;
        return result.ok;
    });
    if (drive)
        drive(dialog);
    else
        dialog.exec();
    if (m_tabs->currentIndex() == 1)
        m_board->display();
}

void frmTable2::openLinked(int screenId)
{
    if (!m_open.isOpen())
        return;
    ScreenRequest request;
    // The linked screen gets the shared timetable, so it keeps a source that reads as blank weeks
    // if this entry is later closed.
    request.special = m_open.sharedTimetable();
    ScreenLinks::instance().open(static_cast<ScreenId>(screenId), this, request);
}

void frmTable2::askCreate()
{
    if (!m_ctx.editEnabled())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, baseCaption(), u"新しい特編のフォルダを作成します\n特編名を入れて下さい"_s,
        QLineEdit::Normal, QString(), &ok);
    // Cancel or a blank name does nothing. The store checks whether the name is usable and not a
    // duplicate.
    if (!ok || name.trimmed().isEmpty())
        return;
    createNamed(name.trimmed());
}

bool frmTable2::createNamed(const QString &name)
{
    QString error;
    if (!store().create(name, &error)) {
        tell(error);
        return false;
    }
    // The new folder is listed but not opened.
    ListWaku();
    return true;
}

void frmTable2::askRename()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_ctx.editEnabled())
        return;
    const QString from = item->text();
    bool ok = false;
    const QString to = QInputDialog::getText(this, baseCaption(),
                                             u"["_s + from + u"] の新しい特編名を入れて下さい"_s,
                                             QLineEdit::Normal, from, &ok);
    if (!ok || to.trimmed().isEmpty() || to.trimmed() == from)
        return;
    // The open entry is closed before its folder is renamed beneath it.
    const bool wasOpen = m_open.isOpen() && m_open.name() == from;
    if (wasOpen)
        m_open.close();
    QString error;
    if (!store().rename(from, to.trimmed(), &error))
        tell(error);
    ListWaku();
    // If the rename failed, no folder carries the new name, so the entry is reopened under its old
    // name. For example, renaming "A" to "B" that fails leaves existingName("B") empty, and "A" is
    // reopened.
    if (wasOpen)
        openEntry(store().existingName(to.trimmed()).isEmpty() ? from : to.trimmed());
}

void frmTable2::askCopy()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_ctx.editEnabled())
        return;
    const QString from = item->text();
    bool ok = false;
    const QString to = QInputDialog::getText(
        this, baseCaption(), u"["_s + from + u"] をコピーします\n新しい特編名を入れて下さい"_s,
        QLineEdit::Normal, QString(), &ok);
    if (!ok || to.trimmed().isEmpty())
        return;
    QString error;
    if (!store().copy(from, to.trimmed(), &error))
        tell(error);
    // The copy is listed but not opened, and what is open stays open.
    ListWaku();
}

void frmTable2::askDelete()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !m_ctx.editEnabled())
        return;
    const QString name = item->text();
    QMessageBox box(QMessageBox::Warning, baseCaption(),
                    u"特編 ["_s + name +
                        u"] を削除します。\nフォルダの中の時間割も削除されます。"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter does not delete.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    // Before the folder goes, the open entry is closed and the window returns to its nothing-open
    // state: settings tab, base caption, and a grid with the heading row only.
    if (m_open.isOpen() && m_open.name() == name) {
        m_open.close();
        m_tabs->setCurrentIndex(0);
        m_tabs->setTabEnabled(1, false);
        setWindowTitle(baseCaption());
        m_grid->setRows(1);
    }
    QString error;
    if (!store().remove(name, &error))
        tell(error);
    ListWaku();
}

void frmTable2::openRootFolder()
{
    const SpecialTimetableStore s = store();
    // The folder is created if missing so that the file manager has something to open. This window
    // then closes as well.
    s.ensureRoot();
    QDesktopServices::openUrl(QUrl::fromLocalFile(s.rootDir()));
    // The folders may change behind our back there; nothing stays open.
    m_open.close();
    close();
}

void frmTable2::askClearWeeks()
{
    if (!m_ctx.editEnabled() || !m_open.isOpen())
        return;
    QMessageBox box(QMessageBox::Critical, windowTitle(), u"特別編成時間割のデータを削除します"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    QString error;
    if (!m_open.clearWeeks(&error))
        tell(error);
    // The flag is set even when clearing failed, because part of the data may already be gone. The
    // personal timetable window, if open, is reloaded too.
    m_ctx.TableChanged = -1;
    m_board->display();
    if (frmKohyou *personal = m_board->personal())
        personal->reload();
}

void frmTable2::tell(const QString &message)
{
    // The box title is the current caption, so it names the open entry.
    QMessageBox::information(this, windowTitle(), message);
}

bool frmTable2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Activation rebuilds the list, because folders may have changed in the file manager. It
        // also recomputes the enabled states, which depend on edit permission and registered
        // screens.
        ListWaku();
        applyEditEnabled();
        // Another screen changed the special timetable while this one waited.
        if (m_ctx.TableChanged == -1 && m_tabs->currentIndex() == 1 && m_open.isOpen())
            m_board->display();
    }
    return QMainWindow::event(event);
}

void frmTable2::closeEvent(QCloseEvent *event)
{
    // The pending board edit is committed before the personal timetable window closes and the open
    // entry is closed, so nothing typed is lost.
    m_board->commitEdit();
    if (frmKohyou *personal = m_board->personal())
        personal->close();
    m_open.close();
    QMainWindow::closeEvent(event);
}

} // namespace soranowa
