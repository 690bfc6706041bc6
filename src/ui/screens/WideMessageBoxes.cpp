/*
 * Installs one application-wide event filter. On the first Show event of each QMessageBox, it adds
 * a zero-height spacer under the box's text, so the layout gives the longest line room instead of
 * wrapping it. The width is the widest line plus one character's advance, capped at sixty
 * characters of the label's font or three quarters of the screen's available width. A dynamic
 * property marks boxes already widened, so showing a box again does not stack spacers.
 */
#include "ui/screens/WideMessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace soranowa {

namespace {

constexpr char kWidenedProperty[] = "soranowaWidened";

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void widen(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    // Rich text is left as it is, because measuring its source by line would count the markup. A
    // box without a grid layout or without the named label is not touched.
    if (!grid || !label || label->textFormat() == Qt::RichText)
        return;
    const QFontMetrics metrics(label->font());
    int cap = metrics.horizontalAdvance(QString(60, QChar(0x3042)));
    if (const QScreen *screen = box.screen())
        cap = std::min(cap, screen->availableGeometry().width() * 3 / 4);
    // A wrapping label needs a little more than the line itself to leave it whole.
    const int slack = metrics.horizontalAdvance(QChar(0x3042));
    const int wanted = std::min(widestLine(metrics, box.text()) + slack, cap);
    // A spacer below the text, in the text's column, is the one width the box's own sizing
    // respects.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    const int index = grid->indexOf(label);
    if (index < 0)
        return;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The spacer goes in a new row below every existing row and spans the label's columns.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), column, 1, columnSpan);
}

class WideMessageBoxFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || box->property(kWidenedProperty).toBool())
            return false;
        // The mark is set before widening, so a box that fails the checks in widen() is not tried
        // again on its next show.
        box->setProperty(kWidenedProperty, true);
        widen(*box);
        return false;
    }
};

} // namespace

void installWideMessageBoxes(QApplication &app)
{
    const QString name = QStringLiteral("WideMessageBoxes");
    // A repeated call finds the named child and returns, so no second filter is installed.
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new WideMessageBoxFilter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

} // namespace soranowa
