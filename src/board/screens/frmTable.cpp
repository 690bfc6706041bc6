#include "board/screens/frmTable.h"

#include "app/AppContext.h"
#include "app/screens/DataProtection.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/screens/DialogInteraction.h"
#include "board/screens/frmKohyou.h"
#include "board/TableClear.h"
#include "board/TimetablePrint.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kCaption = u"時間割作成"_s;
const QColor kShaded(192, 192, 192);
const QColor kEditorColor(255, 255, 192);

} // namespace

frmTable::frmTable(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_ownSource(std::make_unique<RegularTimetable>(ctx)),
      m_source(*m_ownSource), m_school(ctx), m_model(m_school, m_source, BoardModel::Kind::Regular)
{
    build();
}

frmTable::frmTable(AppContext &ctx, TimetableSource &source, BoardModel::Kind kind, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_source(source), m_school(ctx),
      m_model(m_school, m_source, kind)
{
    build();
}

frmTable::~frmTable()
{
    // The personal timetable works on this board's timetable source.
    if (m_personal)
        delete m_personal.data();
}

void frmTable::build()
{
    setObjectName(u"frmTable"_s);
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *central = new QWidget(this);
    auto *bar = new QWidget(central);
    m_sheet = new SheetGrid(central);
    m_sheet->setObjectName(u"Sheet"_s);
    m_text1 = new CellEditor(m_sheet);
    m_text1->setObjectName(u"Text1"_s);
    m_text1->setFrame(false);
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Base, kEditorColor);
    m_text1->setPalette(palette);

    buildMenus();
    buildToolbar();
    buildTopBar(bar);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(m_sheet, 1);
    setCentralWidget(central);

    setUpGrid();
    connect(m_sheet, &SheetGrid::keyPressed, this, &frmTable::gridKeyPressed);
    connect(m_sheet, &SheetGrid::keyTyped, this, &frmTable::gridKeyTyped);
    connect(m_sheet, &SheetGrid::mouseDown, this, &frmTable::gridMouseDown);
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int) {
        if (row >= 2 && m_model.mode() == BoardModel::ByArea)
            openPersonal(row);
    });
    connect(m_text1, &CellEditor::committed, this, &frmTable::textCommitted);
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmTable::ToolBarSet);

    resize(1200, 760);

    // load: headings, the first mode with all areas, which displays.
    WakuDisp();
    {
        const QSignalBlocker blocker(m_combo1);
        m_combo1->setCurrentIndex(0);
    }
    modeChosen(0);
    ToolBarSet();
}

QCheckBox *frmTable::dayBox(int day) const
{
    return day >= 1 && day <= m_chkYoubi.size() ? m_chkYoubi[day - 1] : nullptr;
}

QAction *frmTable::toolbarAction(const QString &key) const
{
    const auto it = m_tools.find(key);
    return it == m_tools.end() ? nullptr : it->second;
}

// ---- building ---------------------------------------------------------------------------

QAction *frmTable::addCommand(QMenu *menu, const QString &name, const QString &caption,
                              const QKeySequence &shortcut, const std::function<void()> &handler)
{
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

void frmTable::buildMenus()
{
    QMenuBar *bar = menuBar();
    m_fileMenu = bar->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    m_fileMenu->setObjectName(u"mnuFile"_s);
    new DataProtection(m_ctx, m_fileMenu, this);
    m_fileMenu->addSeparator();

    m_clearMenu = m_fileMenu->addMenu(u"データの初期化"_s);
    m_clearMenu->setObjectName(u"mnuClear"_s);
    for (int k = 0; k <= 3; ++k) {
        addCommand(m_clearMenu, u"mnuDelete%1"_s.arg(k), tableClearCaption(k), {},
                   [this, k] { clearTable(k); });
    }
    m_remakeMenu = m_fileMenu->addMenu(u"データの修正"_s);
    m_remakeMenu->setObjectName(u"mnuRemake"_s);
    const QString remakes[] = {u"単独コマの担当科目名の修正"_s,
                               u"同時展開コマの担当科目名の修正"_s};
    for (int k = 0; k < 2; ++k) {
        QAction *a = addCommand(m_remakeMenu, u"mnuRemake%1"_s.arg(k), remakes[k], {},
                                [this, k] { remake(k); });
        m_links.append({a, ScreenId::SubjectRename});
    }
    m_fileMenu->addSeparator();
    m_links.append({addCommand(m_fileMenu, u"mnuKamoku"_s, u"同時展開群の登録"_s, {},
                               [this] { openLink(ScreenId::Groups); }),
                    ScreenId::Groups});
    m_links.append({addCommand(m_fileMenu, u"mnuTantou"_s, u"授業担当の登録"_s, {},
                               [this] { openLink(ScreenId::LessonCard); }),
                    ScreenId::LessonCard});
    QAction *open =
        addCommand(m_fileMenu, u"mnuOpen"_s, u"時間割データを開く"_s, {}, [this] { display(); });
    open->setVisible(false);
    m_meetingMenu = addCommand(m_fileMenu, u"mnuMeeting"_s, u"各種会議の設定"_s, {},
                               [this] { openLink(ScreenId::Meetings); });
    m_links.append({m_meetingMenu, ScreenId::Meetings});
    m_fileMenu->addSeparator();
    addCommand(m_fileMenu, u"mnuPrint"_s, u"印刷(&P)"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { print(); });
    addCommand(m_fileMenu, u"mnuEnd"_s, u"終了(&X)"_s, {}, [this] { close(); });
    connect(m_fileMenu, &QMenu::aboutToShow, this, &frmTable::ToolBarSet);

    m_editMenu = bar->addMenu(u"編集(&E)"_s);
    m_editMenu->setObjectName(u"mnuEdit"_s);
    m_cut = addCommand(m_editMenu, u"mnuCut"_s, u"切り取り(&X)"_s,
                       QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addCommand(m_editMenu, u"mnuCopy"_s, u"コピー(&C)"_s, QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { copy(); });
    m_paste = addCommand(m_editMenu, u"mnuPaste"_s, u"貼り付け(&P)"_s,
                         QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    m_editMenu->addSeparator();
    addCommand(m_editMenu, u"mnuCopySheet"_s, u"表のコピー"_s, {}, [this] { copySheet(); });
    m_kinshi =
        addCommand(m_editMenu, u"mnuKinshi"_s, u"禁止時間登録"_s, {}, [this] { closePeriod(); });
    m_editMenu->addSeparator();
    m_kopen =
        addCommand(m_editMenu, u"mnuKopen"_s, u"同時展開[]を開く"_s, {}, [this] { openGroup(); });
    m_teacher = addCommand(m_editMenu, u"mnuTeacher"_s, u"<先生の時間割>"_s, {},
                           [this] { openPersonal(m_sheet->row()); });
    m_editMenu->addSeparator();
    for (int i = 0; i < 16; ++i) {
        m_koma[i] =
            addCommand(m_editMenu, u"mnuKoma%1"_s.arg(i), {}, {}, [this, i] { lessonChosen(i); });
        m_koma[i]->setVisible(false);
    }
    connect(m_editMenu, &QMenu::aboutToShow, this, &frmTable::prepareEditMenu);
}

void frmTable::buildToolbar()
{
    m_toolbar = addToolBar(u"Toolbar1"_s);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    struct Button
    {
        QString key;
        QString caption;
        QString toolTip;
        QStyle::StandardPixmap icon;
        std::function<void()> handler;
        std::optional<ScreenId> link;
    };
    const Button buttons[] = {
        {u"tandoku"_s, u"単独授業"_s, u"単独授業のコマを作成します"_s, QStyle::SP_FileIcon,
         [this] { openLink(ScreenId::LessonEntry); }, ScreenId::LessonEntry},
        {u"douji"_s, u"同時展開"_s, u"同時展開授業コマを作成します"_s, QStyle::SP_DirIcon,
         [this] { openLink(ScreenId::Groups); }, ScreenId::Groups},
        {u"tantou"_s, u"担当一覧"_s, u"クラス別に授業担当者の一覧を表示します"_s,
         QStyle::SP_FileDialogDetailedView, [this] { openLink(ScreenId::TantouList); },
         ScreenId::TantouList},
        {},
        {u"meeting"_s, u"会議等設定"_s, u"LHR・各種会議を時間割に埋め込みます"_s,
         QStyle::SP_MessageBoxInformation, [this] { openLink(ScreenId::Meetings); },
         ScreenId::Meetings},
        {u"auto"_s, u"作成"_s, u"時間割の自動作成を行います"_s, QStyle::SP_MediaPlay,
         [this] { openLink(ScreenId::Maker); }, ScreenId::Maker},
        {u"check"_s, u"修正"_s, u"時間割の修正を行います"_s, QStyle::SP_BrowserReload,
         [this] { openLink(ScreenId::Checker); }, ScreenId::Checker},
        {},
        {u"print"_s, u"印刷"_s, u"時間割を印刷します"_s, QStyle::SP_DialogSaveButton,
         [this] { print(); }, std::nullopt},
        {},
        {u"class"_s, u"ｸﾗｽ時間割"_s, u"クラスごとの時間割を表示します"_s,
         QStyle::SP_FileDialogListView,
         [this] {
             m_combo2->setCurrentIndex(0);
             filterChosen(0);
             openLink(ScreenId::ClassOverview);
         },
         ScreenId::ClassOverview},
        {u"teacher"_s, u"個人時間割"_s, u"個人ごとの時間割を表示します"_s, QStyle::SP_DirHomeIcon,
         [this] { openPersonal(0); }, std::nullopt},
        {u"room"_s, u"教室時間割"_s, u"教室の時間割を表示します"_s, QStyle::SP_DirClosedIcon,
         [this] { openLink(ScreenId::RoomOverview); }, ScreenId::RoomOverview},
        {},
        {u"end"_s, u"終了"_s, {}, QStyle::SP_DialogCloseButton, [this] { close(); }, std::nullopt},
    };
    for (const Button &b : buttons) {
        if (b.key.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *action = m_toolbar->addAction(style()->standardIcon(b.icon), b.caption);
        action->setObjectName(b.key);
        action->setToolTip(b.toolTip.isEmpty() ? b.caption : b.toolTip);
        connect(action, &QAction::triggered, this, b.handler);
        m_tools[b.key] = action;
        if (b.link)
            m_links.append({action, *b.link});
    }
}

void frmTable::buildTopBar(QWidget *bar)
{
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QGroupBox(bar);
    frame->setObjectName(u"Frame1"_s);
    auto *days = new QHBoxLayout(frame);
    days->setContentsMargins(6, 2, 6, 2);
    for (int d = 1; d <= m_source.dayCount(); ++d) {
        QString heading = m_source.dayHeading(d);
        auto *box = new QCheckBox(heading, frame);
        box->setObjectName(u"ChkYoubi%1"_s.arg(d - 1));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this, d](bool on) { dayToggled(d, on); });
        m_chkYoubi.append(box);
        days->addWidget(box);
    }
    days->addSpacing(16);
    m_combo1 = new QComboBox(frame);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems(BoardModel::modeItems());
    days->addWidget(m_combo1);
    m_combo2 = new QComboBox(frame);
    m_combo2->setObjectName(u"Combo2"_s);
    m_combo2->setMaxVisibleItems(21);
    m_combo2->setMinimumContentsLength(10);
    days->addWidget(m_combo2);
    layout->addWidget(frame);
    layout->addStretch();
    connect(m_combo1, &QComboBox::activated, this, &frmTable::modeChosen);
    connect(m_combo2, &QComboBox::activated, this, &frmTable::filterChosen);
}

void frmTable::setUpGrid()
{
    m_sheet->setCols(m_model.columnCount());
    m_sheet->setRows(2);
    m_sheet->setFixedRows(2);
    m_sheet->setFixedCols(2);
    m_sheet->setMergeMode(SheetGrid::MergeMode::RestrictColumns);
    m_sheet->setMergeRow(0, true);
    m_sheet->setMergeCol(0, true);
    m_sheet->setMergeCol(1, true);
    for (int c = 2; c < m_model.columnCount(); ++c) {
        m_sheet->setColAlignment(c, Qt::AlignCenter);
        m_sheet->setFixedAlignment(c, Qt::AlignCenter);
    }
    m_sheet->setColAlignment(m_model.totalColumn(), Qt::AlignRight | Qt::AlignVCenter);
}

// WakuDisp: the day boxes of days with periods, headings and column widths.
void frmTable::WakuDisp()
{
    for (int d = 1; d <= m_chkYoubi.size(); ++d)
        m_chkYoubi[d - 1]->setVisible(m_source.periodCount(d) > 0);
    for (int c = 0; c < m_model.columnCount(); ++c)
        m_sheet->setColWidth(c, m_model.columnWidth(c));
}

// ---- display ----------------------------------------------------------------------------

void frmTable::display()
{
    m_text1->commit();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_model.display(&error);
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    m_showing = true;
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    m_sheet->setRows(m_model.rowCount());
    showRows(0, m_model.rowCount() - 1);
    WakuDisp();
    m_sheet->setRedraw(redraw);
    m_showing = false;
    QApplication::restoreOverrideCursor();
    if (!ok)
        warn(error);
    // The current cell stays where it was when it still exists (a filter change starts over).
    if (row >= 2 && row < m_sheet->rows() && col >= 2)
        m_sheet->setCurrentCell(row, col);
    else
        m_sheet->setCurrentCell(m_sheet->rows() > 2 ? 2 : 1, 2);
}

void frmTable::showRows(int firstRow, int lastRow)
{
    const int cols = m_model.columnCount();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < cols; ++c)
            m_sheet->setTextMatrix(r, c, m_model.text(r, c));
        if (BoardModel::isLabelRow(r))
            m_sheet->fillBackColor({r, 2, r, cols - 1}, kShaded);
    }
}

void frmTable::modeChosen(int index)
{
    m_text1->commit();
    QString error;
    // setMode lists the teachers again with the filter back at 0.
    if (!m_model.setMode(index, &error))
        warn(error);
    const QSignalBlocker blocker(m_combo2);
    m_combo2->clear();
    m_combo2->addItems(m_model.filterItems());
    m_combo2->setCurrentIndex(0);
    m_sheet->setCurrentCell(0, 0);
    display();
}

void frmTable::filterChosen(int index)
{
    m_text1->commit();
    QString error;
    if (!m_model.setFilter(index, &error))
        warn(error);
    m_sheet->setCurrentCell(0, 0);
    display();
}

void frmTable::dayToggled(int day, bool visible)
{
    m_model.setDayVisible(day, visible);
    WakuDisp();
}

// ToolBarSet: the screens of other work areas are offered once something provides them;
// the meeting, maker and checker entries only while editing is allowed.
void frmTable::ToolBarSet()
{
    const bool edit = m_ctx.editEnabled();
    const ScreenLinks &links = ScreenLinks::instance();
    const QList<QAction *> gated = {m_tools[u"meeting"_s], m_tools[u"auto"_s], m_tools[u"check"_s],
                                    m_meetingMenu};
    for (const auto &[action, id] : std::as_const(m_links))
        action->setEnabled(links.has(id) && (edit || !gated.contains(action)));
    m_clearMenu->setEnabled(edit);
    m_remakeMenu->setEnabled(edit);
}

bool frmTable::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        ToolBarSet();
        if (m_ctx.TableChanged == -1)
            display();
    }
    return QMainWindow::event(event);
}

void frmTable::closeEvent(QCloseEvent *event)
{
    m_text1->commit();
    if (m_personal)
        m_personal->close();
    QMainWindow::closeEvent(event);
}

// ---- edits ------------------------------------------------------------------------------

bool frmTable::editable() const
{
    return m_ctx.editEnabled() && m_sheet->col() < m_model.totalColumn();
}

void frmTable::textCommitted(int row, int col, const QString &text)
{
    if (m_showing)
        return;
    store(row, col, text.trimmed());
}

void frmTable::store(int row, int col, const QString &text)
{
    if (!m_ctx.editEnabled() || m_model.slotOfColumn(col) == 0 || !m_model.teacherOfRow(row)) {
        // Nothing may change: the grid shows what the file holds.
        m_sheet->setTextMatrix(row, col, m_model.text(row, col));
        return;
    }
    DialogInteraction ask(this, kCaption);
    const QRect cell = m_sheet->cellRect(row, col);
    ask.setPopupPosition(m_sheet->viewport()->mapToGlobal(cell.bottomLeft()));
    showEdit(m_model.CellSave(row, col, text, ask), col);
}

void frmTable::showEdit(const BoardEdit &edit, int col)
{
    const int codeRow = edit.row - (BoardModel::isLabelRow(edit.row) ? 1 : 0);
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    showRows(codeRow, codeRow + 1);
    m_sheet->setRedraw(redraw);
    Q_UNUSED(col);
    switch (edit.result) {
    case BoardEdit::Result::Written:
        if (m_personal)
            m_personal->reload();
        break;
    case BoardEdit::Result::NotEditable:
        break;
    case BoardEdit::Result::Refused:
    case BoardEdit::Result::Invalid:
    case BoardEdit::Result::Failed:
        // Shown once the grid has finished moving the current cell.
        QMetaObject::invokeMethod(
            this, [this, message = edit.message] { warn(message); }, Qt::QueuedConnection);
        break;
    }
}

void frmTable::cut()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    SelCopy(m_sheet);
    m_sheet->setCurrentCell(row, col);
    if (m_model.teacherOfRow(row) && m_model.slotOfColumn(col) > 0)
        store(row, col, {});
    m_sheet->setFocus();
}

void frmTable::copy()
{
    m_text1->commit();
    SelCopy(m_sheet);
}

void frmTable::paste()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const PasteBuffer buffer = ClipPaste(m_sheet);
    if (buffer.isEmpty() || !buffer.has(row, col))
        return;
    const QString text = buffer.isBlank(row, col) ? QString() : buffer.text(row, col);
    m_sheet->setCurrentCell(row, col);
    store(row, col, text.trimmed());
    m_sheet->setFocus();
}

void frmTable::copySheet()
{
    m_text1->commit();
    SheetCopy(m_sheet, AppContext::NendoLabel() + u"時間割"_s);
}

void frmTable::closePeriod()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    int row = m_sheet->row();
    const int col = m_sheet->col();
    if (!m_model.teacherOfRow(row) || m_model.slotOfColumn(col) == 0)
        return;
    if (BoardModel::isLabelRow(row))
        --row;
    m_sheet->setCurrentCell(row, col);
    DialogInteraction ask(this, kCaption);
    showEdit(m_model.closePeriod(row, col, ask), col);
    m_sheet->setFocus();
}

void frmTable::prepareEditMenu()
{
    const bool edit = m_ctx.editEnabled();
    m_cut->setEnabled(edit);
    m_paste->setEnabled(edit);
    m_kinshi->setEnabled(edit);
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const QString text = CleanStr(m_sheet->textMatrix(row, col));
    m_kopen->setText(m_model.groupMenuCaption(row, col));
    m_kopen->setEnabled(!text.isEmpty() && text.back() >= u'A' && text.back() <= u'Z' &&
                        ScreenLinks::instance().has(ScreenId::Groups));
    const QString teacher = m_model.teacherMenuCaption(row);
    m_teacher->setText(teacher.isEmpty() ? u"<先生の時間割>"_s : teacher);
    m_teacher->setEnabled(!teacher.isEmpty() && m_model.mode() == BoardModel::ByArea);
    // KamokuSet
    m_lessons = m_model.KamokuSet(row);
    for (int i = 0; i < 16; ++i) {
        const bool shown = i < m_lessons.size();
        m_koma[i]->setVisible(shown);
        if (shown) {
            m_koma[i]->setText(m_lessons[i].caption);
            m_koma[i]->setEnabled(edit && m_model.slotOfColumn(col) > 0);
        }
    }
}

void frmTable::lessonChosen(int index)
{
    if (!m_ctx.editEnabled() || index < 0 || index >= m_lessons.size())
        return;
    m_text1->commit();
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const BoardEdit edit = m_model.DataSave2(row, col, m_lessons[index]);
    showEdit(edit, col);
    m_sheet->setCurrentCell(edit.row, col);
}

void frmTable::openGroup()
{
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const int t = m_model.groupOfCell(row, col);
    if (t <= 0)
        return;
    ScreenRequest request;
    request.grade = (t - 1) / 52 + 1;
    request.code = CleanStr(m_sheet->textMatrix(row, col));
    request.special = m_model.kind() == BoardModel::Kind::Special;
    openLink(ScreenId::Groups, request);
}

void frmTable::clearTable(int mode)
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    QMessageBox box(QMessageBox::Critical, kCaption, tableClearCaption(mode) + u"をします"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TableClear(m_school, m_source, mode, &error);
    QApplication::restoreOverrideCursor();
    m_school.markTableChanged();
    display();
    if (m_personal)
        m_personal->reload();
    if (!ok)
        warn(error);
}

void frmTable::remake(int mode)
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    const QString caption =
        mode == 0 ? u"単独コマの担当科目名の修正"_s : u"同時展開コマの担当科目名の修正"_s;
    QMessageBox box(QMessageBox::Information, kCaption, caption + u"を行います。"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    // The correction itself belongs to lesson entry; slot tells it which one (0 single, 1 group).
    ScreenRequest request;
    request.slot = mode;
    openLink(ScreenId::SubjectRename, request);
}

void frmTable::openLink(ScreenId id, const ScreenRequest &request)
{
    m_text1->commit();
    ScreenRequest r = request;
    r.special = r.special || m_model.kind() == BoardModel::Kind::Special;
    if (!ScreenLinks::instance().open(id, this, r))
        return;
    // A screen that changed the timetable while it was open modally.
    if (m_ctx.TableChanged == -1 && isActiveWindow())
        display();
}

frmKohyou *frmTable::openPersonal(int row)
{
    m_text1->commit();
    if (!m_personal) {
        const auto kind = m_model.kind() == BoardModel::Kind::Special
                              ? PersonalTimetable::Kind::Special
                              : PersonalTimetable::Kind::Regular;
        m_personal = new frmKohyou(m_ctx, m_source, kind, this);
        m_personal->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_personal, &frmKohyou::timetableChanged, this, &frmTable::display);
    }
    if (!m_personal->hasTeachers()) {
        // It has said that there is no teacher to show.
        m_personal->close();
        return nullptr;
    }
    m_personal->setSearchLevel(0);
    // A teacher's row: the same area as the board in its subject-area mode, that teacher chosen.
    if (const BoardTeacher *t = m_model.teacherOfRow(row)) {
        if (m_model.mode() == BoardModel::ByArea)
            m_personal->setSubjectFilter(m_model.filter());
        m_personal->selectTeacher(t->staffId);
    }
    m_personal->show();
    m_personal->raise();
    m_personal->activateWindow();
    return m_personal;
}

void frmTable::print()
{
    m_text1->commit();
    PrintJob job;
    const QString title = AppContext::NendoLabel() + u"時間割 ["_s + m_combo1->currentText() +
                          u"] ("_s + m_combo2->currentText() + u")"_s;
    shapeBoardPrint(m_model, job, title);
    printGrid(
        m_ctx, job, [this](PrintJob &j) { fillBoardPrint(m_model, j); }, this);
}

// ---- grid events ------------------------------------------------------------------------

void frmTable::gridKeyPressed(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (editable())
            cut();
        event->accept();
    }
}

void frmTable::gridKeyTyped(int key)
{
    if (!editable() || key == 27 || key == 13 || key == 8)
        return;
    if (m_sheet->row() < 2 || m_sheet->col() < 2)
        return;
    EditStart(m_sheet, m_text1, key);
}

void frmTable::gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col)
{
    if (button != Qt::RightButton)
        return;
    m_text1->commit();
    // The menu acts on the cell under the pointer unless it lies in the selection.
    if (row >= 2 && col >= 2 && !m_sheet->selection().contains(row, col))
        m_sheet->setCurrentCell(row, col);
    m_editMenu->popup(QCursor::pos());
}

void frmTable::warn(const QString &message)
{
    if (!message.isEmpty())
        QMessageBox::warning(this, kCaption, message);
}

} // namespace soranowa
