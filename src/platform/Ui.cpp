#include "platform/Ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/Folders.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace platform {

namespace {
Ui* installed = nullptr;
int blockingDepth = 0;

// The window that a message, a question or a dialog shown now belongs to: the modal window in
// front, else the active window, else the program window last in front; none when no window
// is open. A shown window is never its own owner.
QWidget* ownerWindow(const QWidget* shown = nullptr)
{
    const auto usable = [shown](QWidget* w) -> QWidget* {
        if (!w) return nullptr;
        w = w->window();
        return w != shown && w->isVisible() ? w : nullptr;
    };
    if (QWidget* w = usable(QApplication::activeModalWidget())) return w;
    if (QWidget* w = usable(QApplication::activeWindow())) return w;
    return usable(Window::frontmost());
}

// The time, in the window system's clock, of the user's last press or release in a window: that of
// the answer to a question, once given.
class InputTime : public QObject {
public:
    explicit InputTime(const QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputTime() override { qApp->removeEventFilter(this); }
    InputTime(const InputTime&) = delete;
    InputTime& operator=(const InputTime&) = delete;
    unsigned long time() const { return time_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (const auto* widget = qobject_cast<const QWidget*>(watched);
                    widget && widget->window() == window_)
                    time_ = static_cast<unsigned long>(static_cast<const QInputEvent*>(event)->timestamp());
                break;
            default:
                break;
        }
        return false;
    }

private:
    const QWidget* window_;
    unsigned long time_ = 0;
};

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
        case Icon::Note:
            return QMessageBox::Information;
        case Icon::Caution:
            return QMessageBox::Warning;
        case Icon::Stop:
            return QMessageBox::Critical;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

Ui& Ui::current()
{
    static QtUi real;
    return installed ? *installed : real;
}

void Ui::install(Ui* ui) { installed = ui; }

bool Ui::blocking() { return blockingDepth > 0 || Window::modalShown(); }

Ui::Blocking::Blocking() { ++blockingDepth; }

Ui::Blocking::~Blocking() { --blockingDepth; }

QString toDisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtUi::message(const QString& text)
{
    Blocking held;
    QMessageBox box(ownerWindow());
    box.setText(toDisplayText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QString QtUi::ask(const Question& question) { return askOver(ownerWindow(), question); }

QString QtUi::askOver(QWidget* owner, const Question& question)
{
    Blocking held;
    QMessageBox box(owner);
    box.setIcon(qtIcon(question.icon));
    box.setText(toDisplayText(question.message));
    box.setInformativeText(toDisplayText(question.explanation));
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    QPushButton* cancel = nullptr;
    if (!question.alternateCaption.isEmpty())
        alternate = box.addButton(question.alternateCaption, QMessageBox::DestructiveRole);
    if (!question.cancelCaption.isEmpty())
        cancel = box.addButton(question.cancelCaption, QMessageBox::RejectRole);
    for (QPushButton* b : {action, alternate, cancel}) {
        if (b && b->text() == question.defaultCaption) box.setDefaultButton(b);
    }
    const auto captionOf = [&](const QAbstractButton* clicked) {
        if (clicked && clicked == action) return question.actionCaption;
        if (alternate && clicked == alternate) return question.alternateCaption;
        if (cancel && clicked == cancel) return question.cancelCaption;
        return QString();
    };
    const InputTime answered(&box);
    const QPointer<Window> front(question.front);
    // Answered, the question still has the keyboard: handed on now, it never passes through the
    // window the question belongs to, which a window manager gives it back to once the question goes.
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* clicked) {
        if (!front || question.frontCaption.isEmpty() || captionOf(clicked) != question.frontCaption) return;
        if (!front->isHidden() && !front->isMinimized()) giveKeyboard(front->windowHandle(), answered.time());
        front->showWindow();
    });
    box.exec();
    return captionOf(box.clickedButton());
}

void QtUi::showModal(Window* window, Modality modality, QWidget* owner)
{
    if (!window) return;
    // Only the evaluation window is shown modal over one window, and it keeps the menu commands.
    std::optional<Blocking> held;
    if (modality == Modality::Application) held.emplace();
    QPointer<QWidget> guard(window);
    window->setWindowModality(modality == Modality::Window ? Qt::WindowModal : Qt::ApplicationModal);
    // Qt tells X11 the owner of dialog and tool windows only: a plain window would have none.
    if (window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window->showWindow(owner ? owner : ownerWindow(window));
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window that is only hidden (not destroyed) also ends the modal loop.
    while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

// Whether to write over `file`, asked once the dialog that chose it is gone, not over it: a window
// manager that meets a question and its dialog closing together (on a busy machine) gives the keyboard
// to another window than the one they belong to, which the user may not even see.
Question replaceQuestion(const QString& file)
{
    const QFileInfo there(file);
    Question q;
    q.icon = Icon::Caution;
    q.message = QStringLiteral("Le fichier « ") + there.fileName() +
                QStringLiteral(" » existe déjà. Voulez-vous le remplacer ?");
    q.explanation = QStringLiteral("Il se trouve dans le dossier « ") +
                    QDir::toNativeSeparators(there.absolutePath()) +
                    QStringLiteral(" ». Si vous répondez « Non », vous pourrez choisir un autre nom.");
    q.actionCaption = QStringLiteral("Non");
    q.alternateCaption = QStringLiteral("Oui");
    q.defaultCaption = QStringLiteral("Non");
    return q;
}

}  // namespace

QString QtUi::saveFile(const QString& fileType, const QString& defaultName)
{
    Q_UNUSED(fileType);
    Blocking held;
    QWidget* owner = ownerWindow();
    // Not the program's working folder, which the user never chose.
    QString chosen = Folders::forSaving(defaultName);
    for (;;) {
        chosen = QFileDialog::getSaveFileName(owner, QString(), chosen, QString(), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return chosen;
        if (askOver(owner, replaceQuestion(chosen)) == QLatin1String("Oui")) return chosen;
    }
}

bool QtUi::pageSetup(QPrinter& printer, QWidget* parent)
{
    Blocking held;
    QPageSetupDialog dialog(&printer, parent ? parent->window() : ownerWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtUi::printDialog(QPrinter& printer, QWidget* parent, const QString& pdfFile, const FileRefusal& refusal)
{
    Blocking held;
    QWidget* owner = parent ? parent->window() : ownerWindow();
    QString proposed = pdfFile;
    for (;;) {
        QPrintDialog dialog(&printer, owner);
        // Qt proposes "print.pdf" in the working folder; its file field is named in Qt's own form.
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (field && !proposed.isEmpty()) field->setText(proposed);
        // Qt's own look at the file, when "Imprimer" is pressed, opens it for writing (a close of any
        // descriptor on the database drops SQLite's locks) and asks whether to replace it, even a file
        // the program will never write: such a file is said instead, and the dialog stays open. Whether
        // to replace another is asked once the dialog is gone.
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        const bool looked = refusal && field && buttons &&
                            QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()));
        if (looked) {
            QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, field, &refusal] {
                // The file field is enabled only for printing to a file; a relative name is the home
                // folder's, as Qt takes it.
                if (field->isEnabled()) {
                    const QString chosen = field->text();
                    const QString file =
                        QDir::isRelativePath(chosen) ? QDir::home().filePath(chosen) : chosen;
                    if (const QString problem = refusal(file); !problem.isEmpty()) {
                        Ui::current().message(problem);
                        return;
                    }
                    // Qt's own look says a folder or a file that may not be written.
                    const QFileInfo there(file);
                    if (there.exists() && !there.isDir() && there.isWritable()) {
                        dialog.accept();
                        return;
                    }
                }
                QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            });
        }
        if (dialog.exec() != QDialog::Accepted) return false;
        const QString file = printer.outputFileName();
        if (!looked || file.isEmpty() || !QFileInfo::exists(file)) return true;
        if (askOver(owner, replaceQuestion(file)) == QLatin1String("Oui")) return true;
        proposed = file;
    }
}

void QtUi::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void QtUi::quit() { QApplication::quit(); }

}  // namespace platform
