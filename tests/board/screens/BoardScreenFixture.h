#pragma once

#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace soranowa::test {

// A school with a few teachers of two subject areas, editing allowed, printing to PDF.
inline void prepareBoardSchool(TestSchool &school)
{
    SystemSettings &s = school.settings();
    s.KyoukaList[1] = QStringLiteral("国語");
    s.KyoukaList[2] = QStringLiteral("数学");
    s.GradeColor[1] = 0x00C0FFC0;
    school.ctx().setEditEnabled(true);
}

// Chooses an entry of the next popup menu that opens (by its position among the visible
// actions) as a person would: arrow keys down to it, then Enter.
inline void choosePopupEntry(int index)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        for (int i = 0; i <= index; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start();
}

} // namespace soranowa::test
