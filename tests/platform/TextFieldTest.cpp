#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "platform/TextField.h"
#include "support/Mouse.h"
#include "support/QtPrinters.h"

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

// A click anywhere in an empty date field, or a Tab into it, types from its first digit.
TEST(TextField, AnEmptyMaskedFieldIsTypedFromItsStartWhereverItIsEntered)
{
    QWidget window;
    platform::TextField date(&window);
    date.setMask(QStringLiteral("##/##/####"));
    date.setGeometry(10, 10, 140, 22);
    window.resize(200, 60);
    window.show();

    auto type = [&](const QString& digits) {
        for (QChar d : digits) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
            QApplication::sendEvent(&date, &press);
        }
    };
    const int right = date.width() - 8;
    for (int x : {date.width() / 2, right}) {
        SCOPED_TRACE(x);
        date.setText(QString());
        mouse(&date, QEvent::MouseButtonPress, QPoint(x, date.height() / 2));
        mouse(&date, QEvent::MouseButtonRelease, QPoint(x, date.height() / 2));
        EXPECT_EQ(date.cursorPosition(), 0);
        type("01021950");
        EXPECT_EQ(date.text(), "01/02/1950");
    }

    // A filled field keeps the cursor where the click fell.
    mouse(&date, QEvent::MouseButtonPress, QPoint(right, date.height() / 2));
    EXPECT_GT(date.cursorPosition(), 5);

    date.setText(QString());
    date.setCursorPosition(6);
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&date, &tab);
    EXPECT_EQ(date.cursorPosition(), 0);
    type("07032015");
    EXPECT_EQ(date.text(), "07/03/2015");
}
