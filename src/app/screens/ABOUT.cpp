/*
 * Shows the login dialog: the program's picture, title, version and maker notice, a role choice
 * and a password box. The constructor loads the settings under a wait cursor and keeps the load
 * problem and corrections for the caller. checkPassword compares the typed text with the
 * administrator's or the general user's stored password. A match sets AdminMode, edit rights and
 * the transaction actor, then emits loggedIn. The third wrong password ends the dialog with
 * abandoned, and so does cancelling.
 */
#include "app/screens/ABOUT.h"

#include "app/screens/ProgramPicture.h"
#include "app/screens/VersionText.h"
#include "app/SettingsForm.h"
#include "core/AppContext.h"
#include "data/Passwords.h"
#include "data/Transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

ABOUT::ABOUT(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"ABOUT"_s);
    setWindowTitle(u"ソラノワ"_s);
    // Fixed border without a control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // Paired with the restore after the settings have loaded.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto *label2 = new QLabel(u"ソラノワ"_s, this);
    label2->setObjectName(u"Label2"_s);
    QFont big = label2->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    label2->setFont(big);

    auto *image1 = new QLabel(this);
    image1->setObjectName(u"Image1"_s);
    image1->setPixmap(programPicture(96));

    m_lblVer = new QLabel(versionText(), this);
    m_lblVer->setObjectName(u"LblVer"_s);
    // Hidden; its text is reused in Label3 instead.
    m_lblVer->hide();

    auto *label3 = new QLabel(this);
    label3->setObjectName(u"Label3"_s);
    label3->setText(m_lblVer->text() + u"\n\nFor 32-Bit Windows Development\n\n"_s + makerNotice());
    label3->setWordWrap(true);

    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(u"txtPassword"_s);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_command1 = new QPushButton(u"OK"_s, this);
    m_command1->setObjectName(u"Command1"_s);
    // Enter in the password box logs in, and Enter on a focused button pushes it: the
    // buttons keep the dialog's auto-default, which would otherwise leave Enter on OK dead.
    m_command2 = new QPushButton(u"キャンセル"_s, this);
    m_command2->setObjectName(u"Command2"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(image1);
    auto *titleBox = new QVBoxLayout;
    titleBox->addWidget(label2);
    titleBox->addWidget(label3);
    top->addLayout(titleBox, 1);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(u"ユーザー"_s, this), 0, 0);
    form->addWidget(m_combo1, 0, 1);
    form->addWidget(new QLabel(u"パスワード"_s, this), 1, 0);
    form->addWidget(m_txtPassword, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_lblVer);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_ctx.loadSettings(&m_loadProblem);
    if (m_loadProblem.isEmpty())
        m_corrections = settingsCorrections(m_ctx.settings, m_ctx.ProgDir);
    m_combo1->addItems({u"管理者"_s, u"一般ユーザー"_s});
    // Index 0 is the administrator and index 1 the general user, which is selected first.
    m_combo1->setCurrentIndex(1);
    QApplication::restoreOverrideCursor();

    // A new role starts a new password: what was typed for the other one must not stay in front.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] {
        m_txtPassword->clear();
        m_txtPassword->setFocus();
    });
    // activated fires even when the same role is picked again, when currentIndexChanged does not,
    // so focus still returns to the password box.
    connect(m_combo1, &QComboBox::activated, this, [this] { m_txtPassword->setFocus(); });
    connect(m_txtPassword, &QLineEdit::returnPressed, this, &ABOUT::checkPassword);
    connect(m_command1, &QPushButton::clicked, this, &ABOUT::checkPassword);
    connect(m_command2, &QPushButton::clicked, this, &ABOUT::reject);
    setTabOrder(m_combo1, m_txtPassword);
    setTabOrder(m_txtPassword, m_command1);
    setTabOrder(m_command1, m_command2);
    m_txtPassword->setFocus();
}

void ABOUT::checkPassword()
{
    const QString typed = m_txtPassword->text();
    // Rights are reset before each try, so a failed try leaves no administrator state behind.
    m_ctx.setEditEnabled(false);
    m_ctx.AdminMode = 0;
    bool ok = false;
    // An empty password is never compared and counts as a wrong one.
    if (!typed.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_combo1->currentIndex() == 0) {
            ok = passwordMatches(m_ctx.AdminPass, typed);
            if (ok) {
                // -1 marks the administrator, and 0 stays for the general user.
                m_ctx.AdminMode = -1;
                m_ctx.setEditEnabled(true);
            }
        } else {
            ok = passwordMatches(m_ctx.settings.UserPass, typed);
        }
        QApplication::restoreOverrideCursor();
    }
    if (ok) {
        Transaction::setActor(u"soranowa"_s, m_ctx.AdminMode ? u"管理者"_s : u"一般ユーザー"_s);
        // Called later, once for each transaction, so it gives the title of whichever window is
        // active then.
        Transaction::setOriginProvider([] {
            const QWidget *window = QApplication::activeWindow();
            return window ? window->windowTitle() : QString();
        });
        emit loggedIn();
        accept();
        return;
    }
    QMessageBox::warning(this, u"ﾛｸﾞｵﾝ"_s,
                         u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"_s);
    ++m_failedAttempts;
    // The first two failures return to the box; the third ends the dialog.
    if (m_failedAttempts > 2) {
        emit abandoned();
        // done() does not go through the reject() override, so abandoned is emitted only once.
        done(QDialog::Rejected);
        return;
    }
    m_txtPassword->setFocus();
    m_txtPassword->selectAll();
}

void ABOUT::reject()
{
    emit abandoned();
    QDialog::reject();
}

} // namespace soranowa
