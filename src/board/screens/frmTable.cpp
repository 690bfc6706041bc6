/*
 * Hosts the regular timetable board in a main window and builds the file menu and the toolbar
 * whose entries open other screens through ScreenLinks. The window owns the timetable source and
 * hands it to the BoardView, and most public methods forward to that view. Entries that open
 * another screen are kept in m_links with the screen id they need. ToolBarSet enables those
 * entries from ScreenLinks and AppContext's edit permission, and reruns when that permission
 * changes, when the window is activated and before the file menu opens. Before another screen
 * opens or the window closes, the view's pending cell edit is committed.
 */
#include "board/screens/frmTable.h"

#include "board/RegularTimetable.h"
#include "board/screens/BoardView.h"
#include "board/screens/frmKohyou.h"
#include "board/TableClear.h"
#include "core/AppContext.h"
#include "ui/screens/DataProtection.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Serves as the window title and as the title of the remake confirmation box.
const QString kTableCaption = u"時間割作成"_s;

} // namespace

// m_source is declared before m_view, so it exists when the BoardView is built on it; the view is
// created before buildMenus because the menu bar takes the view's edit menu.
frmTable::frmTable(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_source(std::make_unique<RegularTimetable>(ctx))
{
    setObjectName(u"frmTable"_s);
    setWindowTitle(kTableCaption);
    auto *central = new QWidget(this);
    m_view = new BoardView(ctx, *m_source, central);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(m_view);
    setCentralWidget(central);
    buildMenus();
    buildToolbar();
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmTable::ToolBarSet);
    resize(1200, 760);
    // Runs once, after both builders have filled m_links, m_editOnly and the two submenus it
    // enables.
    ToolBarSet();
}

// Without this delete, the QWidget base destructor would remove the view, but that runs after
// m_source has already been freed, so the view would outlive its source.
frmTable::~frmTable()
{
    // The view and its personal timetable work on this window's timetable source.
    delete m_view;
}

// This accessor and the ones below it only forward to the view.
SheetGrid *frmTable::sheet() const
{
    return m_view->sheet();
}
CellEditor *frmTable::textBox() const
{
    return m_view->textBox();
}
BoardModel &frmTable::model()
{
    return m_view->model();
}
QComboBox *frmTable::modeBox() const
{
    return m_view->modeBox();
}
QComboBox *frmTable::filterBox() const
{
    return m_view->filterBox();
}
QCheckBox *frmTable::dayBox(int day) const
{
    return m_view->dayBox(day);
}
QMenu *frmTable::editMenu() const
{
    return m_view->editMenu();
}
frmKohyou *frmTable::personal() const
{
    return m_view->personal();
}
void frmTable::display()
{
    m_view->display();
}
void frmTable::print()
{
    m_view->print();
}
frmKohyou *frmTable::openPersonal(int row)
{
    return m_view->openPersonal(row);
}
void frmTable::prepareEditMenu()
{
    m_view->prepareEditMenu();
}

// An unknown key gives nullptr; the keys are the object names that buildToolbar gives its entries.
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
    // The shortcut is also added to the window, limited to this window, so it fires while the menu
    // is closed; entries without a shortcut are reachable only through the menu.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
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
    // Makes four entries, mnuDelete0 to mnuDelete3, each passing its own k to clearTable; they are
    // not in m_links, so only the submenu's enabling in ToolBarSet governs them.
    for (int k = 0; k <= 3; ++k) {
        addCommand(m_clearMenu, u"mnuDelete%1"_s.arg(k), tableClearCaption(k), {},
                   [this, k] { m_view->clearTable(k); });
    }
    m_remakeMenu = m_fileMenu->addMenu(u"データの修正"_s);
    m_remakeMenu->setObjectName(u"mnuRemake"_s);
    const QString remakes[] = {u"単独コマの担当科目名の修正"_s,
                               u"同時展開コマの担当科目名の修正"_s};
    for (int k = 0; k < 2; ++k) {
        QAction *a = addCommand(m_remakeMenu, u"mnuRemake%1"_s.arg(k), remakes[k], {},
                                [this, k] { remake(k); });
        // Both corrections are carried out by the SubjectRename screen, so they stay disabled
        // until something provides it.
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
    // The entry is hidden but still exists with its object name.
    open->setVisible(false);
    QAction *meeting = addCommand(m_fileMenu, u"mnuMeeting"_s, u"各種会議の設定"_s, {},
                                  [this] { openLink(ScreenId::Meetings); });
    m_links.append({meeting, ScreenId::Meetings});
    // The meeting entry is enabled only when it has both a provider and edit permission.
    m_editOnly << meeting;
    m_fileMenu->addSeparator();
    // Print and end are in neither list, so ToolBarSet never disables them.
    addCommand(m_fileMenu, u"mnuPrint"_s, u"印刷(&P)"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { print(); });
    addCommand(m_fileMenu, u"mnuEnd"_s, u"終了(&X)"_s, {}, [this] { close(); });
    // Refreshes the enabled states just before the menu opens, since providers or edit permission
    // may have changed since the last refresh.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &frmTable::ToolBarSet);

    bar->addMenu(m_view->editMenu());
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
        bool editOnly = false;
    };
    // A default-constructed Button has an empty key and becomes a separator. The last field marks
    // the meeting, maker and checker entries as edit-only; entries without a link are never
    // disabled.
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
         ScreenId::Meetings, true},
        {u"auto"_s, u"作成"_s, u"時間割の自動作成を行います"_s, QStyle::SP_MediaPlay,
         [this] { openLink(ScreenId::Maker); }, ScreenId::Maker, true},
        {u"check"_s, u"修正"_s, u"時間割の修正を行います"_s, QStyle::SP_BrowserReload,
         [this] { openLink(ScreenId::Checker); }, ScreenId::Checker, true},
        {},
        {u"print"_s, u"印刷"_s, u"時間割を印刷します"_s, QStyle::SP_DialogSaveButton,
         [this] { print(); }, std::nullopt},
        {},
        {u"class"_s, u"ｸﾗｽ時間割"_s, u"クラスごとの時間割を表示します"_s,
         QStyle::SP_FileDialogListView,
         [this] {
             // The class timetables start from every area.
             if (m_view->filterBox()->currentIndex() != 0) {
                 // setCurrentIndex alone does not emit activated, so the signal is sent by hand to
                 // make the view react as it would to a user's choice.
                 m_view->filterBox()->setCurrentIndex(0);
                 emit m_view->filterBox()->activated(0);
             }
             openLink(ScreenId::ClassOverview);
         },
         ScreenId::ClassOverview},
        {u"teacher"_s, u"個人時間割"_s, u"個人ごとの時間割を表示します"_s, QStyle::SP_DirHomeIcon,
         [this] { openPersonal(0); }, std::nullopt},
        {u"room"_s, u"教室時間割"_s, u"教室の時間割を表示します"_s,
         QStyle::SP_FileDialogContentsView, [this] { openLink(ScreenId::RoomOverview); },
         ScreenId::RoomOverview},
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
        // The end entry has no tooltip text, so it shows its caption instead.
        action->setToolTip(b.toolTip.isEmpty() ? b.caption : b.toolTip);
        connect(action, &QAction::triggered, this, b.handler);
        // Stored under the entry's key so that toolbarAction can find it.
        m_tools[b.key] = action;
        if (b.link)
            m_links.append({action, *b.link});
        if (b.editOnly)
            m_editOnly << action;
    }
}

// ToolBarSet: the screens of other work areas are offered once something provides them;
// the meeting, maker and checker entries only while editing is allowed.
void frmTable::ToolBarSet()
{
    const bool edit = m_ctx.editEnabled();
    const ScreenLinks &links = ScreenLinks::instance();
    for (const auto &[action, id] : std::as_const(m_links))
        action->setEnabled(links.has(id) && (edit || !m_editOnly.contains(action)));
    m_clearMenu->setEnabled(edit);
    m_remakeMenu->setEnabled(edit);
}

bool frmTable::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        ToolBarSet();
        // When TableChanged holds -1 at activation, the board is redrawn through display.
        if (m_ctx.TableChanged == -1)
            display();
    }
    return QMainWindow::event(event);
}

void frmTable::closeEvent(QCloseEvent *event)
{
    // The cell edit in progress is committed before the personal timetable window closes and
    // before this window itself closes.
    m_view->commitEdit();
    if (frmKohyou *p = personal())
        p->close();
    QMainWindow::closeEvent(event);
}

void frmTable::remake(int mode)
{
    // Does nothing while editing is not allowed, even if the entry is triggered.
    if (!m_ctx.editEnabled())
        return;
    m_view->commitEdit();
    const QString caption =
        mode == 0 ? u"単独コマの担当科目名の修正"_s : u"同時展開コマの担当科目名の修正"_s;
    QMessageBox box(QMessageBox::Information, kTableCaption, caption + u"を行います。"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter alone does not start the correction.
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
    // Commits the pending edit first so the opened screen reads current data; nothing more happens
    // when ScreenLinks cannot open the id.
    m_view->commitEdit();
    if (!ScreenLinks::instance().open(id, this, request))
        return;
    // A screen that changed the timetable while it was open modally.
    if (m_ctx.TableChanged == -1 && isActiveWindow())
        display();
}

} // namespace soranowa
