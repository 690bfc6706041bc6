/*
 * Implements Interaction with modal Qt widgets. confirm maps the engine's icon to a message-box
 * icon, titles the box with the question's title or the caption, and returns true only for OK.
 * choose shows the options as a popup menu and returns the index of the chosen entry.
 */
#include "board/screens/DialogInteraction.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>

namespace soranowa {

bool DialogInteraction::confirm(const Question &question)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (question.icon) {
    case Question::Icon::Information:
        icon = QMessageBox::Information;
        break;
    case Question::Icon::Question:
        icon = QMessageBox::Question;
        break;
    case Question::Icon::Exclamation:
        icon = QMessageBox::Warning;
        break;
    case Question::Icon::Critical:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, question.title.isEmpty() ? m_caption : question.title, question.text,
                    QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    // The question decides whether Enter means OK or Cancel.
    box.setDefaultButton(question.okIsDefault ? QMessageBox::Ok : QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

int DialogInteraction::choose(const Choice &choice)
{
    QMenu menu(choice.title, m_parent);
    menu.setObjectName(QStringLiteral("mnuKnameMenu"));
    for (int i = 0; i < choice.options.size(); ++i) {
        QAction *action = menu.addAction(choice.options[i]);
        action->setObjectName(QStringLiteral("mnuKname%1").arg(i));
        // Each action carries its list index, which is returned when it is picked.
        action->setData(i);
    }
    // A position of (0,0) counts as unset, so the menu opens at the mouse pointer.
    const QAction *chosen = menu.exec(m_popupAt.isNull() ? QCursor::pos() : m_popupAt);
    // Dismissing the menu without a choice gives -1.
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace soranowa
