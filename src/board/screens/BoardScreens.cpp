/*
 * Registers two screen factories with the shared ScreenLinks registry; both lambdas keep a
 * reference to ctx, so the context must outlive every later request. The board factory keeps one
 * frmTable in a static QPointer, and repeated requests raise that window; once it closes and
 * deletes itself, the pointer clears and the next request builds a new one. The personal factory
 * builds a new frmKohyou for every request.
 */
#include "board/screens/BoardScreens.h"

#include "board/screens/frmKohyou.h"
#include "board/screens/frmTable.h"
#include "board/TimetableSource.h"
#include "ui/screens/ScreenLinks.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

template <typename Screen> void bringToFront(Screen *screen)
{
    screen->show();
    screen->raise();
    screen->activateWindow();
}

} // namespace

void provideBoardScreens(AppContext &ctx)
{
    ScreenLinks &links = ScreenLinks::instance();
    // One board at a time: asking again brings it to the front.
    links.provide(ScreenId::Board, [&ctx](QWidget *parent, const ScreenRequest &) {
        // Static to the lambda, so it is shared by every call; QPointer becomes null when the
        // window is deleted on close.
        static QPointer<frmTable> board;
        if (!board) {
            board = new frmTable(ctx, parent);
            board->setAttribute(Qt::WA_DeleteOnClose);
        }
        bringToFront(board.data());
    });
    // The personal timetable of the regular week, or of the open special timetable.
    links.provide(ScreenId::Personal, [&ctx](QWidget *parent, const ScreenRequest &request) {
        frmKohyou *personal = nullptr;
        if (request.special) {
            personal = new frmKohyou(ctx, request.special, parent);
            personal->setSearchLevel(0);
        } else {
            personal = new frmKohyou(ctx, parent);
        }
        // Set before the teacher check so that the close() below also deletes the window.
        personal->setAttribute(Qt::WA_DeleteOnClose);
        if (!personal->hasTeachers()) {
            personal->close();
            return;
        }
        // With no teacher id (0 or less), the window keeps whatever teacher it selects by default.
        if (request.teacherId > 0)
            personal->selectTeacher(request.teacherId);
        bringToFront(personal);
    });
}

} // namespace soranowa
