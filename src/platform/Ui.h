#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QPrinter;

namespace platform {

class Window;

enum class Icon { None, Note, Caution, Stop };

// A modal question: up to three captioned buttons; the answer is the caption of the
// button pressed, or the empty text when the dialog was left another way.
struct Question {
    Icon icon = Icon::Caution;
    QString message;
    QString explanation;
    QString actionCaption = "OK";
    QString alternateCaption;  // empty: no alternate button
    QString cancelCaption;     // empty: no cancel button
    QString defaultCaption;    // the button that Return presses
    // The open window that the answer `frontCaption` brings to the front. It is handed the keyboard
    // as the question goes: a window manager gives the keyboard of a closing window back to its
    // owner, where what the user types would go until the window came to the front.
    Window* front = nullptr;
    QString frontCaption;
};

enum class Modality { Application, Window };

// Why a file may not be written, in words for the user; empty when it may.
using FileRefusal = std::function<QString(const QString& file)>;

// Everything that blocks or leaves the process goes through the current Ui, so that
// tests can answer it from a script.
class Ui {
public:
    virtual ~Ui() = default;

    static Ui& current();
    static void install(Ui* ui);  // nullptr restores the real one

    virtual void message(const QString& text) = 0;
    virtual QString ask(const Question& question) = 0;
    // Shows the window owned by `owner` (none: the window in front) and returns once it is
    // closed. A window modal over one window blocks its owner.
    virtual void showModal(Window* window, Modality modality, QWidget* owner) = 0;
    virtual QString saveFile(const QString& fileType, const QString& defaultName) = 0;
    virtual bool pageSetup(QPrinter& printer, QWidget* parent) = 0;
    // `pdfFile`: the file proposed for printing to a file (full path). `refusal` says why a file chosen
    // to print to is refused (empty when it is not): asked when "Imprimer" is pressed, instead of the
    // toolkit's own look at the file, the dialog staying open for another choice.
    virtual bool printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                             const FileRefusal& refusal = {}) = 0;
    virtual void openUrl(const QString& url) = 0;
    virtual void quit() = 0;

    // True while a message, a question, a dialog, an application-modal window or a window
    // whose frame is modal (however it was shown) shows: no menu command runs behind it.
    static bool blocking();

protected:
    // Held by an implementation for as long as such an interaction shows.
    class Blocking {
    public:
        Blocking();
        ~Blocking();
        Blocking(const Blocking&) = delete;
        Blocking& operator=(const Blocking&) = delete;
    };
};

// The real one, on Qt's dialogs.
class QtUi : public Ui {
public:
    void message(const QString& text) override;
    QString ask(const Question& question) override;
    void showModal(Window* window, Modality modality, QWidget* owner) override;
    QString saveFile(const QString& fileType, const QString& defaultName) override;
    bool pageSetup(QPrinter& printer, QWidget* parent) override;
    bool printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile,
                     const FileRefusal& refusal = {}) override;
    void openUrl(const QString& url) override;
    void quit() override;

private:
    // The question, owned by `owner`.
    static QString askOver(QWidget* owner, const Question& question);
};

// Texts use a carriage return alone between lines; Qt's widgets want a line feed.
QString toDisplayText(const QString& text);

}  // namespace platform
