/*
 * Checks that installing the wide message boxes on the application lets a message box's label
 * widen to fit each line of a multi-line text. A short message still keeps its box small, and a
 * single very long line is capped in width and wraps. Each test builds a QMessageBox, shows it,
 * and measures the label against the label's own font metrics.
 */
#include "ui/screens/WideMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The box's label as laid out once the box is on screen.
QLabel *shownLabel(QMessageBox &box)
{
    // The sizes are final only after the box is shown and pending layout events have run.
    box.show();
    QApplication::processEvents();
    return box.findChild<QLabel *>(u"qt_msgbox_label"_s);
}

} // namespace

TEST(WideMessageBoxes, EachLineOfAnExplanationKeepsToOneLine)
{
    soranowa::installWideMessageBoxes(*qApp);
    const QString line = u"2-1 国語総合: 月曜 1 時限は 佐々木 健一 が他の授業で埋まっています。"_s;
    const QStringList lines(5, line);
    QMessageBox box(QMessageBox::Warning, u"自動作成"_s, lines.join(u'\n'));
    QLabel *label = shownLabel(box);
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    // The label is at least one full line wide.
    EXPECT_GE(label->width(), metrics.horizontalAdvance(line));
    // Five lines of text, not ten: no line was wrapped.
    EXPECT_LT(label->height(), 7 * metrics.lineSpacing());
}

TEST(WideMessageBoxes, AShortMessageStaysSmallAndAVeryLongLineStopsAtTheCap)
{
    soranowa::installWideMessageBoxes(*qApp);
    QMessageBox shortBox(QMessageBox::Information, u"保存"_s, u"保存しました。"_s);
    QLabel *shortLabel = shownLabel(shortBox);
    ASSERT_NE(shortLabel, nullptr);
    const QFontMetrics metrics(shortLabel->font());
    EXPECT_LT(shortBox.width(), metrics.horizontalAdvance(QString(40, QChar(0x3042))));

    QMessageBox longBox(QMessageBox::Information, u"長文"_s, QString(300, QChar(0x3042)));
    QLabel *longLabel = shownLabel(longBox);
    ASSERT_NE(longLabel, nullptr);
    // A line of 300 characters is held to at most 62 characters' width, so it must wrap onto more
    // than three lines.
    EXPECT_LE(longLabel->width(), metrics.horizontalAdvance(QString(62, QChar(0x3042))));
    EXPECT_GT(longLabel->height(), 3 * metrics.lineSpacing());
}
