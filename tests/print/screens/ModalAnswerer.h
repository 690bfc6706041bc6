#pragma once

#include "print/screens/PrtOp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace soranowa::test {

// Answers the modal windows that open while it lives: message boxes with the given button,
// the print settings dialog with "印刷". Keeps the texts of the message boxes. The click is
// queued so the timer is free again for the windows it opens.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_handled || m_actions >= 20)
                return;
            QAbstractButton *button = nullptr;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                messages << box->text();
                button = box->button(answer);
                if (!button)
                    button = box->defaultButton();
            } else if (qobject_cast<PrtOp *>(modal)) {
                button = modal->findChild<QPushButton *>(QStringLiteral("Command3D2"));
            }
            if (!button)
                return;
            m_handled = modal;
            ++m_actions;
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        });
        m_timer.start(10);
    }

    QStringList messages;

private:
    QTimer m_timer;
    QPointer<QWidget> m_handled;
    int m_actions = 0;
};

} // namespace soranowa::test
