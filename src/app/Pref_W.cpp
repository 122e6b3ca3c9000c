/*
 * Builds the preferences window from a design table and a bindings table, then handles its two
 * buttons. Opening the check box shows whether App's majauto equals "oui". Enregistrer stores
 * "oui" or "non" back in App, finds the preferences folder and file, and writes the preferences
 * through App. A missing folder or a locked file is reported and the program quits. A failed write
 * is reported and the window stays open. Only a successful write closes the window.
 */
#include "app/Pref_W.h"

#include <QDir>

#include "app/App.h"
#include "app/Constants.h"
#include "app/PreferencesMessages.h"
#include "app/WrappingCheckBox.h"
#include "files/TextFile.h"
#include "platform/Folders.h"
#include "platform/Layout.h"
#include "platform/Ui.h"

// The tables name only the design values that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

WINDOW_CONTROL(Pref_W, platform::CheckBox, majautoCB)
WINDOW_CONTROL(Pref_W, platform::PushButton, FermerBTN)
WINDOW_CONTROL(Pref_W, platform::PushButton, EnregistrerBTN)

void Pref_W::Layout()
{
    // The window is 349 by 154, cannot be resized and has no close box, so Fermer is the button
    // that closes it.
    platform::WindowSettings s;
    s.width = 349;
    s.height = 154;
    s.title = QStringLiteral("Préférences");
    s.frame = platform::WindowSettings::Frame::Document;
    s.closeButton = false;
    s.minimizeButton = true;
    s.maximizeButton = false;
    s.resizeable = false;
    s.menuBarVisible = true;
    applySettings(s);
}

void Pref_W::CreateControls() { CreateControls0(); }

void Pref_W::CreateControls0()
{
    using platform::ControlKind;
    // Each row names a control, says how it is made and gives its design values. A control is made
    // either from a ControlKind or from a function returning a new widget, as for the wrapping
    // check box. The names match those of the bindings below and of the WINDOW_CONTROL accessors
    // above.
    static const std::vector<platform::Placed> table{
        {"majautoCB",
         +[](int) -> QWidget* { return new WrappingCheckBox; },
         {.left = 20,
          .top = 35,
          .width = 318,
          .height = 43,
          .tabIndex = 0,
          .caption = QStringLiteral("Vérifier la disponibilité d'une nouvelle version de TavelorPro au "
                                    "démarrage de l'application")}},
        {"FermerBTN",
         ControlKind::PushButton,
         {.left = 61,
          .top = 114,
          .width = 80,
          .height = 20,
          .tabIndex = 1,
          .caption = QStringLiteral("Fermer"),
          .isCancel = true}},
        {"EnregistrerBTN",
         ControlKind::PushButton,
         {.left = 199,
          .top = 114,
          .width = 95,
          .height = 20,
          .tabIndex = 2,
          .caption = QStringLiteral("Enregistrer"),
          .isDefault = true}},
    };
    using namespace platform;
    // One control can carry several handlers: each button gets an action and an open handler, and
    // both open handlers are empty.
    static const Bindings bindings{
        {"majautoCB", on::open(&Pref_W::majautoCB_Open)},
        {"FermerBTN", on::action(&Pref_W::FermerBTN_Action)},
        {"FermerBTN", on::open(&Pref_W::FermerBTN_Open)},
        {"EnregistrerBTN", on::action(&Pref_W::EnregistrerBTN_Action)},
        {"EnregistrerBTN", on::open(&Pref_W::EnregistrerBTN_Open)},
    };
    build(*this, table, bindings);
}

void Pref_W::majautoCB_Open(platform::CheckBox* box)
{
    // Any value other than exactly "oui", an empty one included, shows the box unchecked.
    box->setValue(App::Instance()->majauto == QLatin1String("oui"));
}

void Pref_W::FermerBTN_Action(platform::PushButton*) { close(); }

void Pref_W::EnregistrerBTN_Action(platform::PushButton*)
{
    App* app = App::Instance();
    // App is changed before the file is written. After a failed write, App therefore holds the new
    // value while the file keeps the old one.
    app->majauto = majautoCB()->value() ? QStringLiteral("oui") : QStringLiteral("non");

    platform::Ui& ui = platform::Ui::current();
    const auto folder = platform::Folders::preferences();
    if (!folder) {
        ui.message(preferencesmessages::noFolder);
        ui.quit();
        return;
    }
    // The preferences file sits directly in the preferences folder, under
    // constants::preferencesFileName.
    const QString file = QDir(*folder).filePath(constants::preferencesFileName);
    if (files::TextFile::isLocked(file)) {
        ui.message(preferencesmessages::locked);
        ui.quit();
        return;
    }
    // A file refused or that cannot be written is reported, never taken for saved; the window
    // stays open so the user can try again.
    const QString problem = app->writeProblem(file, app->WritePreferences(file), App::Target::Preferences,
                                              preferencesmessages::cannotCreate);
    if (!problem.isEmpty()) {
        ui.message(problem);
        return;
    }
    close();
}
