#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/Ui.h"

// A Ui for tests: records what the program shows and answers from queues. A call with
// no answer queued, and an answer left unused at the end, fail the test.
class ScriptedUi : public platform::Ui {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    // Queue answers, used in order.
    void answer(const QString& caption) { answers_.push_back({caption, {}}); }
    // The same, `meanwhile` run first, as what happens while the question shows.
    void answer(const QString& caption, std::function<void()> meanwhile)
    {
        answers_.push_back({caption, std::move(meanwhile)});
    }
    void onModal(std::function<void(QWidget*)> script) { modalScripts_.push_back(std::move(script)); }
    void chooseFile(const QString& path) { files_.push_back(path); }
    void acceptDialog(bool accepted) { dialogs_.push_back(accepted); }

    // What was shown.
    QStringList messages;
    QList<platform::Question> questions;
    QStringList openedUrls;
    QStringList modalWindows;  // class names of the windows shown modally
    QList<platform::Modality> modalities;
    QList<QWidget*> modalOwners;     // the owner each was given
    QList<QStringList> saveDialogs;  // file type and default name of each save dialog
    QStringList printFiles;          // the file each print dialog proposed
    int quitRequests = 0;

    void message(const QString& text) override;
    QString ask(const platform::Question& question) override;
    void showModal(platform::Window* window, platform::Modality modality, QWidget* owner) override;
    QString saveFile(const QString& fileType, const QString& defaultName) override;
    bool pageSetup(QPrinter& printer, QWidget* parent) override;
    bool printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                     const platform::FileRefusal& refusal = {}) override;
    void openUrl(const QString& url) override;
    void quit() override;

    // Fails the test for answers not used so far, and forgets them.
    void expectAllUsed();

private:
    struct Answer {
        QString caption;
        std::function<void()> meanwhile;
    };
    std::deque<Answer> answers_;
    std::deque<std::function<void(QWidget*)>> modalScripts_;
    std::deque<QString> files_;
    std::deque<bool> dialogs_;
};
