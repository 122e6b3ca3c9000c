/*
 * Tests the program's menu bar: the items of its two menus, how the bar sits in a window, and what
 * its commands do to the program's windows and to the focused field. BarWindow and FieldsWindow
 * are small windows made only for these tests. The MenuCommands fixture installs the bar before
 * the program starts and then makes the patient-file window, so every command test starts from
 * that window. The tests that close windows deliver DeferredDelete events straight away, so the
 * window list and the bar are checked after the window is really gone.
 */
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>

#include "TestKeys.h"
#include "app/About_W.h"
#include "app/App.h"
#include "app/HelpFlottant_W.h"
#include "app/HelpStat_W.h"
#include "app/Help_W.h"
#include "app/MenuBar1.h"
#include "app/Pref_W.h"
#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "printing/PrintWindow.h"
#include "stats/Courbe.h"
#include "stats/Stat_W.h"
#include "support/AppFixture.h"
#include "support/ProgramWindows.h"

namespace {

// A window that shows the menu bar, attached before or after its settings.
class BarWindow : public platform::Window {
    Q_OBJECT
public:
    // Read by Layout when the window is made, so the test sets it before calling Instance; static
    // so it can be set with no window yet.
    static inline bool attachFirst = false;
    static BarWindow* Instance() { return platform::Window::instance<BarWindow>(); }

protected:
    // Either order must give the same window: the tests check that the bar sits above content that
    // keeps its 400 by 300 design size.
    void Layout() override
    {
        platform::WindowSettings s;
        s.width = 400;
        s.height = 300;
        s.title = QStringLiteral("Barre");
        s.resizeable = true;
        // Attaching before applySettings means the settings are applied to a window that already
        // has the bar.
        if (attachFirst) MenuBar1::Instance()->attachTo(this);
        applySettings(s);
        if (!attachFirst) MenuBar1::Instance()->attachTo(this);
    }
    void CreateControls() override
    {
        platform::Design top;
        top.width = 100;
        top.height = 20;
        top.caption = QStringLiteral("En haut");
        add(new platform::Label, QStringLiteral("TopST"), top);
        // The button is locked to the right and bottom edges, so a resize moves it by the window's
        // growth rather than leaving it at its design place.
        platform::Design corner;
        corner.left = 300;
        corner.top = 270;
        corner.width = 80;
        corner.height = 20;
        corner.caption = QStringLiteral("Coin");
        corner.lockLeft = false;
        corner.lockTop = false;
        corner.lockRight = true;
        corner.lockBottom = true;
        add(new platform::PushButton, QStringLiteral("CornerPB"), corner);
    }
};

// A window with two fields, for the edit commands.
class FieldsWindow : public platform::Window {
    Q_OBJECT
public:
    static FieldsWindow* Instance() { return platform::Window::instance<FieldsWindow>(); }
    platform::TextField* field() const { return controlAs<platform::TextField>(QStringLiteral("FieldEF")); }
    platform::TextField* readOnlyField() const
    {
        return controlAs<platform::TextField>(QStringLiteral("LockedEF"));
    }
    platform::TextArea* area() const { return controlAs<platform::TextArea>(QStringLiteral("AreaEF")); }

protected:
    void Layout() override
    {
        platform::WindowSettings s;
        s.width = 300;
        s.height = 200;
        s.title = QStringLiteral("Champs");
        applySettings(s);
    }
    // One Design is reused for all three controls, so every field that one control changes is set
    // back for the next: readOnly goes back to false and the caption is cleared, or the text area
    // would start locked and filled.
    void CreateControls() override
    {
        platform::Design d;
        d.width = 200;
        d.height = 22;
        add(new platform::TextField, QStringLiteral("FieldEF"), d);
        d.top = 40;
        d.readOnly = true;
        // The locked field's caption is the text the edit tests expect to copy and find unchanged.
        d.caption = QStringLiteral("verrouillé");
        add(new platform::TextField, QStringLiteral("LockedEF"), d);
        d.top = 80;
        d.height = 80;
        d.readOnly = false;
        d.caption = QString();
        add(new platform::TextArea, QStringLiteral("AreaEF"), d);
    }
};

// Commands are tried with the program already running and the patient-file window made, as the
// tests below expect to find it open.
class MenuCommands : public AppFixture {
protected:
    void SetUp() override
    {
        // The bar is installed before startApp, so the program starts with its menus already in
        // place.
        App::InstallMenuBar();
        ASSERT_TRUE(startApp());
        RechercheW::Instance();
    }
    static QAction* item(const char* name) { return MenuBar1::Instance()->item(QString::fromUtf8(name)); }
    // Sorted, so comparisons of open windows do not depend on the order in which they were opened
    // or stacked.
    static QStringList openClasses()
    {
        QStringList names;
        for (platform::Window* w : platform::Window::openWindows())
            names << QString::fromLatin1(w->metaObject()->className());
        names.sort();
        return names;
    }
};

}  // namespace

TEST(MenuBar, BothMenusHoldTheirItemsInOrder)
{
    // A role left out defaults to NoRole, so only the three items with a platform role name one.
    struct Item {
        QString name, caption, shortcut;
        QAction::MenuRole role = QAction::NoRole;
    };
    // A caption of "-" marks a separator; its text is not compared, only that the action is a
    // separator. Shortcuts are compared in PortableText, so "Ctrl+G" reads the same on every
    // platform.
    const QList<std::pair<QString, QList<Item>>> expected = {
        {"&Fichier",
         {{"AProposdeTavelorPro", "A Propos de Tavelor Pro", "", QAction::AboutRole},
          {"FichierPatients", "Gestion des patients", "Ctrl+G"},
          {"FichierStatistiques", "Statistiques", "Ctrl+S"},
          {"FichierFermer", "Fermer la fenêtre", "Ctrl+W"},
          {"UntitledSeparator", "-", ""},
          {"FichierMiseenpage", "Mise en page ...", ""},
          {"UntitledSeparator0", "-", ""},
          {"FileQuit", "Quitter", "Ctrl+Q", QAction::QuitRole}}},
        {"Edition",
         {{"EditUndo", "Annuler", "Ctrl+Z"},
          {"UntitledMenu1", "-", ""},
          {"EditCut", "Couper", "Ctrl+X"},
          {"EditCopy", "&Copier", "Ctrl+C"},
          {"EditPaste", "Coller", "Ctrl+V"},
          {"EditClear", "Effacer", ""},
          {"UntitledMenu0", "-", ""},
          {"EditSelectAll", "Tout Sélectionner", "Ctrl+A"},
          {"EditionPréférences", "Préférences...", "", QAction::PreferencesRole}}},
    };
    const auto& menus = MenuBar1::Instance()->menus();
    ASSERT_EQ(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(menus[m].action->text(), expected[m].first);
        ASSERT_EQ(menus[m].items.size(), expected[m].second.size());
        for (int i = 0; i < menus[m].items.size(); ++i) {
            const QAction* a = menus[m].items[i];
            const Item& e = expected[m].second[i];
            SCOPED_TRACE(e.name.toStdString());
            EXPECT_EQ(a->objectName(), e.name);
            EXPECT_EQ(MenuBar1::Instance()->item(e.name), a) << "found by its name";
            EXPECT_EQ(a->isSeparator(), e.caption == "-");
            if (!a->isSeparator()) {
                EXPECT_EQ(a->text(), e.caption);
            }
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), e.shortcut);
            EXPECT_EQ(a->menuRole(), e.role);
            EXPECT_TRUE(a->isEnabled());
            EXPECT_TRUE(a->isVisible());
        }
    }
    // The menu's own action is found by name too, and an unknown name gives nullptr rather than an
    // item.
    EXPECT_EQ(MenuBar1::Instance()->item("FichierMenu"), menus[0].action);
    EXPECT_EQ(MenuBar1::Instance()->item("Nope"), nullptr);
}

TEST(MenuBar, TheBarStandsAboveTheContentOfItsWindow)
{
    // Both orders are tried with a new window each time, since the window is closed and destroyed
    // at the end of each pass.
    for (bool attachFirst : {false, true}) {
        SCOPED_TRACE(attachFirst ? "attached before the settings" : "attached after the settings");
        BarWindow::attachFirst = attachFirst;
        BarWindow* window = BarWindow::Instance();
        QMenuBar* bar = MenuBar1::Instance()->bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->window(), window);
        EXPECT_EQ(window->findChildren<QMenuBar*>().size(), 1);
        // A second attach to the window that already holds the bar leaves one bar, not two.
        MenuBar1::Instance()->attachTo(window);
        EXPECT_EQ(window->findChildren<QMenuBar*>().size(), 1) << "attached once";

        const QStringList titles = [&] {
            QStringList t;
            for (QAction* a : bar->actions()) t << a->text();
            return t;
        }();
        EXPECT_EQ(titles, (QStringList{"&Fichier", "Edition"}));
        // The bar's first menu holds the very QAction objects the menu bar lists as items, not
        // copies.
        EXPECT_EQ(bar->actions()[0]->menu()->actions(), MenuBar1::Instance()->menus()[0].items);

        // The content area keeps its design size, below the bar.
        const int barHeight = bar->height();
        EXPECT_GT(barHeight, 0);
        // Worked numbers: the bar spans the full 400 width at the top, the window grows by its
        // height, and TopST, designed at (0, 0), lands at (0, barHeight).
        EXPECT_EQ(bar->geometry(), QRect(0, 0, 400, barHeight));
        EXPECT_EQ(window->size(), QSize(400, 300 + barHeight));
        EXPECT_EQ(window->control("TopST")->geometry(), QRect(0, barHeight, 100, 20));
        EXPECT_EQ(window->control("CornerPB")->geometry(), QRect(300, 270 + barHeight, 80, 20));
        // Resizing the content to 500 by 400: CornerPB kept 20 px to the right (400 - 300 - 80)
        // and 10 px below (300 - 270 - 20), so it moves to left 500 - 20 - 80 = 400 and top 400 -
        // 10 - 20 = 370, below the bar.
        window->resize(500, 400 + barHeight);
        // Posted events are delivered so the resize reaches the layout before geometries are read.
        QApplication::sendPostedEvents();
        EXPECT_EQ(bar->width(), 500);
        EXPECT_EQ(window->control("CornerPB")->geometry(), QRect(400, 370 + barHeight, 80, 20));

        window->close();
        // Delivering the deferred deletion destroys the window now, so the bar is gone when
        // checked while the items stay.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The items outlive the window that showed them.
        EXPECT_EQ(MenuBar1::Instance()->bar(), nullptr);
        ASSERT_NE(MenuBar1::Instance()->item("FichierFermer"), nullptr);
    }
}

TEST_F(MenuCommands, EachCommandOpensItsWindowAndAnOpenOneComesForwardUnchanged)
{
    const struct {
        const char* item;
        // Key_unknown makes the test trigger the item instead of typing a shortcut.
        Qt::Key key;  // Qt::Key_unknown: no shortcut
        QString className;
        QString title;
    } commands[] = {
        {"FichierStatistiques", Qt::Key_S, "Stat_W", "Tableau de bord"},
        {"EditionPréférences", Qt::Key_unknown, "Pref_W", "Préférences"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        platform::Window* patients = platform::Window::findOpen<RechercheW>();
        ASSERT_TRUE(activate(patients));
        if (c.key != Qt::Key_unknown) {
            typeKey(patients, c.key, Qt::ControlModifier);
        } else {
            item(c.item)->trigger();
        }
        platform::Window* window = platform::Window::findOpen(c.className);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isHidden());
        EXPECT_EQ(window->windowTitle(), c.title);
        // Waited for, since bringing a window forward may finish only through the event loop.
        EXPECT_TRUE(waitFor([&] { return platform::Window::frontmost() == window; }));

        // Again, from the patient-file window: the same window comes to the front.
        window->setProperty("marker", 1);
        ASSERT_TRUE(activate(patients));
        item(c.item)->trigger();
        EXPECT_EQ(platform::Window::findOpen(c.className), window);
        EXPECT_EQ(window->property("marker").toInt(), 1);
        EXPECT_TRUE(waitFor([&] { return platform::Window::frontmost() == window; }));
        window->close();
        // The window is destroyed before the next command, so the next pass starts with only the
        // patient-file window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The about box is modal over the whole program: it is shown as every modal window is, and the
// command returns once it has closed.
TEST_F(MenuCommands, TheAboutBoxShowsModalOverTheProgram)
{
    QString title;
    // The callback closes the box, so trigger returns; the Ui records the class and modality of
    // each modal show.
    ui->onModal([&](QWidget* window) {
        title = window->windowTitle();
        window->close();
    });
    item("AProposdeTavelorPro")->trigger();
    EXPECT_EQ(ui->modalWindows, QStringList{"About_W"});
    EXPECT_EQ(ui->modalities, QList<platform::Modality>{platform::Modality::Application});
    EXPECT_EQ(title, "A propos de ...");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform::Window::findOpen<About_W>(), nullptr);
}

// Every window class of the program is made; each whose frame is modal is then shown on its own,
// not through the Ui's modal show, and no menu command runs while it
// shows: no window opens, none closes, nothing quits, no page set-up dialog asks. The commands run
// again once it has closed, or once it is hidden or destroyed while it shows.
TEST_F(MenuCommands, NoCommandRunsWhileAWindowWithAModalFrameShows)
{
    using Frame = platform::WindowSettings::Frame;
    // Every shortcut and then every non-separator item are tried, Quit and page set-up among them.
    // The QPointer becomes null if a command destroyed the window, which is why it is checked
    // before each key.
    const auto runEveryCommand = [](const QPointer<platform::Window>& window) {
        if (activate(window)) {
            for (Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_W, Qt::Key_Q})
                if (window) typeKey(window, key, Qt::ControlModifier);
        } else {
            ADD_FAILURE() << "the window did not take the keyboard";
        }
        for (const MenuBar1::Menu& menu : MenuBar1::Instance()->menus())
            for (QAction* action : menu.items)
                if (!action->isSeparator()) action->trigger();
        // Queued work from the commands runs here, so any window it would open is open before the
        // checks.
        QApplication::processEvents();
    };

    QStringList modal;
    for (const ProgramWindow& entry : programWindows()) {
        const auto& make = entry.open;
        // Only the window under test is open, so openClasses can show whether a command opened
        // another.
        closeAllWindows();
        QPointer<platform::Window> window = make();
        const QString name = QString::fromLatin1(window->metaObject()->className());
        const Frame frame = window->settings().frame;
        // Windows whose frame is not modal are skipped; their commands are tested elsewhere.
        if (frame != Frame::ModalDialog && frame != Frame::MovableModal) continue;
        SCOPED_TRACE(name.toStdString());
        modal << name;
        window->showWindow();
        EXPECT_TRUE(platform::Ui::blocking());
        runEveryCommand(window);
        EXPECT_EQ(ui->quitRequests, 0);
        // Reset so one window's quit does not count against the next.
        ui->quitRequests = 0;
        // Hidden or destroyed, the window cannot go through the hide, destroy and close steps, so
        // the rest of its pass is skipped.
        if (!window || window->isHidden()) {
            ADD_FAILURE() << "Fermer la fenêtre closed it";
            continue;
        }
        EXPECT_EQ(openClasses(), QStringList{name});

        // The three ways a modal window can end are each tried: hidden, destroyed while shown, and
        // closed. None may leave the Ui blocking.
        window->hide();
        EXPECT_FALSE(platform::Ui::blocking()) << "held while hidden";
        window->showWindow();
        delete window.data();
        EXPECT_FALSE(platform::Ui::blocking()) << "held after it was destroyed";
        // A fresh window, since the previous one was deleted.
        window = make();
        window->showWindow();
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(platform::Ui::blocking()) << "held after it closed";
    }
    modal.sort();
    // Exactly these classes have a modal frame; a new modal window class would change this list.
    EXPECT_EQ(modal, (QStringList{"About_W", "Alerte1_W", "Alerte2_W", "Alerte3_W", "Alerte4_W"}));

    // After the last modal window closed, a command opens its window again.
    item("FichierStatistiques")->trigger();
    EXPECT_NE(platform::Window::findOpen<Stat_W>(), nullptr);
}

TEST_F(MenuCommands, GestionDesPatientsShowsTheOpenWindowOrMakesANewOne)
{
    auto* patients = platform::Window::findOpen<RechercheW>();
    Pref_W* prefs = Pref_W::Instance();
    ASSERT_TRUE(activate(prefs));
    // Set as a marker: if the window's Open event ran again it would reset this value to 0, as the
    // new window below does.
    app->IDPatientEnCours = 7;
    typeKey(prefs, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(platform::Window::findOpen<RechercheW>(), patients);
    EXPECT_TRUE(waitFor([&] { return platform::Window::frontmost() == patients; }));
    EXPECT_EQ(app->IDPatientEnCours, 7) << "its Open event does not run again";

    patients->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The command stays enabled with no patient-file window, so it can make a new one.
    EXPECT_TRUE(item("FichierPatients")->isEnabled());
    item("FichierPatients")->trigger();
    ASSERT_NE(platform::Window::findOpen<RechercheW>(), nullptr);
    EXPECT_EQ(app->IDPatientEnCours, 0) << "a new patient-file window clears the patient in hand";
}

TEST_F(MenuCommands, AMinimisedWindowComesBackWhenItsCommandShowsIt)
{
    const struct {
        const char* item;
        QString className;
    } commands[] = {
        {"FichierPatients", "RechercheW"},
        {"EditionPréférences", "Pref_W"},
        {"FichierStatistiques", "Stat_W"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        item(c.item)->trigger();
        platform::Window* window = platform::Window::findOpen(c.className);
        ASSERT_NE(window, nullptr);
        window->setProperty("marker", 1);
        // Each window is minimised, then its command must restore the same window rather than make
        // a new one.
        window->showMinimized();
        ASSERT_TRUE(window->isMinimized());

        item(c.item)->trigger();
        EXPECT_EQ(platform::Window::findOpen(c.className), window);
        EXPECT_EQ(window->property("marker").toInt(), 1) << "the same window, unchanged";
        EXPECT_FALSE(window->isMinimized());
        EXPECT_FALSE(window->isHidden());
    }
}

TEST_F(MenuCommands, FermerLaFenetreClosesTheFrontmostWindowWhicheverItIs)
{
    // The file's bytes before the test, empty if it cannot be read, to show that closing the
    // preferences window wrote nothing.
    const QByteArray preferences = [&] {
        QFile f(home->preferencesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Stat_W::Instance();
    Help_W::Instance();
    platform::Window::instance<HelpStat_W>();
    // A change is left in the preferences window, so closing it could save or ask; the test
    // expects neither.
    Pref_W::Instance()->majautoCB()->setValue(true);
    ASSERT_EQ(openClasses(), (QStringList{"HelpStat_W", "Help_W", "Pref_W", "RechercheW", "Stat_W"}));

    // From each window in turn, its shortcut closes that window and no other.
    const QString order[] = {"Help_W", "Pref_W", "HelpStat_W", "RechercheW", "Stat_W"};
    QStringList left = openClasses();
    for (const QString& name : order) {
        SCOPED_TRACE(name.toStdString());
        platform::Window* window = platform::Window::findOpen(name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(activate(window));
        typeKey(window, Qt::Key_W, Qt::ControlModifier);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        left.removeAll(name);
        EXPECT_EQ(openClasses(), left);
    }
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(app->majauto, "non") << "the preferences window closed without saving";
    QFile f(home->preferencesFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), preferences);

    // With no window open, nothing happens and the command still counts as handled.
    EXPECT_TRUE(app->FichierFermer_Action());
    EXPECT_TRUE(platform::Window::openWindows().isEmpty());
}

TEST_F(MenuCommands, QuitterEndsTheProgramWithoutAsking)
{
    // Quitting is counted by the Ui, once through the item and once through Ctrl+Q from another
    // window; nothing asks or warns first.
    item("FileQuit")->trigger();
    EXPECT_EQ(ui->quitRequests, 1);
    Stat_W* stats = Stat_W::Instance();
    ASSERT_TRUE(activate(stats));
    typeKey(stats, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ui->quitRequests, 2);
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(MenuCommands, EditItemsActOnTheFocusedField)
{
    FieldsWindow* window = FieldsWindow::Instance();
    ASSERT_TRUE(activate(window));
    QClipboard* clipboard = QApplication::clipboard();

    // Traced: select all then copy gives the whole text; selecting its first three letters and
    // clearing leaves "ont"; clearing with nothing selected does nothing; cutting "ont" empties
    // the field and puts "ont" on the clipboard; two pastes give "ontont"; one undo removes the
    // last paste.
    platform::TextField* field = window->field();
    field->setFocus();
    field->setText("Dupont");
    item("EditSelectAll")->trigger();
    EXPECT_EQ(field->selectedText(), "Dupont");
    item("EditCopy")->trigger();
    EXPECT_EQ(clipboard->text(), "Dupont");
    field->setSelection(0, 3);
    item("EditClear")->trigger();
    EXPECT_EQ(field->text(), "ont");
    item("EditClear")->trigger();
    EXPECT_EQ(field->text(), "ont") << "with nothing selected nothing is erased";
    field->setSelection(0, 3);
    item("EditCut")->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(clipboard->text(), "ont");
    item("EditPaste")->trigger();
    item("EditPaste")->trigger();
    EXPECT_EQ(field->text(), "ontont");
    item("EditUndo")->trigger();
    EXPECT_EQ(field->text(), "ont");

    // A read-only field gives its text but takes no change.
    platform::TextField* locked = window->readOnlyField();
    // Select all runs first, so the copy below takes the whole locked text; cut, paste, clear and
    // undo leave it as it was.
    locked->setFocus();
    item("EditSelectAll")->trigger();
    for (const char* name : {"EditCut", "EditPaste", "EditClear", "EditUndo"}) item(name)->trigger();
    EXPECT_EQ(locked->text(), "verrouillé");
    item("EditCopy")->trigger();
    EXPECT_EQ(clipboard->text(), "verrouillé");

    // The same commands serve a multi-line text.
    platform::TextArea* area = window->area();
    // The clipboard still holds the locked text, so pasting it, clearing everything and undoing
    // the clear brings it back.
    area->setFocus();
    item("EditPaste")->trigger();
    EXPECT_EQ(area->text(), "verrouillé");
    item("EditSelectAll")->trigger();
    item("EditClear")->trigger();
    EXPECT_EQ(area->text(), "");
    item("EditUndo")->trigger();
    EXPECT_EQ(area->text(), "verrouillé");
}

#include "MenuBarTest.moc"
