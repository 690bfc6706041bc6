#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace soranowa {

class AppContext;

// "データ保護の解除": lifts data protection with the administrator password.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit frmLogin(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *passwordBox() const { return m_txtPassword; }
    QPushButton *okButton() const { return m_cmdOK; }

    // Opens the dialog modally; true when data protection was lifted.
    static bool unlock(AppContext &ctx, QWidget *parent);

private:
    void checkPassword();

    AppContext &m_ctx;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdOK = nullptr;
};

} // namespace soranowa
