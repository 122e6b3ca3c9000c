#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <vector>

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

namespace {

// The x of a cursor place of the field, where a click puts the cursor on that place.
int xOfPlace(platform::TextField& field, int place)
{
    const int kept = field.cursorPosition();
    field.setCursorPosition(place);
    const int x = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field.setCursorPosition(kept);
    return x;
}

void typeInto(QWidget& field, const QString& digits)
{
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QApplication::sendEvent(&field, &press);
    }
}

void key(QWidget& field, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&field, &press);
}

}  // namespace

// A half-typed masked field: wherever the user clicks past the typed digits, or goes with End or
// Right, the cursor waits on the first blank place and the next digits fill the blanks in order.
// Nothing typed is lost and no blank is left inside.
TEST(TextField, PastTheTypedTextTheCursorWaitsOnTheFirstBlankPlace)
{
    const QString date = QStringLiteral("##/##/####");
    const QString age = QStringLiteral("###");
    enum Step { ClickAt, ClickEnd, End, Right, Backspace };
    const struct {
        const char* what;
        QString mask;
        QString typedFirst;
        std::vector<Step> steps;
        int place;   // where ClickAt clicks
        int cursor;  // after the steps
        QString typedThen;
        QString shown;
    } cases[] = {
        {"date, a click at the right end", date, "290219", {ClickEnd}, 0, 8, "50", "29/02/1950"},
        {"date, a click between the blanks", date, "290219", {ClickAt}, 9, 8, "50", "29/02/1950"},
        {"date, a click after the blanks", date, "290219", {ClickAt}, 10, 8, "50", "29/02/1950"},
        {"date, End", date, "290219", {End}, 0, 8, "50", "29/02/1950"},
        {"date, Right into the blanks", date, "290219", {Right}, 0, 8, "50", "29/02/1950"},
        {"date, End then Backspace", date, "290219", {End, Backspace}, 0, 7, "944", "29/02/1944"},
        {"date, end clicked, Backspace", date, "290219", {ClickEnd, Backspace}, 0, 7, "944", "29/02/1944"},
        {"date, the day and month typed, End", date, "2902", {End}, 0, 6, "1950", "29/02/1950"},
        {"date, a click past a half month", date, "290", {ClickAt}, 8, 4, "21950", "29/02/1950"},
        {"empty date, End", date, "", {End}, 0, 0, "01021950", "01/02/1950"},
        {"age, a click at the right end", age, "8", {ClickEnd}, 0, 1, "5", "85 "},
        {"age, End", age, "9", {End}, 0, 1, "21", "921"},
        // Before the first blank the cursor stays where it was put.
        {"date, a click inside the typed digits", date, "290219", {ClickAt}, 1, 1, "8", "28/02/19  "},
        {"whole date, End", date, "29021950", {End}, 0, 10, "", "29/02/1950"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        platform::TextField field(&window);
        field.setMask(c.mask);
        QFont font = field.font();
        font.setPixelSize(10);
        field.setFont(font);
        // As wide as the windows draw them.
        field.setGeometry(10, 10, c.mask == date ? 81 : 50, 22);
        window.resize(200, 60);
        window.show();
        typeInto(field, c.typedFirst);
        for (Step step : c.steps) {
            const int y = field.height() / 2;
            switch (step) {
                case ClickAt:
                case ClickEnd: {
                    const QPoint at(step == ClickAt ? xOfPlace(field, c.place) : field.width() - 3, y);
                    mouse(&field, QEvent::MouseButtonPress, at);
                    mouse(&field, QEvent::MouseButtonRelease, at);
                    break;
                }
                case End:
                    key(field, Qt::Key_End);
                    break;
                case Right:
                    key(field, Qt::Key_Right);
                    break;
                case Backspace:
                    key(field, Qt::Key_Backspace);
                    break;
            }
        }
        EXPECT_EQ(field.cursorPosition(), c.cursor);
        typeInto(field, c.typedThen);
        EXPECT_EQ(field.displayText().toStdString(), c.shown.toStdString());
    }
}

// Entered by the keyboard, a masked field that holds digits has them replaced by what is typed,
// as a field without a mask has; a click keeps the cursor on the first blank after them.
TEST(TextField, AFilledMaskedFieldEnteredByTheKeyboardIsTypedOver)
{
    const QString date = QStringLiteral("##/##/####");
    const QString age = QStringLiteral("###");
    enum Entry { Tab, Backtab, Shortcut, Click };
    const struct {
        const char* what;
        QString mask;
        QString held;
        Entry entry;
        QString typed;
        QString text;
    } cases[] = {
        {"age, Tab", age, "75", Tab, "9", "9"},
        {"age, Backtab", age, "75", Backtab, "9", "9"},
        {"age, a shortcut", age, "75", Shortcut, "9", "9"},
        {"age, a click", age, "75", Click, "9", "759"},
        {"full age, Tab", age, "160", Tab, "85", "85"},
        {"empty age, Tab", age, "", Tab, "85", "85"},
        {"date, Tab", date, "01/02/1950", Tab, "31122024", "31/12/2024"},
        {"date, Backtab", date, "01/02/1950", Backtab, "85", "85//"},
        {"half date, Tab", date, "29/02", Tab, "0103", "01/03/"},
        {"half date, a click", date, "29/02", Click, "1950", "29/02/1950"},
        {"empty date, Backtab", date, "", Backtab, "07032015", "07/03/2015"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fields on either side, to come from by Tab and by Backtab.
        QWidget window;
        QLineEdit before(&window);
        platform::TextField field(&window);
        QLineEdit after(&window);
        before.setGeometry(10, 10, 80, 22);
        field.setGeometry(100, 10, c.mask == date ? 81 : 50, 22);
        after.setGeometry(190, 10, 80, 22);
        field.setMask(c.mask);
        field.setText(c.held);
        window.resize(300, 60);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        switch (c.entry) {
            case Tab:
                before.setFocus(Qt::OtherFocusReason);
                key(before, Qt::Key_Tab);
                break;
            case Backtab:
                after.setFocus(Qt::OtherFocusReason);
                key(after, Qt::Key_Backtab);
                break;
            case Shortcut:
                field.setFocus(Qt::ShortcutFocusReason);
                break;
            case Click: {
                const QPoint end(field.width() - 3, field.height() / 2);
                field.setFocus(Qt::MouseFocusReason);
                mouse(&field, QEvent::MouseButtonPress, end);
                mouse(&field, QEvent::MouseButtonRelease, end);
                break;
            }
        }
        ASSERT_EQ(QApplication::focusWidget(), &field);
        typeInto(field, c.typed);
        EXPECT_EQ(field.text().toStdString(), c.text.toStdString());
    }
}
