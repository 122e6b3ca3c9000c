#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestHome.h"

// A fresh App per test, its folders in a temporary home, a scripted Ui, and every
// window closed afterwards.
class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Starts the application as main does, with an existing preferences file
    // ("recherchemaj;non") so no question is asked; false when start-up failed. A home with no
    // database and no note of one is given what the earlier start that wrote the preferences
    // left (TestHome::leaveEarlierStart); a null `preferences` is a first start.
    bool startApp(const QByteArray& preferences = "recherchemaj;non\n");
    static void closeAllWindows();
    // A new temporary home (the old one's clean-up must not undo the new one's folders).
    void freshHome(bool withDocuments = true);
    void freshApp();
    // A start from nothing, for each case of a table: a new home, a new scripted Ui, a new App.
    void freshStart();

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScriptedUi> ui;
    std::unique_ptr<App> app;
};
