/*
 * Shows the data folder's change history as a list, in the order History::entries returns it, with
 * undone actions greyed. Undo and redo are delegated to UndoMenu, and "back to" undoes every
 * applied action listed above the selected one through History::undoTo. The list is not refilled
 * by the button handlers; it refills whenever AppContext emits historyMoved, which backTo itself
 * emits after undoing anything. Button states are recomputed from a fresh History on each fill,
 * current-row change and editEnabledChanged, and all three buttons stay disabled while editing is
 * off.
 */
#include "app/screens/frmHistory.h"

#include "core/AppContext.h"
#include "data/History.h"
#include "ui/screens/UndoMenu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Column indexes of the tree; ColumnCount bounds the loops over all columns.
enum Column
{
    ColNumber,
    ColState,
    ColWhen,
    ColWhat,
    ColWhere,
    ColWho,
    ColFiles,
    ColumnCount
};

} // namespace

frmHistory::frmHistory(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"frmHistory"_s);
    setWindowTitle(u"変更履歴"_s);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"lstHistory"_s);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({u"番号"_s, u"状態"_s, u"日時"_s, u"操作"_s, u"画面・コマンド"_s,
                             u"利用者"_s, u"ファイル"_s});
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_undo = new QPushButton(u"元に戻す(&U)"_s, this);
    m_undo->setObjectName(u"cmdUndo"_s);
    m_redo = new QPushButton(u"やり直し(&R)"_s, this);
    m_redo->setObjectName(u"cmdRedo"_s);
    m_backTo = new QPushButton(u"選んだ操作の後まで戻す(&B)"_s, this);
    m_backTo->setObjectName(u"cmdBackTo"_s);
    auto *close = new QPushButton(u"閉じる(&C)"_s, this);
    // Enter closes the dialog.
    close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_undo);
    buttons->addWidget(m_redo);
    buttons->addWidget(m_backTo);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(u"データフォルダへの変更を新しい順に示します。灰色の行は元に戻した操作で、"
                   u"「やり直し」で戻せます。"_s,
                   this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    connect(m_undo, &QPushButton::clicked, this, [this] { UndoMenu::undo(m_ctx, this); });
    connect(m_redo, &QPushButton::clicked, this, [this] { UndoMenu::redo(m_ctx, this); });
    connect(m_backTo, &QPushButton::clicked, this, &frmHistory::backTo);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &frmHistory::updateButtons);
    connect(&m_ctx, &AppContext::historyMoved, this, &frmHistory::fill);
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmHistory::updateButtons);
    resize(900, 480);
    fill();
}

void frmHistory::fill()
{
    m_list->clear();
    // A new History reads the current data folder on every fill, so a folder change is picked up
    // too.
    const std::vector<HistoryEntry> entries = History(m_ctx.dataDir()).entries();
    // Undone rows use the palette's disabled text colour.
    const QBrush undone = palette().brush(QPalette::Disabled, QPalette::Text);
    for (const HistoryEntry &e : entries) {
        auto *item = new QTreeWidgetItem(m_list);
        // The number and applied state are kept as data so updateButtons and backTo need not parse
        // the shown text.
        item->setData(ColNumber, Qt::UserRole, e.number);
        item->setData(ColState, Qt::UserRole, e.applied);
        item->setText(ColNumber, QString::number(e.number));
        item->setText(ColState, e.applied ? u"済"_s : u"元に戻した"_s);
        item->setText(ColWhen, e.action.when.toString(u"yyyy-MM-dd HH:mm:ss"_s));
        item->setText(ColWhat, e.action.description);
        item->setText(ColWhere, e.action.origin);
        item->setText(ColWho, e.action.role);
        item->setText(ColFiles, e.files.join(u", "_s));
        item->setToolTip(ColWhat, e.action.description);
        if (!e.applied) {
            for (int c = 0; c < ColumnCount; ++c)
                item->setForeground(c, undone);
        }
    }
    for (int c = 0; c < ColumnCount; ++c)
        m_list->resizeColumnToContents(c);
    // Shows the entry count and the History::kMostActions limit, or a note that nothing has
    // changed yet.
    m_note->setText(entries.empty() ? u"まだ変更はありません。"_s
                                    : u"%1 件の操作 (新しい %2 件まで、50 MB まで保存します)"_s
                                          .arg(entries.size())
                                          .arg(History::kMostActions));
    updateButtons();
}

void frmHistory::updateButtons()
{
    const bool edit = m_ctx.editEnabled();
    // Undo and redo are enabled only when History has a next step and editing is allowed.
    const History history(m_ctx.dataDir());
    m_undo->setEnabled(edit && history.nextUndo().has_value());
    m_redo->setEnabled(edit && history.nextRedo().has_value());
    const QTreeWidgetItem *item = m_list->currentItem();
    // Only an applied entry that is not the first row qualifies, since backTo undoes the applied
    // rows listed above it.
    m_backTo->setEnabled(edit && item && item->data(ColState, Qt::UserRole).toBool() &&
                         m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) > 0);
}

void frmHistory::backTo()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !m_ctx.editEnabled())
        return;
    const int number = item->data(ColNumber, Qt::UserRole).toInt();
    // Counts the applied rows above the selected one for the prompt, e.g. applied, undone,
    // applied, then the selection gives 2.
    int later = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (row == item)
            break;
        if (row->data(ColState, Qt::UserRole).toBool())
            ++later;
    }
    const auto answer =
        QMessageBox::question(this, u"変更履歴"_s,
                              u"「%1」より後の %2 件の操作をすべて元に戻します。よろしいですか。"_s
                                  .arg(item->text(ColWhat))
                                  .arg(later),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    QStringList done;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // undoTo fills done with what it undid and error with the reason it stopped.
    const bool ok = History(m_ctx.dataDir()).undoTo(number, &done, &error);
    QApplication::restoreOverrideCursor();
    // Even a partial undo refreshes the indexes and emits historyMoved, which refills this list.
    if (!done.isEmpty()) {
        m_ctx.store.refreshIndexes();
        emit m_ctx.historyMoved();
    }
    if (!ok)
        QMessageBox::warning(this, u"変更履歴"_s, error);
}

} // namespace soranowa
