#include <QApplication>
#include <QDir>
#include <QPrintDialog>

#include "form/Window1.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "printing/PrintWindow.h"
#include "support/AppFixture.h"
#include "support/ModalAnswerer.h"
#include "support/RealUi.h"

namespace {

// Whether the template asked to be shown without taking the keyboard, each time it was shown.
struct TemplateShows : QObject {
    QList<bool> withoutActivation;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* tpl = qobject_cast<PrintWindow*>(o); tpl && e->type() == QEvent::Show)
            withoutActivation << tpl->testAttribute(Qt::WA_ShowWithoutActivating);
        return false;
    }
};

class PrintActivation : public AppFixture {};

}  // namespace

// The template shows on screen while the first page is drawn, and is hidden again at once: it must
// never take the keyboard, or a window manager may leave the activation on it once it is hidden, and
// the evaluation window's shortcuts stop working. Printed through the real Ui, the print dialog
// confirmed by the user. (The headless platform activates every window it shows, so what is read
// is how the template asks to be shown; that it leaves the keyboard where it is was looked at under a
// window manager.)
TEST_F(PrintActivation, TheTemplateNeverTakesTheKeyboardFromTheEvaluationWindow)
{
    ASSERT_TRUE(startApp());
    RealUi real;  // Qt's own print dialog
    Window1* form = Window1::Instance();
    form->NomEF()->setText(QStringLiteral("DUPONT"));
    form->showWindow();
    QApplication::processEvents();

    // Into the PDF file it proposes.
    ModalAnswerer<QPrintDialog> answer([](QPrintDialog* dialog) { dialog->accept(); });
    TemplateShows watch;
    qApp->installEventFilter(&watch);
    form->PrintPB()->push();
    qApp->removeEventFilter(&watch);

    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(QDir(home->documents()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1)
        << "the page was printed";
    const PrintWindow* tpl = platform::Window::findOpen<PrintWindow>();
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isHidden());
    EXPECT_EQ(watch.withoutActivation, QList<bool>{true}) << "shown once, at the first print";
}
