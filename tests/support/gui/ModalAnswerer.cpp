#include "support/gui/ModalAnswerer.h"

#include "print/screens/PrtOp.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

namespace soranowa::test {

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton button) : m_button(button)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_texts << box->text();
        m_titles << box->windowTitle();
        QAbstractButton *button = box->button(m_button);
        if (!button)
            button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        if (button)
            button->click();
        else
            box->close();
        return;
    }
    if (m_inHandler)
        return; // the handler's own dialog is still up while it waits on a message box
    if (m_dialogHandler) {
        // Run the handler outside this timer's slot: a timer does not fire again while its
        // slot runs, so message boxes the handler opens would never be answered.
        m_inHandler = true;
        QMetaObject::invokeMethod(
            this,
            [this, modal = QPointer<QWidget>(modal)] {
                if (modal)
                    m_dialogHandler(modal);
                m_inHandler = false;
            },
            Qt::QueuedConnection);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

} // namespace soranowa::test

namespace soranowa::test {

void ModalAnswerer::acceptPrintDialogs()
{
    setDialogHandler([](QWidget *dialog) {
        if (qobject_cast<PrtOp *>(dialog)) {
            if (auto *print = dialog->findChild<QPushButton *>(QStringLiteral("Command3D2")))
                print->click();
        } else if (auto *other = qobject_cast<QDialog *>(dialog)) {
            other->reject();
        }
    });
}

} // namespace soranowa::test
