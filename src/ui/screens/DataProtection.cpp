/*
 * Puts an entry in a file menu that switches the context's edit permission. Its caption is
 * recomputed each time the menu is about to open, so a change made elsewhere shows without this
 * object being told, and choosing the entry acts on the flag's state at that moment.
 */
#include "ui/screens/DataProtection.h"

#include "core/AppContext.h"
#include "ui/screens/frmLogin.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

DataProtection::DataProtection(AppContext &ctx, QMenu *fileMenu, QWidget *dialogParent)
    : QObject(fileMenu), m_ctx(ctx), m_dialogParent(dialogParent)
{
    m_action = fileMenu->addAction(captionFor(ctx.editEnabled()));
    m_action->setObjectName(u"mnuDataProtect"_s);
    connect(fileMenu, &QMenu::aboutToShow, this,
            [this] { m_action->setText(captionFor(m_ctx.editEnabled())); });
    connect(m_action, &QAction::triggered, this, &DataProtection::toggle);
}

QString DataProtection::captionFor(bool editEnabled)
{
    return editEnabled ? u"データ保護"_s : u"データ保護の解除"_s;
}

void DataProtection::toggle()
{
    // Turning protection on needs no password; turning it off is refused for data opened read-only
    // and otherwise goes through the password unlock.
    if (m_ctx.editEnabled())
        m_ctx.setEditEnabled(false);
    else if (m_ctx.readOnly())
        QMessageBox::information(m_dialogParent, u"データ保護の解除"_s,
                                 u"データを読み取り専用で開いているため、変更はできません。\n"
                                 u"書き込んでいる別のプログラムを終えてから、開き直して下さい。"_s);
    else
        frmLogin::unlock(m_ctx, m_dialogParent);
}

} // namespace soranowa
