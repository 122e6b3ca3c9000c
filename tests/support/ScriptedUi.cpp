/*
 * Implements the scripted Ui. Each override records what the program asked for in a public list,
 * then takes the next answer from its own queue, and fails the test through gtest when that queue
 * is empty. Constructing it installs it as the current Ui. Destroying it checks that every queued
 * answer was used, then uninstalls it. A test therefore queues answers, runs the code under test,
 * then reads the recorded lists.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/Window.h"

ScriptedUi::ScriptedUi() { platform::Ui::install(this); }

ScriptedUi::~ScriptedUi()
{
    // Checked before uninstalling, so unused answers fail the test that queued them. The queues
    // are then cleared, so a second call reports nothing already reported.
    expectAllUsed();
    platform::Ui::install(nullptr);
}

void ScriptedUi::expectAllUsed()
{
    EXPECT_TRUE(answers_.empty()) << "unused answers: " << answers_.size() << ", first: "
                                  << (answers_.empty() ? "" : answers_.front().caption.toStdString());
    EXPECT_TRUE(modalScripts_.empty()) << "unused modal scripts: " << modalScripts_.size();
    EXPECT_TRUE(files_.empty()) << "unused file answers: " << files_.size();
    EXPECT_TRUE(dialogs_.empty()) << "unused dialog answers: " << dialogs_.size();
    answers_.clear();
    modalScripts_.clear();
    files_.clear();
    dialogs_.clear();
}

void ScriptedUi::message(const QString& text) { messages.append(text); }

QString ScriptedUi::ask(const platform::Question& question)
{
    questions.append(question);
    // When nothing is queued, an empty caption is returned; the question is still recorded above.
    if (answers_.empty()) {
        ADD_FAILURE() << "question with no answer queued: " << question.message.toStdString();
        return QString();
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    // Runs before the caption is returned, so its effects are in place when the program reads the
    // answer.
    if (next.meanwhile) next.meanwhile();
    const QString& a = next.caption;
    // The front window is shown only when the question names one, has a non-empty front caption,
    // and the chosen answer equals that caption.
    if (question.front && !question.frontCaption.isEmpty() && a == question.frontCaption)
        question.front->showWindow();
    return a;
}

void ScriptedUi::showModal(platform::Window* window, platform::Modality modality, QWidget* owner)
{
    modalWindows.append(QString::fromLatin1(window->metaObject()->className()));
    modalities.append(modality);
    modalOwners.append(owner);
    if (modalScripts_.empty()) {
        ADD_FAILURE() << "modal window with no script: " << window->metaObject()->className();
        window->close();
        return;
    }
    auto script = std::move(modalScripts_.front());
    modalScripts_.pop_front();
    // As the real one: a window modal over the whole program holds the menu commands.
    std::optional<Blocking> held;
    // held lives until the function returns, so the blocking lasts through the script and the
    // closing below.
    if (modality == platform::Modality::Application) held.emplace();
    // The QPointer becomes null if the script deletes the window, so the close below never touches
    // a deleted widget.
    QPointer<QWidget> guard(window);
    window->setWindowModality(modality == platform::Modality::Window ? Qt::WindowModal
                                                                     : Qt::ApplicationModal);
    window->show();
    script(window);
    // A modal show returns only once its window is closed.
    if (guard && guard->isVisible()) guard->close();
    // Lets the events queued by the script and by the close be handled before the caller goes on.
    QApplication::processEvents();
}

QString ScriptedUi::saveFile(const QString& fileType, const QString& defaultName)
{
    saveDialogs.append({fileType, defaultName});
    if (files_.empty()) {
        ADD_FAILURE() << "save dialog with no answer queued";
        return QString();
    }
    QString f = files_.front();
    files_.pop_front();
    return f;
}

bool ScriptedUi::pageSetup(QPrinter&, QWidget*)
{
    if (dialogs_.empty()) {
        ADD_FAILURE() << "page set-up dialog with no answer queued";
        return false;
    }
    bool a = dialogs_.front();
    dialogs_.pop_front();
    return a;
}

bool ScriptedUi::printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                             const platform::FileRefusal&)
{
    printFiles << pdfFile;
    // The same queue of answers, whatever a test's page set-up dialog does besides.
    return ScriptedUi::pageSetup(printer, parent);
}

void ScriptedUi::openUrl(const QString& url) { openedUrls.append(url); }

void ScriptedUi::quit() { ++quitRequests; }
