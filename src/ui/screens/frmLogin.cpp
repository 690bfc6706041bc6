/*
 * A modal dialog that asks for the administrator password. OK compares the entry with
 * AppContext::AdminPass through passwordMatches. On a match it turns editing on, sets DlgOk to 1
 * and accepts. A wrong password shows a warning and selects the text for retyping, keeping the
 * dialog open. unlock() runs the dialog on the stack and reports whether it was accepted, which
 * only the matching path does.
 */
#include "ui/screens/frmLogin.h"

#include "core/AppContext.h"
#include "data/Passwords.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

frmLogin::frmLogin(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"データ保護の解除"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *label1 = new QLabel(u"データ保護を解除するﾊﾟｽﾜｰﾄﾞを入力して下さい"_s, this);
    label1->setObjectName(u"Label1"_s);
    auto *passwordLabel = new QLabel(u"ﾊﾟｽﾜｰﾄﾞ(&P):"_s, this);
    passwordLabel->setObjectName(u"lblLabels(1)"_s);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(u"txtPassword"_s);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(m_txtPassword);
    m_cmdOK = new QPushButton(u"OK"_s, this);
    m_cmdOK->setObjectName(u"cmdOK"_s);
    // Because OK is the default button, Return in the password box triggers the check.
    m_cmdOK->setDefault(true);
    auto *cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);

    auto *row = new QHBoxLayout;
    row->addWidget(passwordLabel);
    row->addWidget(m_txtPassword, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, which matches the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmLogin::checkPassword);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
}

void frmLogin::checkPassword()
{
    // The wait cursor covers only the comparison and is restored before the warning box can open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = passwordMatches(m_ctx.AdminPass, m_txtPassword->text());
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::warning(this, u"データ保護の解除"_s,
                             u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"_s);
        m_txtPassword->setFocus();
        m_txtPassword->selectAll();
        return;
    }
    // Editing is enabled before accept(), so by the time exec() returns in unlock() the context
    // already allows edits.
    m_ctx.setEditEnabled(true);
    m_ctx.DlgOk = 1;
    accept();
}

bool frmLogin::unlock(AppContext &ctx, QWidget *parent)
{
    frmLogin dialog(ctx, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace soranowa
