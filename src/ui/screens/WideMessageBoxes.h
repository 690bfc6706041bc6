#pragma once

class QApplication;

namespace soranowa {

// Message boxes as wide as their longest line, up to about sixty characters or three
// quarters of the screen: Qt wraps every text at about 500 pixels, which breaks each line of
// a multi-line explanation (the maker's reasons, a list of clashes) in two.
void installWideMessageBoxes(QApplication &app);

} // namespace soranowa
