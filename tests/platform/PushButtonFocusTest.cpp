#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include "app/TestKeys.h"
#include "platform/PushButton.h"

namespace {

// How much of a ring just inside the button's edge shows in the selection colour, from 0 to 1.
double ringShown(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    const QColor ring = button->palette().color(QPalette::Active, QPalette::Highlight);
    const auto near = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return qAbs(c.red() - ring.red()) + qAbs(c.green() - ring.green()) + qAbs(c.blue() - ring.blue()) <
               40;
    };
    // The middle of each side, away from the rounded corners: a line is seen when one of the three
    // pixels across it, from the edge inwards, has the colour.
    int seen = 0, looked = 0;
    const int w = image.width(), h = image.height();
    for (int x = w / 4; x < 3 * w / 4; ++x) {
        for (int y : {0, h - 3}) {
            ++looked;
            if (near(x, y) || near(x, y + 1) || near(x, y + 2)) ++seen;
        }
    }
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x : {0, w - 3}) {
            ++looked;
            if (near(x, y) || near(x + 1, y) || near(x + 2, y)) ++seen;
        }
    }
    return double(seen) / looked;
}

}  // namespace

// Tab from a field onto a button that closes without saving: the user typing on must see at a
// glance where the keyboard is, on the program's buttons as on the standard dialogs'.
TEST(PushButtonFocus, TheButtonThatHasTheKeyboardShowsItPlainly)
{
    QWidget window;
    window.resize(420, 80);
    platform::PushButton quit(&window);
    quit.setText(QString::fromUtf8("Fermer sans enregistrer"));
    quit.setGeometry(10, 10, 180, 24);
    platform::PushButton save(&window);
    save.setText(QStringLiteral("Enregistrer et fermer"));
    save.setGeometry(200, 10, 180, 24);
    QPushButton ok(QStringLiteral("OK"), &window);
    ok.setGeometry(10, 44, 80, 24);
    ASSERT_TRUE(activate(&window));

    QPushButton* buttons[] = {&quit, &save, &ok};
    for (QPushButton* focused : buttons) {
        SCOPED_TRACE(focused->text().toStdString());
        focused->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(focused->hasFocus());
        for (QPushButton* button : buttons) {
            SCOPED_TRACE(button->text().toStdString());
            if (button == focused)
                EXPECT_GT(ringShown(button), 0.95);
            else
                EXPECT_LT(ringShown(button), 0.05);
        }
    }
}
