#pragma once

class QApplication;

namespace soranowa {

// Enter on a focused button pushes it, in every window: Qt does this only for the buttons of
// dialogs, and toolbar buttons never take Enter at all, so a person working by keyboard alone
// would be stuck on the main menu and the work-area windows.
void installButtonKeys(QApplication &app);

} // namespace soranowa
