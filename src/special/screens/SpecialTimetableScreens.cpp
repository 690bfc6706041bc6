/*
 * Registers the two special-timetable screens with ScreenLinks. The store opens as a single
 * non-modal window that deletes itself on close. The import opens as a modal dialog that lives
 * only for the call. Both lambdas hold ctx by reference, so the context must outlive these
 * registrations.
 */
#include "special/screens/SpecialTimetableScreens.h"

#include "special/OpenSpecialTimetable.h"

#include "special/screens/frmTable2.h"
#include "special/screens/frmTrs.h"
#include "ui/screens/ScreenLinks.h"

#include <QPointer>

namespace soranowa {

void provideSpecialTimetableScreens(AppContext &ctx)
{
    ScreenLinks &links = ScreenLinks::instance();
    // One store at a time: asking again brings it to the front.
    links.provide(ScreenId::SpecialStore, [&ctx](QWidget *parent, const ScreenRequest &) {
        // The QPointer goes null once the window, deleted on close, is destroyed, so the next
        // request builds a new window.
        static QPointer<frmTable2> store;
        if (!store) {
            store = new frmTable2(ctx, parent);
            store->setAttribute(Qt::WA_DeleteOnClose);
            store->setWindowFlag(Qt::Window);
        }
        store->show();
        store->raise();
        store->activateWindow();
    });
    links.provide(ScreenId::SpecialImport, [&ctx](QWidget *parent, const ScreenRequest &) {
        frmTrs dialog(ctx, parent);
        dialog.exec();
    });
}

} // namespace soranowa
