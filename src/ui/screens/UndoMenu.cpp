/*
 * Builds a screen's undo and redo actions and sends both through one helper, step(). step() checks
 * that editing is allowed, moves the data folder's History one step and emits
 * AppContext::historyMoved. Every UndoMenu connects that signal to its own reload callback, so a
 * step taken on one screen reloads every screen that holds one. Texts and enabled states are set
 * by refresh() only while the edit menu opens. When the menu closes, both actions are enabled
 * again so the shortcuts always reach step(), which explains any refusal in a message box.
 */
#include "ui/screens/UndoMenu.h"

#include "core/AppContext.h"
#include "data/History.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kUndo = u"元に戻す"_s;
const QString kRedo = u"やり直し"_s;

// Returns false after showing a box when editing is off or History fails. On success the store's
// indexes are rebuilt before the signal, so screens that reload read the moved data.
bool step(AppContext &ctx, QWidget *dialogParent, bool forward)
{
    if (!ctx.editEnabled()) {
        QMessageBox::information(dialogParent, forward ? kRedo : kUndo,
                                 ctx.readOnly() ? u"データを読み取り専用で開いています。"_s
                                                : u"データ保護中です。"_s);
        return false;
    }
    History history(ctx.dataDir());
    QString done;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = forward ? history.redo(&done, &error) : history.undo(&done, &error);
    // The wait cursor is restored before any box opens, so a failure message is not shown under
    // it.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::warning(dialogParent, forward ? kRedo : kUndo, error);
        return false;
    }
    ctx.store.refreshIndexes();
    emit ctx.historyMoved();
    return true;
}

} // namespace

// The UndoMenu object and both actions are parented to the edit menu when one is given, otherwise
// to dialogParent, and they live as long as that parent.
UndoMenu::UndoMenu(AppContext &ctx, QMenu *editMenu, QWidget *dialogParent,
                   std::function<void()> reload)
    : QObject(editMenu ? static_cast<QObject *>(editMenu) : dialogParent), m_ctx(ctx),
      m_dialogParent(dialogParent)
{
    QObject *owner = parent();
    m_undo = new QAction(kUndo, owner);
    m_undo->setObjectName(u"mnuUndo"_s);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(kRedo, owner);
    m_redo->setObjectName(u"mnuRedo"_s);
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    if (editMenu) {
        // value(0) gives null on an empty menu, and inserting before null appends, so the two
        // actions always lead the menu. A separator follows them only when the menu already had
        // items.
        QAction *first = editMenu->actions().value(0);
        editMenu->insertAction(first, m_undo);
        editMenu->insertAction(first, m_redo);
        if (first)
            editMenu->insertSeparator(first);
        connect(editMenu, &QMenu::aboutToShow, this, &UndoMenu::refresh);
        // With the menu closed the keys always answer, with a reason when there is nothing.
        connect(editMenu, &QMenu::aboutToHide, this, [this] {
            m_undo->setEnabled(true);
            m_redo->setEnabled(true);
        });
    }
    // The window holds the shortcuts, so that they work while the menu is closed (or where a
    // screen has no menu).
    if (dialogParent) {
        dialogParent->addAction(m_undo);
        dialogParent->addAction(m_redo);
    }
    connect(m_undo, &QAction::triggered, this, [this] { undo(m_ctx, m_dialogParent); });
    connect(m_redo, &QAction::triggered, this, [this] { redo(m_ctx, m_dialogParent); });
    // reload is moved into the lambda, and an empty function is skipped, so a screen with nothing
    // to reload can pass none.
    connect(&ctx, &AppContext::historyMoved, this, [reload = std::move(reload)] {
        if (reload)
            reload();
    });
}

// A 45-character description keeps its first 40 characters plus an ellipsis. An empty description
// leaves only the verb, with no colon.
QString UndoMenu::caption(const QString &verb, const QString &description)
{
    constexpr int kLongest = 40;
    const QString text =
        description.size() > kLongest ? description.left(kLongest) + u"…"_s : description;
    return text.isEmpty() ? verb : verb + u": "_s + text;
}

void UndoMenu::refresh()
{
    const bool editable = m_ctx.editEnabled() && m_ctx.store.isOpen();
    const History history(m_ctx.dataDir());
    const auto undo = editable ? history.nextUndo() : std::nullopt;
    const auto redo = editable ? history.nextRedo() : std::nullopt;
    m_undo->setText(undo ? caption(kUndo, undo->action.description) : kUndo);
    m_redo->setText(redo ? caption(kRedo, redo->action.description) : kRedo);
    m_undo->setEnabled(undo.has_value());
    m_redo->setEnabled(redo.has_value());
}

bool UndoMenu::undo(AppContext &ctx, QWidget *dialogParent)
{
    return step(ctx, dialogParent, false);
}

bool UndoMenu::redo(AppContext &ctx, QWidget *dialogParent)
{
    return step(ctx, dialogParent, true);
}

} // namespace soranowa
