/*
 * Registers the four class and room screens with ScreenLinks, so that a request naming a ScreenId
 * opens the matching dialog. Each handler builds a ViewSource from the request and looks for a
 * visible window of the same type over the same kind of timetable. It then opens a fresh window in
 * that one's place, at its geometry. The week screens then choose the class or room the request
 * names.
 */
#include "views/screens/ViewScreens.h"

#include "ui/screens/ScreenLinks.h"
#include "views/screens/frmClass.h"
#include "views/screens/frmExRoom.h"
#include "views/screens/frmKumi.h"
#include "views/screens/frmRoom.h"

#include <QApplication>

namespace soranowa {

namespace {

// The open window of a screen over the same kind of timetable.
template <typename Screen> Screen *openScreen(bool special)
{
    // Only top-level widgets are searched, and hidden ones are passed over, so only a window the
    // user can see is replaced.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *screen = qobject_cast<Screen *>(w);
        if (screen && screen->special() == special && !screen->isHidden())
            return screen;
    }
    return nullptr;
}

template <typename Screen>
Screen *showScreen(AppContext &ctx, QWidget *parent, const ScreenRequest &request)
{
    ViewSource source = viewSourceFor(ctx, request);
    // Asked again, the screen takes the place of the open one: one window, read afresh from
    // the timetable as it stands now.
    Screen *old = openScreen<Screen>(source.special());
    // The new window is built before the old one closes so that it can take over the old geometry;
    // the old one also carries WA_DeleteOnClose, so closing it deletes it.
    auto *screen = new Screen(ctx, std::move(source), parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (old) {
        screen->setGeometry(old->geometry());
        old->close();
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

} // namespace

void provideViewScreens(AppContext &ctx)
{
    ScreenLinks &links = ScreenLinks::instance();
    // ctx is captured by reference, so it must outlive every handler kept by the links.
    links.provide(ScreenId::ClassOverview, [&ctx](QWidget *parent, const ScreenRequest &r) {
        showScreen<frmClass>(ctx, parent, r);
    });
    links.provide(ScreenId::ClassWeek, [&ctx](QWidget *parent, const ScreenRequest &r) {
        frmKumi *screen = showScreen<frmKumi>(ctx, parent, r);
        QString code = r.code;
        // A request with no code but with grade 2 and class 3 becomes the code "2-3"; a grade or
        // class below 1 leaves the code empty, and no class is selected.
        if (code.isEmpty() && r.grade >= 1 && r.classNo >= 1)
            code = QString::number(r.grade) + u'-' + QString::number(r.classNo);
        if (screen && !code.isEmpty())
            screen->selectClass(code);
    });
    links.provide(ScreenId::RoomOverview, [&ctx](QWidget *parent, const ScreenRequest &r) {
        showScreen<frmRoom>(ctx, parent, r);
    });
    links.provide(ScreenId::RoomWeek, [&ctx](QWidget *parent, const ScreenRequest &r) {
        frmExRoom *screen = showScreen<frmExRoom>(ctx, parent, r);
        // Rooms are numbered from 1; a value of 0 or below opens the window without choosing a
        // room.
        if (screen && r.room >= 1)
            screen->selectRoom(r.room);
    });
}

} // namespace soranowa
