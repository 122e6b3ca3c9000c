/*
 * Checks the about box, the two help text windows and the floating help window against an
 * AppFixture. The about box is checked for its texts, modality, logo drawing and link clicks. Each
 * help text window is checked for its title, size, margins after a resize, single instance and
 * closing on Return, and its text for its line structure. The floating help must stay one window
 * whose text, title and position each hover replaces. Closing is confirmed through findOpen after
 * the deferred deletes are delivered.
 */
#include <QImage>
#include <QMouseEvent>

#include "TestKeys.h"
#include "app/About_W.h"
#include "app/App.h"
#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/HelpTexts.h"
#include "app/Help_W.h"
#include "app/Pictures.h"
#include "support/AppFixture.h"
#include "support/Mouse.h"

namespace {

using AboutAndHelp = AppFixture;

// Closed windows go away through posted DeferredDelete events; delivering them lets findOpen
// answer nullptr straight after a close.
void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST_F(AboutAndHelp, TheAboutBoxShowsTheVersionAndOpensTheWebSite)
{
    About_W* about = About_W::Instance();
    EXPECT_EQ(about->windowTitle(), "A propos de ...");
    EXPECT_EQ(about->StaticText2()->text(), "Tavelor v 1.0");
    EXPECT_TRUE(about->EditField1()->isReadOnly());
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);

    // The logo is drawn at its own size from the top-left corner of its canvas.
    const QImage shown = about->Canvas1()->grab().toImage();
    const QImage logo = ImageLogo().toImage();
    // The pixel at (40, 20) matches the logo only if the logo is drawn unscaled from the canvas
    // origin.
    EXPECT_EQ(shown.pixel(40, 20), logo.pixel(40, 20));

    click(about->Canvas1());
    click(about->StaticText2());
    // Each click opens the address once, so two clicks leave it listed twice.
    EXPECT_EQ(ui->openedUrls,
              (QStringList{"https://www.tavelorpro.example", "https://www.tavelorpro.example"}));
    EXPECT_EQ(platform::Window::findOpen<About_W>(), about) << "the clicks leave it open";

    about->PushButton1()->click();
    flushDeletes();
    EXPECT_EQ(platform::Window::findOpen<About_W>(), nullptr);
    // A new one sets its label anew.
    EXPECT_EQ(About_W::Instance()->StaticText2()->text(), "Tavelor v 1.0");
}

TEST_F(AboutAndHelp, TheHelpTextsFollowTheWindowSize)
{
    // Each entry says how to open a window, how to find its open instance and what title it should
    // have; the casts give both windows one type, so the loop runs the same checks on each.
    const struct {
        const char* name;
        platform::Window* (*open)();
        HelpTextWindow* (*find)();
        QString title;
    } windows[] = {
        {"Help_W", [] { return static_cast<platform::Window*>(Help_W::Instance()); },
         [] { return static_cast<HelpTextWindow*>(platform::Window::findOpen<Help_W>()); }, "Aide Tavelor"},
        {"HelpStat_W",
         [] { return static_cast<platform::Window*>(platform::Window::instance<HelpStat_W>()); },
         [] { return static_cast<HelpTextWindow*>(platform::Window::findOpen<HelpStat_W>()); },
         "Aide Statistiques Tavelor Pro"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        HelpTextWindow* window = w.find();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), w.title);
        EXPECT_EQ(window->size(), QSize(503, 589));
        EXPECT_TRUE(window->EditField1()->isReadOnly());
        EXPECT_EQ(window->EditField1()->geometry(), QRect(20, 14, 463, 524));
        EXPECT_EQ(window->PushButton1()->geometry(), QRect(414, 550, 69, 20));

        window->resize(700, 800);
        QApplication::sendPostedEvents();
        // The margins stay fixed as the window grows: 20 on the left and right, 14 on top and 51
        // below the field. So 700 by 800 gives 660 by 735, as 503 by 589 gave 463 by 524.
        EXPECT_EQ(window->EditField1()->geometry(), QRect(20, 14, 700 - 40, 800 - 14 - 51));
        // The button keeps 20 from the right and 19 from the bottom: x = 700 - 20 - 69 = 611 and y
        // = 800 - 19 - 20 = 761, as it was at 414 and 550 before.
        EXPECT_EQ(window->PushButton1()->geometry(), QRect(700 - 20 - 69, 800 - 19 - 20, 69, 20));

        // One window per class: asking again gives the open one.
        w.open();
        EXPECT_EQ(w.find(), window);

        // Return presses "Fermer".
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window->EditField1(), &enter);
        flushDeletes();
        EXPECT_EQ(w.find(), nullptr);
    }
    // The statistics help is a tool window beside the dashboard; the manual a window of its own.
    EXPECT_TRUE(platform::Window::instance<HelpStat_W>()->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(Help_W::Instance()->windowFlags().testFlag(Qt::Tool));
}

TEST_F(AboutAndHelp, TheHelpTextsShipWithTheirWindows)
{
    const QStringList stats =
        platform::Window::instance<HelpStat_W>()->EditField1()->toPlainText().split('\n');
    ASSERT_EQ(stats.size(), 21);
    EXPECT_EQ(
        stats[0],
        "Entrez une date puis cliquez sur le bouton 'Afficher' pour remplir la liste située en dessous.");
    // Splitting on '\n' tells truly empty lines apart from lines holding one space, and the text
    // keeps both kinds.
    for (int empty : {1, 7, 9, 11}) EXPECT_EQ(stats[empty], "") << empty;
    for (int blank : {13, 15, 17, 19}) EXPECT_EQ(stats[blank], " ") << blank;
    EXPECT_TRUE(stats[20].contains("les lignes 'Dont GIR ...\" deviendront des colonnes."));
    EXPECT_TRUE(stats[20].endsWith("l'intéret de cette option."));

    const QStringList manual = Help_W::Instance()->EditField1()->toPlainText().split('\n');
    // Each heading stands between two lines of equal signs.
    const std::pair<QString, int> headings[] = {{"MODE D'EMPLOI", 13},
                                                {"Détail d'une grille", 19},
                                                {"VERIFICATION DU CODAGE", 13},
                                                {"STATISTIQUES", 13},
                                                {"RAPPEL", 13}};
    int previous = 0;
    for (const auto& [heading, rule] : headings) {
        const int at = manual.indexOf(heading);
        // previous starts at 0, so each heading must come after the one before it, and the first
        // one after the first line.
        ASSERT_GT(at, previous) << heading.toStdString() << " in order";
        // The rule lines repeat the equal sign the given number of times: 13 for most headings and
        // 19 for the longer one.
        EXPECT_EQ(manual[at - 1], QString(rule, '='));
        EXPECT_EQ(manual[at + 1], QString(rule, '='));
        previous = at;
    }
    EXPECT_EQ(manual.last(),
              "Le contenu de cette fenêtre d'aide s'étoffera en fonction de vos remarques ....");
    EXPECT_TRUE(manual.contains("Les groupes iso-ressources :"));
    EXPECT_TRUE(manual.contains("Les groupes 5 et 6 :"));
}

TEST_F(AboutAndHelp, TheFloatingHelpIsOneWindowRefilledByEachHover)
{
    // As the evaluation window fills it on each hover.
    auto hover = [](int left, int top, const QString& text) {
        platform::Window::instance<HelpFlottant_W>()->move(left, top);
        platform::Window::instance<HelpFlottant_W>()->setWindowTitle("Aide Flottante");
        platform::Window::instance<HelpFlottant_W>()->aideEF()->setText(text);
        platform::Window::instance<HelpFlottant_W>()->showWindow();
    };
    HelpFlottant_W* window = platform::Window::instance<HelpFlottant_W>();
    // The initial title and text before any hover, an editable field and no maximise button.
    EXPECT_EQ(window->windowTitle(), "Sans_titre");
    EXPECT_EQ(window->aideEF()->text(), "bla bla");
    EXPECT_FALSE(window->aideEF()->isReadOnly());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    hover(300, 200, "Transferts");
    window->aideEF()->setFocus();
    window->aideEF()->insertPlainText("saisi ");
    hover(320, 260, "Toilette\rhaut et bas");
    EXPECT_EQ(platform::Window::instance<HelpFlottant_W>(), window);
    EXPECT_EQ(window->aideEF()->text(), "Toilette\rhaut et bas") << "what was typed is replaced";
    EXPECT_EQ(window->pos(), QPoint(320, 260));

    // The text area always fills the window.
    window->resize(500, 300);
    QApplication::sendPostedEvents();
    EXPECT_EQ(window->aideEF()->geometry(), QRect(0, 0, 500, 300));
}
