/*
 * Installs one application-wide event filter that turns a plain Return or Enter on a focused,
 * enabled tool button, or on a push button that is neither default nor auto-default, into a click.
 */
#include "ui/screens/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace soranowa {

namespace {

class ButtonKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad modifier is allowed so the keypad Enter counts; auto-repeat is refused so
        // holding the key clicks once.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        // A dialog's push buttons already take Enter themselves.
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            if (push->autoDefault() || push->isDefault())
                return false;
        } else if (!qobject_cast<QToolButton *>(button)) {
            return false;
        }
        button->click();
        // Returning true consumes the key so no other handler acts on it.
        return true;
    }
};

} // namespace

void installButtonKeys(QApplication &app)
{
    const QString name = QStringLiteral("ButtonKeys");
    // The named child makes repeated calls install one filter only; the application owns it.
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new ButtonKeyFilter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

} // namespace soranowa
