#pragma once

#include "board/Interaction.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace soranowa {

// Answers the engine's questions with a message box, and its choices with a popup menu at
// the given point (the current cell), titled with the choice's title.
class DialogInteraction : public Interaction
{
public:
    DialogInteraction(QWidget *parent, const QString &caption)
        : m_parent(parent), m_caption(caption)
    {
    }

    // Where the popup of a choice opens, in global coordinates.
    void setPopupPosition(const QPoint &global) { m_popupAt = global; }

    bool confirm(const Question &question) override;
    int choose(const Choice &choice) override;

private:
    QWidget *m_parent;
    QString m_caption;
    QPoint m_popupAt;
};

} // namespace soranowa
