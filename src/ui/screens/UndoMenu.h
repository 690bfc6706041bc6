#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace soranowa {

class AppContext;

// 元に戻す (Ctrl+Z) and やり直し (Ctrl+Y) in a screen's edit menu, over the data folder's
// history: each names the action it would take back or do again. After either, every screen
// that has them shows its data again (AppContext::historyMoved).
class UndoMenu : public QObject
{
    Q_OBJECT

public:
    // reload shows the screen's data again; it runs after any undo or redo, from any screen.
    // Without an edit menu the window still answers Ctrl+Z and Ctrl+Y.
    UndoMenu(AppContext &ctx, QMenu *editMenu, QWidget *dialogParent, std::function<void()> reload);

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    // Takes back the newest action (or does again the one undone last); says why not in a box.
    static bool undo(AppContext &ctx, QWidget *dialogParent);
    static bool redo(AppContext &ctx, QWidget *dialogParent);
    // "元に戻す: 授業の交換: …", cut to a length a menu can show.
    static QString caption(const QString &verb, const QString &description);

private:
    void refresh();

    AppContext &m_ctx;
    QWidget *m_dialogParent;
    QAction *m_undo;
    QAction *m_redo;
};

} // namespace soranowa
