#include "app/Pref_W.h"

#include "app/App.h"
#include "app/Constants.h"
#include "app/PreferencesMessages.h"
#include "app/WrappingCheckBox.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"

#include <QDir>

platform::CheckBox* Pref_W::majautoCB() const
{
    return controlAs<platform::CheckBox>(QStringLiteral("majautoCB"));
}

platform::PushButton* Pref_W::FermerBTN() const
{
    return controlAs<platform::PushButton>(QStringLiteral("FermerBTN"));
}

platform::PushButton* Pref_W::EnregistrerBTN() const
{
    return controlAs<platform::PushButton>(QStringLiteral("EnregistrerBTN"));
}

void Pref_W::Layout()
{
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
    platform::Design box;
    box.left = 20;
    box.top = 35;
    box.width = 318;
    box.height = 43;
    box.tabIndex = 0;
    box.caption = QStringLiteral(
        "Vérifier la disponibilité d'une nouvelle version d'TavelorPro au démarrage de l'application");
    auto* majauto = new WrappingCheckBox;
    add(majauto, QStringLiteral("majautoCB"), box);
    onOpen([this, majauto] { majautoCB_Open(majauto); });

    platform::Design fermer;
    fermer.left = 61;
    fermer.top = 114;
    fermer.width = 80;
    fermer.height = 20;
    fermer.tabIndex = 1;
    fermer.caption = QStringLiteral("Fermer");
    fermer.isCancel = true;
    auto* fermerButton = new platform::PushButton;
    add(fermerButton, QStringLiteral("FermerBTN"), fermer);
    connect(fermerButton, &platform::PushButton::action, this, &Pref_W::FermerBTN_Action);
    onOpen([this] { FermerBTN_Open(); });

    platform::Design enregistrer;
    enregistrer.left = 199;
    enregistrer.top = 114;
    enregistrer.width = 95;
    enregistrer.height = 20;
    enregistrer.tabIndex = 2;
    enregistrer.caption = QStringLiteral("Enregistrer");
    enregistrer.isDefault = true;
    auto* enregistrerButton = new platform::PushButton;
    add(enregistrerButton, QStringLiteral("EnregistrerBTN"), enregistrer);
    connect(enregistrerButton, &platform::PushButton::action, this, &Pref_W::EnregistrerBTN_Action);
    onOpen([this] { EnregistrerBTN_Open(); });
}

void Pref_W::majautoCB_Open(platform::CheckBox* box)
{
    box->setValue(App::Instance()->majauto == QLatin1String("oui"));
}

void Pref_W::FermerBTN_Action() { close(); }

void Pref_W::EnregistrerBTN_Action()
{
    App* app = App::Instance();
    app->majauto = majautoCB()->value() ? QStringLiteral("oui") : QStringLiteral("non");

    platform::Ui& ui = platform::Ui::current();
    const auto folder = platform::Folders::preferences();
    if (!folder) {
        ui.message(preferencesmessages::noFolder);
        ui.quit();
        return;
    }
    const QString file = QDir(*folder).filePath(constants::preferencesFileName);
    if (platform::TextFile::isLocked(file)) {
        ui.message(preferencesmessages::locked);
        ui.quit();
        return;
    }
    // A file that cannot be written is reported, never taken for saved; the window stays
    // open so the user can try again.
    if (!app->WritePreferences(file)) {
        ui.message(preferencesmessages::cannotCreate);
        return;
    }
    close();
}
