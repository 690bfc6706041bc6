/*
 * Registers one opener per lesson screen with the shared ScreenLinks registry. Each lambda
 * captures the AppContext by reference, so ctx must outlive the registrations. The entry screen
 * and the rename result list are heap-allocated, modeless, and delete themselves on close. The
 * card, group and meeting screens run modally on the stack, and any timetable they are given lives
 * only for that exec. SubjectRename runs a correction at once and reports what it did, without
 * opening an editor first.
 */
#include "lessons/screens/LessonScreens.h"

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "core/AppContext.h"
#include "lessons/Meetings.h"
#include "lessons/screens/frmCard.h"
#include "lessons/screens/frmIn.h"
#include "lessons/screens/frmKamoku.h"
#include "lessons/screens/frmKamokuRename.h"
#include "lessons/screens/frmMeeting.h"
#include "ui/screens/ScreenLinks.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

void provideLessonScreens(AppContext &ctx)
{
    ScreenLinks &links = ScreenLinks::instance();
    links.provide(ScreenId::LessonEntry, [&ctx](QWidget *parent, const ScreenRequest &) {
        // show() returns at once and WA_DeleteOnClose frees the window when it is closed, so
        // nothing here keeps the pointer.
        auto *screen = new frmIn(ctx, parent);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    links.provide(ScreenId::LessonCard, [&ctx](QWidget *parent, const ScreenRequest &request) {
        frmCard screen(ctx, parent);
        // A teacherId of zero or less leaves the card on the first teacher that fillTeachers
        // selects.
        if (request.teacherId > 0)
            screen.selectTeacher(request.teacherId);
        screen.exec();
    });
    links.provide(ScreenId::Groups, [&ctx](QWidget *parent, const ScreenRequest &request) {
        RegularTimetable timetable(ctx);
        frmKamoku screen(ctx, GroupScope::All, timetable, parent);
        // TenkaiNo of the request code gives a 1-based number; zero or less opens the screen with
        // no group preselected. It splits into two 1-based parts of 52: t = 53 gives (52/52)+1 = 2
        // and (52%52)+1 = 1, and t = 52 gives 1 and 52.
        if (const int t = TenkaiNo(request.code); t > 0)
            screen.showGroup((t - 1) / 52 + 1, (t - 1) % 52 + 1);
        screen.exec();
    });
    links.provide(ScreenId::Meetings, [&ctx](QWidget *parent, const ScreenRequest &) {
        RegularTimetable timetable(ctx);
        frmMeeting screen(ctx, timetable, parent);
        screen.exec();
    });
    // slot 0: the single-class correction, 1: the group one.
    links.provide(ScreenId::SubjectRename, [&ctx](QWidget *parent, const ScreenRequest &request) {
        if (!ctx.editEnabled())
            return; // the correction writes Table.Dat
        SchoolRecords records(ctx);
        RegularTimetable timetable(ctx);
        Meetings meetings(records);
        QString error;
        if (request.slot == 1) {
            const QString caption = u"同時展開コマの担当科目名の修正"_s;
            // A negative count signals failure, with the reason in error; zero or more is the
            // count handed to groupRelabelMessage.
            const int changed = meetings.renameGroupLabels(timetable, &error);
            if (changed < 0)
                QMessageBox::warning(parent, caption, error);
            else
                QMessageBox::information(parent, caption, groupRelabelMessage(changed));
            return;
        }
        const QList<Meetings::Rename> renamed = meetings.renameSingleClassLabels(timetable, &error);
        // Unlike the group path, failure here is detected through a non-empty error, not through
        // the returned list.
        if (!error.isEmpty()) {
            QMessageBox::warning(parent, u"単独コマの科目変更"_s, error);
            return;
        }
        auto *window = new frmKamokuRename(renamed, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

} // namespace soranowa
