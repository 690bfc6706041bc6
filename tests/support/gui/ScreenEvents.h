#pragma once

#include "ui/screens/SheetGrid.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

namespace soranowa::test {

// What a person does on a grid cell or a list item, delivered as real mouse events.
inline QPoint cellCenter(SheetGrid *grid, int row, int col)
{
    grid->showCell(row, col);
    return grid->cellRect(row, col).center();
}

inline void clickCell(SheetGrid *grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(grid->viewport(), button, {}, cellCenter(grid, row, col));
}

// Press, release, double-click, release: what a double click delivers.
inline void doubleClickCell(SheetGrid *grid, int row, int col)
{
    const QPoint at = cellCenter(grid, row, col);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline void clickItem(QListWidget *list, int index, Qt::KeyboardModifiers modifiers = {})
{
    list->doItemsLayout();
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(index)).center());
}

// Pages of a PDF file, -1 when it cannot be read.
inline int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(text.count(page));
}

} // namespace soranowa::test

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace soranowa::test {

// Deletes the windows a test left open (screens opened through the screen links).
inline void closeOpenWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(w))
            windows << w;
    }
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}

} // namespace soranowa::test
