#pragma once

#include <QWidget>

namespace soranowa {

// While a screen's worker thread writes the data files, the other windows must not read
// them: the screen becomes application-modal for the run and ordinary again afterwards.
// Qt applies a new modality only when the window is shown again.
inline void blockOtherWindows(QWidget *window, bool block)
{
    const Qt::WindowModality wanted = block ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() == wanted)
        return;
    const bool visible = window->isVisible();
    if (visible)
        window->hide();
    window->setWindowModality(wanted);
    if (visible)
        window->show();
}

} // namespace soranowa
