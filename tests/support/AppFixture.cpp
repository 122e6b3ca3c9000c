#include "support/AppFixture.h"

#include <QApplication>

#include "files/Database.h"
#include "platform/TextUtil.h"
#include "platform/Window.h"

AppFixture::AppFixture()
    : home(std::make_unique<TestHome>()), ui(std::make_unique<ScriptedUi>()), app(std::make_unique<App>())
{
}

AppFixture::~AppFixture()
{
    closeAllWindows();
    if (app) app->Event_Close();
    app.reset();
    ui.reset();
    home.reset();
    files::Database::globalFailureHook() = nullptr;
    files::Database::readOnlyHook() = nullptr;
    platform::overrideToday(std::nullopt);
}

bool AppFixture::startApp(const QByteArray& preferences)
{
    if (preferences.isNull()) return app->Event_Open();
    // A home the test left as it was made is one the program has worked in before.
    if (home->untouched())
        home->leaveEarlierStart(preferences);
    else
        home->writePreferences(preferences);
    return app->Event_Open();
}

void AppFixture::closeAllWindows()
{
    for (platform::Window* w : platform::Window::openWindows()) w->close();
    // Deletions asked for with deleteLater happen here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void AppFixture::freshHome(bool withDocuments)
{
    // The program lets its database go before its home goes: a file removed under it is kept.
    if (app) app->Event_Close();
    home.reset();
    home = std::make_unique<TestHome>(withDocuments);
}

void AppFixture::freshStart()
{
    freshHome();
    ui.reset();
    ui = std::make_unique<ScriptedUi>();
    freshApp();
}

void AppFixture::freshApp()
{
    closeAllWindows();
    if (app) app->Event_Close();
    app.reset();
    app = std::make_unique<App>();
}
