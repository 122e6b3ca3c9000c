#include "platform/TextField.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextField, TheLimitRefusesTypingButNeverCutsTextSetByTheProgram)
{
    platform::TextField field;
    field.setLimitText(5);
    field.insert(QStringLiteral("abcd"));
    field.insert(QStringLiteral("e"));
    field.insert(QStringLiteral("f"));
    EXPECT_EQ(field.text(), "abcde");
    field.clear();
    field.insert(QStringLiteral("abcdefgh"));
    EXPECT_EQ(field.text(), "") << "an over-long paste is refused whole";

    // Upper-casing "ß" makes the text one character longer than what was typed.
    field.setText(QStringLiteral("straß"));
    field.setText(field.text().toUpper());
    EXPECT_EQ(field.text(), "STRASS");

    field.setLimitText(0);
    field.setText(QString(400, QLatin1Char('x')));
    field.insert(QStringLiteral("y"));
    EXPECT_EQ(field.text().size(), 401);
}

TEST(TextField, AnEmptyMaskedFieldReadsEmpty)
{
    platform::TextField date;
    date.setMask(QStringLiteral("##/##/####"));
    EXPECT_EQ(date.text(), "");
    date.setText(QStringLiteral("07/03/2015"));
    EXPECT_EQ(date.text(), "07/03/2015");
    date.setText(QString());
    EXPECT_EQ(date.text(), "");
}
