#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <optional>

#include "TestKeys.h"
#include "app/HelpFlottant_W.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "support/AppFixture.h"
#include "support/ModalAnswerer.h"
#include "support/RealUi.h"

namespace {

class WindowFocus : public AppFixture {};

// How the floating guide was shown: the times it was shown and hidden, and where it first showed.
struct GuideShows : QObject {
    int shows = 0;
    int hides = 0;
    std::optional<QPoint> firstAt;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* guide = qobject_cast<HelpFlottant_W*>(o);
        if (guide && e->type() == QEvent::Show) {
            ++shows;
            if (!firstAt) firstAt = guide->geometry().topLeft();
        }
        if (guide && e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

}  // namespace

// The evaluation window, shown over the patient file as the program shows it, closes each way the
// user has while the floating guide is open beside it: the guide stays open, and the keyboard goes
// back to the patient-file window, where a search typed next belongs.
TEST_F(WindowFocus, TheKeyboardGoesBackToThePatientFileWhenTheEvaluationWindowCloses)
{
    App::InstallMenuBar();
    ASSERT_TRUE(startApp());
    RealUi real;
    RechercheW* patients = RechercheW::Instance();
    ASSERT_TRUE(activate(patients));
    const struct {
        const char* way;
        std::function<void(Window1*)> close;
    } ways[] = {
        {"Fermer sans enregistrer", [](Window1* w) { w->QuitPB()->push(); }},
        {"Enregistrer et fermer",
         [](Window1* w) {
             w->NomEF()->setText(QStringLiteral("DUPONT"));
             for (int row = 0; row < 24; ++row) w->box(ColonneCase::aucunpb, row)->setValue(true);
             w->EnregistrerPB()->push();
         }},
        {"Ctrl+W", [](Window1* w) { typeKey(w, Qt::Key_W, Qt::ControlModifier); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        bool activeWhileOpen = false;
        ModalAnswerer<Window1> inEvaluation([&](Window1* w) {
            activeWhileOpen = activate(w);
            w->AideFlottantCB()->setFocus(Qt::MouseFocusReason);
            w->AideFlottantCB()->setValue(true);
            w->VariableST_MouseEnter(w->VariableST(3));
            // The headless platform activates every window it shows; a window manager leaves the
            // keyboard where it was.
            activeWhileOpen = activeWhileOpen && activate(w);
            QStringList messages;
            ModalAnswerer<QMessageBox> message([&](QMessageBox* box) {
                messages << box->text();
                box->accept();
            });
            way.close(w);
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('\n')));
        });
        patients->PushButton2()->push();
        ASSERT_EQ(inEvaluation.answered(), 1);
        EXPECT_TRUE(activeWhileOpen);
        EXPECT_EQ(platform::Window::findOpen<Window1>(), nullptr);
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == patients; }, 2000))
            << "active: "
            << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle())
                                             : "none");
        HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
        ASSERT_NE(guide, nullptr);
        EXPECT_FALSE(guide->isHidden()) << "the guide stays open";
        guide->close();
        QApplication::processEvents();
    }
}

// A new floating guide is placed and given its owner before it first shows: it is mapped once, where
// it belongs, and never hidden to be shown again.
TEST_F(WindowFocus, ANewFloatingGuideShowsOnceInItsPlace)
{
    ASSERT_TRUE(startApp());
    RealUi real;
    Window1* w = Window1::Instance();
    ASSERT_TRUE(activate(w));
    w->AideFlottantCB()->setValue(true);
    GuideShows seen;
    qApp->installEventFilter(&seen);
    w->VariableST_MouseEnter(w->VariableST(0));
    QApplication::processEvents();
    qApp->removeEventFilter(&seen);

    HelpFlottant_W* guide = platform::Window::findOpen<HelpFlottant_W>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(seen.shows, 1);
    EXPECT_EQ(seen.hides, 0);
    EXPECT_EQ(seen.firstAt, QPoint(234, 263));
    ASSERT_NE(guide->windowHandle(), nullptr);
    EXPECT_EQ(guide->windowHandle()->transientParent(), w->windowHandle())
        << "owned by the evaluation window";
}
