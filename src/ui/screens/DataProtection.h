#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace soranowa {

class AppContext;

// The data-protection entry of an editing screen's file menu. Its caption is set each time
// the menu opens: "データ保護" while editing is allowed (choosing it protects the data again),
// "データ保護の解除" while protected (choosing it asks for the administrator password).
// The screen re-applies the flag by listening to AppContext::editEnabledChanged.
class DataProtection : public QObject
{
    Q_OBJECT

public:
    DataProtection(AppContext &ctx, QMenu *fileMenu, QWidget *dialogParent);

    QAction *action() const { return m_action; }
    static QString captionFor(bool editEnabled);

private:
    void toggle();

    AppContext &m_ctx;
    QWidget *m_dialogParent;
    QAction *m_action;
};

} // namespace soranowa
