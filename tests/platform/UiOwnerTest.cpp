#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/Ui.h"
#include "platform/Window.h"
#include "support/ModalAnswerer.h"

namespace {

bool activate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != window && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == window;
}

// What the window of an interaction of the real Ui looked like while it showed.
struct Seen {
    bool shown = false;
    QWindow* owner = nullptr;
    bool blocking = false;
    Qt::WindowType type = Qt::Widget;
};

// Runs the interaction; the first modal window to show is read, then dismissed.
Seen whileShown(const std::function<void()>& interaction)
{
    Seen seen;
    ModalAnswerer<> answer([&](QWidget* shown) {
        if (!seen.shown) {
            seen.shown = true;
            seen.owner = shown->windowHandle() ? shown->windowHandle()->transientParent() : nullptr;
            seen.blocking = platform::Ui::blocking();
            seen.type = shown->windowType();
        }
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    interaction();
    return seen;
}

// The real Ui gives every modal window an owner, the window it blocks, so that a window
// manager keeps it above that window; all but a window modal over one window hold the menu
// commands while they show.
TEST(RealUi, EachModalWindowIsOwnedByTheWindowItBlocks)
{
    platform::QtUi ui;
    QWidget desk;
    desk.setWindowTitle("desk");
    desk.resize(300, 200);
    QWidget other;
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(activate(&desk));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);

    auto parentless = std::make_unique<platform::Window>();
    auto overOther = std::make_unique<platform::Window>();
    // Kept for every case, where the program's windows are destroyed once closed.
    parentless->setAttribute(Qt::WA_DeleteOnClose, false);
    overOther->setAttribute(Qt::WA_DeleteOnClose, false);
    platform::Question question;
    question.message = "Continuer ?";
    question.actionCaption = "Oui";
    question.cancelCaption = "Annuler";

    const struct {
        const char* what;
        std::function<void()> interaction;
        QWidget* owner;
        bool blocking;
    } cases[] = {
        {"message", [&] { ui.message("Bonjour"); }, &desk, true},
        {"question", [&] { ui.ask(question); }, &desk, true},
        {"save dialog", [&] { ui.saveFile("application/text", "export.txt"); }, &desk, true},
        {"page set-up, no parent", [&] { ui.pageSetup(printer, nullptr); }, &desk, true},
        {"print dialog, a parent", [&] { ui.printDialog(printer, &other, QString()); }, &other, true},
        {"window modal over all",
         [&] { ui.showModal(parentless.get(), platform::Modality::Application, nullptr); }, &desk, true},
        // The evaluation window over the patient file: it keeps the menu commands.
        {"window modal over its parent",
         [&] { ui.showModal(overOther.get(), platform::Modality::Window, &other); }, &other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(activate(&desk));
        const Seen seen = whileShown(c.interaction);
        ASSERT_TRUE(seen.shown);
        ASSERT_NE(c.owner->windowHandle(), nullptr);
        EXPECT_EQ(seen.owner, c.owner->windowHandle());
        EXPECT_EQ(seen.blocking, c.blocking);
        // Qt tells X11 the owner of dialog and tool windows only.
        EXPECT_EQ(seen.type, Qt::Dialog);
        EXPECT_FALSE(platform::Ui::blocking()) << "held after the window closed";
    }
}

}  // namespace
