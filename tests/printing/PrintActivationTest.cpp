#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QTimer>
#include <QWindow>

#include "form/Window1.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "printing/PrintWindow.h"
#include "support/AppFixture.h"

namespace {

// How the template asked to be shown, each time it was.
struct TemplateShows : QObject {
    struct Show {
        bool withoutActivation;  // as the widget asks
        bool handleTold;         // as the window system is told
    };
    QList<Show> shows;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* tpl = qobject_cast<PrintWindow*>(o)) {
                const QWindow* handle = tpl->windowHandle();
                shows << Show{tpl->testAttribute(Qt::WA_ShowWithoutActivating),
                              handle && handle->property("_q_showWithoutActivating").toBool()};
            }
        }
        return false;
    }
};

class PrintActivation : public AppFixture {};

}  // namespace

// The template shows on screen while the first page is drawn, and is hidden again at once: it must
// never take the keyboard, or a window manager may leave the activation on it once it is hidden, and
// the evaluation window's shortcuts stop working. Printed through the real Ui, the print dialog
// confirmed by the user. (The headless platform activates every window it shows, so what is read
// is how the template asks to be shown.)
TEST_F(PrintActivation, TheTemplateNeverTakesTheKeyboardFromTheEvaluationWindow)
{
    ASSERT_TRUE(startApp());
    ui.reset();  // the real Ui, with Qt's own print dialog
    Window1* form = Window1::Instance();
    form->NomEF()->setText(QStringLiteral("DUPONT"));
    form->showWindow();
    QApplication::processEvents();

    int dialogs = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->accept();  // into the PDF file it proposes
        }
    });
    answer.start();
    TemplateShows watch;
    qApp->installEventFilter(&watch);
    form->PrintPB()->push();
    qApp->removeEventFilter(&watch);
    answer.stop();

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(QDir(home->documents()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1)
        << "the page was printed";
    const PrintWindow* tpl = platform::Window::findOpen<PrintWindow>();
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isHidden());
    ASSERT_EQ(watch.shows.size(), 1) << "shown at the first print";
    EXPECT_TRUE(watch.shows[0].withoutActivation);
    EXPECT_TRUE(watch.shows[0].handleTold);
}
