#include <QFile>
#include <functional>

#include "files/Database.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "stats/Courbe.h"
#include "stats/Stat_W.h"
#include "support/ListedPatients.h"
#include "support/TestFiles.h"

// The database removed while the program runs, by another program: the first click on any button of
// the patient file says so, and where its content was kept, and shows nothing from it: no evaluation
// window nor curve opens, an evaluation open keeps what it holds. None waits for a second click to say it.
namespace {

class RemovedDatabase : public ListedPatients {
public:
    using ListedPatients::clickEvaluation;
    using ListedPatients::selectPatient;
    using ListedPatients::w;
};

struct Road {
    const char* button;
    // What the user did before the removal, then the click.
    std::function<void(RemovedDatabase&)> before;
    std::function<platform::PushButton*(RechercheW*)> click;
};

// An evaluation opened on its own, its name then changed and not saved.
void openChangedEvaluation(RemovedDatabase& t)
{
    t.selectPatient("DUPONT");
    t.clickEvaluation(11);
    t.w->VisugrillePatientPB()->push();
    Window1* open = platform::Window::findOpen<Window1>();
    ASSERT_NE(open, nullptr);
    open->NomEF()->setText("LEROY");
}

}  // namespace

TEST_F(RemovedDatabase, TheFirstClickOnAnyButtonSaysWhereItsContentWasKept)
{
    const auto nothing = [](RemovedDatabase&) {};
    const auto patient = [](RemovedDatabase& t) { t.selectPatient("DUPONT"); };
    const auto evaluation = [](RemovedDatabase& t) {
        t.selectPatient("DUPONT");
        t.clickEvaluation(11);
    };
    const Road roads[] = {
        {"Créer un nouveau patient et une nouvelle grille", nothing,
         [](RechercheW* w) { return w->PushButton2(); }},
        {"Créer un nouveau patient…, an evaluation open with changes", openChangedEvaluation,
         [](RechercheW* w) { return w->PushButton2(); }},
        {"Créer une nouvelle grille", patient, [](RechercheW* w) { return w->NewgrillePatientPB(); }},
        {"Visualiser la grille", evaluation, [](RechercheW* w) { return w->VisugrillePatientPB(); }},
        {"Rechercher", nothing, [](RechercheW* w) { return w->RecherchePB(); }},
        {"Courbe", patient, [](RechercheW* w) { return w->VoirCourbePB(); }},
        {"Statistiques", nothing, [](RechercheW* w) { return w->PushButton5(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.button);
        ASSERT_NO_FATAL_FAILURE(start());
        const QByteArray held = contentOf(database);
        road.before(*this);
        ASSERT_FALSE(HasFatalFailure());
        Window1* openBefore = platform::Window::findOpen<Window1>();
        ASSERT_TRUE(QFile::remove(database));

        road.click(w)->push();
        ASSERT_EQ(ui->messages.size(), 1) << "said at the first click";
        EXPECT_TRUE(ui->messages.first().contains("supprimé par un autre programme") &&
                    ui->messages.first().contains("réécrit à sa place"))
            << ui->messages.first().toStdString();
        EXPECT_EQ(contentOf(database), held) << "its content kept under its name";
        EXPECT_TRUE(ui->modalWindows.isEmpty()) << "nothing opened";
        EXPECT_EQ(platform::Window::findOpen<Window1>(), openBefore);
        EXPECT_EQ(platform::Window::findOpen<Courbe>(), nullptr);
        if (Window1* open = platform::Window::findOpen<Window1>()) {
            EXPECT_EQ(open->NomEF()->text(), "LEROY") << "the evaluation open keeps what it holds";
        }
        ui->expectAllUsed();
        closeAllWindows();
    }
}
