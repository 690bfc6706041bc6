#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace soranowa {

class AppContext;

// The login screen: role and password; three wrong passwords end the program.
class ABOUT : public QDialog
{
    Q_OBJECT

public:
    explicit ABOUT(AppContext &ctx, QWidget *parent = nullptr);

    int failedAttempts() const { return m_failedAttempts; }
    QComboBox *roleList() const { return m_combo1; }
    QLineEdit *passwordBox() const { return m_txtPassword; }
    QPushButton *okButton() const { return m_command1; }
    // Why the settings or password file could not be used; empty when they could. Nobody
    // can log in then, so the program says why and ends.
    QString loadProblem() const { return m_loadProblem; }
    // What was corrected in the settings file's values (out of range), one sentence each.
    QStringList corrections() const { return m_corrections; }

signals:
    // Emitted after a correct password; the flags of the context are set.
    void loggedIn();
    // Emitted when the user cancels or the third password was wrong: the program ends.
    void abandoned();

protected:
    void reject() override;

private:
    void checkPassword();

    AppContext &m_ctx;
    QComboBox *m_combo1 = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QLabel *m_lblVer = nullptr;
    int m_failedAttempts = 0;
    QString m_loadProblem;
    QStringList m_corrections;
};

} // namespace soranowa
