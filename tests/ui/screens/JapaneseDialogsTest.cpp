/*
 * Installs Japanese texts for the standard dialogs on the running application and checks that a
 * question box's Yes, No and Cancel buttons start with はい, いいえ and キャンセル. startsWith leaves room
 * for anything after the word, such as a shortcut mark.
 */
#include "ui/screens/JapaneseDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(JapaneseDialogs, QuestionBoxButtonsAreJapanese)
{
    ASSERT_TRUE(soranowa::installJapaneseDialogs(*qApp));
    QMessageBox box(QMessageBox::Question, u"ソラノワ"_s, u"続行しますか。"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"はい"_s));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(u"いいえ"_s));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(u"キャンセル"_s));
}
