#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace soranowa::test {

// Answers the message boxes and modal dialogs a screen opens during a test, so that nothing
// blocks. Records the text of every message box it answered.
class ModalAnswerer : public QObject
{
public:
    // Message boxes are answered with `button`; other modal dialogs go to `dialogHandler`
    // (rejected when none is given).
    explicit ModalAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok);

    void setButton(QMessageBox::StandardButton button) { m_button = button; }
    void setDialogHandler(std::function<void(QWidget *)> handler)
    {
        m_dialogHandler = std::move(handler);
    }

    // Answers the print settings dialog with "印刷" (and its confirmation with OK).
    void acceptPrintDialogs();

    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    int count() const { return static_cast<int>(m_texts.size()); }

private:
    void poll();

    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    std::function<void(QWidget *)> m_dialogHandler;
    QStringList m_texts;
    QStringList m_titles;
    bool m_inHandler = false;
};

} // namespace soranowa::test
