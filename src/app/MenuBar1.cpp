/*
 * Builds the menu items once, as QActions owned by a single instance parented to the application,
 * and keeps them by name. Each window given the bar gets its own QMenuBar made of those same
 * actions. Triggering an item goes through run(), which does nothing while a blocking window is up
 * and otherwise calls the handler registered by bind(). The edit items act on whichever QLineEdit,
 * QPlainTextEdit or QTextEdit has the focus. An application-wide event filter hands the items'
 * shortcuts to each platform::Window as it is shown, and a window property makes that happen once
 * per window.
 */
#include "app/MenuBar1.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/Ui.h"
#include "platform/Window.h"

namespace {

// The standard edit commands act on the text field that has the focus.
template <class Edit>
void editText(Edit* edit, const QString& command)
{
    // Undo, cut and paste change the text, so a read-only field refuses them, while copy and
    // select all still work there. Any other command falls through every branch and does nothing.
    const bool readOnly = edit->isReadOnly();
    if (command == QLatin1String("EditUndo") && !readOnly)
        edit->undo();
    else if (command == QLatin1String("EditCut") && !readOnly)
        edit->cut();
    else if (command == QLatin1String("EditCopy"))
        edit->copy();
    else if (command == QLatin1String("EditPaste") && !readOnly)
        edit->paste();
    else if (command == QLatin1String("EditSelectAll"))
        edit->selectAll();
}

void editFocusedField(const QString& command)
{
    // With no focused widget, or one that is not one of the three text fields, every cast yields
    // null and the command does nothing.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // "Effacer" removes the selection, never the character after the cursor.
        if (command == QLatin1String("EditClear")) {
            if (!line->isReadOnly() && line->hasSelectedText()) line->del();
        } else {
            editText(line, command);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (command == QLatin1String("EditClear")) {
            // The cursor is a copy, but removing its selection edits the field's document; with
            // nothing selected, nothing is removed.
            if (!plain->isReadOnly()) plain->textCursor().removeSelectedText();
        } else {
            editText(plain, command);
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        if (command == QLatin1String("EditClear")) {
            if (!rich->isReadOnly()) rich->textCursor().removeSelectedText();
        } else {
            editText(rich, command);
        }
    }
}

// Set on a window once it has taken the shortcuts, so that showing or attaching it again does not
// add the actions a second time.
const char* const shownByMenuBar = "tavelorMenuShortcuts";

}  // namespace

MenuBar1* MenuBar1::Instance()
{
    // Owned by the application object, so its items go before the application does.
    static QPointer<MenuBar1> instance;
    // The QPointer empties if the object is deleted, so a later call builds a new one instead of
    // returning a dangling pointer.
    if (!instance) instance = new MenuBar1(qApp);
    return instance;
}

MenuBar1::MenuBar1(QObject* parent) : QObject(parent)
{
    // The menus must exist before the filter starts handing their shortcuts to windows as they are
    // shown.
    Constructor();
    qApp->installEventFilter(this);
}

void MenuBar1::Constructor()
{
    // Order matters: attachTo() adds the menus in the order they were appended, so Fichier comes
    // before Edition.
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0()
{
    // The menu's caption is held by a QAction that is never placed in a bar; attachTo() reads only
    // its text.
    appendMenu(QStringLiteral("FichierMenu"), QStringLiteral("&Fichier"));
    const QString menu = QStringLiteral("FichierMenu");
    // The role matters only to a native menu bar, and attachTo() turns the native bar off.
    appendItem(menu, QStringLiteral("AProposdeTavelorPro"), QStringLiteral("A Propos de Tavelor Pro"),
               QString(), QAction::AboutRole);
    appendItem(menu, QStringLiteral("FichierPatients"), QStringLiteral("Gestion des patients"),
               QStringLiteral("Cmd+G"));
    appendItem(menu, QStringLiteral("FichierStatistiques"), QStringLiteral("Statistiques"),
               QStringLiteral("Cmd+S"));
    appendItem(menu, QStringLiteral("FichierFermer"), QStringLiteral("Fermer la fenêtre"),
               QStringLiteral("Cmd+W"));
    // A caption of "-" makes appendItem() build a separator; each separator has its own name, so
    // none replaces another in byName_.
    appendItem(menu, QStringLiteral("UntitledSeparator"), QStringLiteral("-"), QString());
    appendItem(menu, QStringLiteral("FichierMiseenpage"), QStringLiteral("Mise en page ..."), QString());
    appendItem(menu, QStringLiteral("UntitledSeparator0"), QStringLiteral("-"), QString());
    QAction* quit = appendItem(menu, QStringLiteral("FileQuit"), QStringLiteral("Quitter"),
                               QStringLiteral("Cmd+Q"), QAction::QuitRole);
    // In this file only Quit and the edit items get handlers; any other item does nothing when
    // triggered until bind() gives it one.
    bind(quit->objectName(), [] {
        platform::Ui::current().quit();
        return true;
    });
}

void MenuBar1::Untitled1()
{
    appendMenu(QStringLiteral("EditionMenu"), QStringLiteral("Edition"));
    const QString menu = QStringLiteral("EditionMenu");
    // These names are at once the item names and the commands that editFocusedField() compares
    // against, so renaming one here silently disables its command.
    const QString editItems[] = {QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                 QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                 QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    appendItem(menu, editItems[0], QStringLiteral("Annuler"), QStringLiteral("Cmd+Z"));
    appendItem(menu, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), QString());
    appendItem(menu, editItems[1], QStringLiteral("Couper"), QStringLiteral("Cmd+X"));
    appendItem(menu, editItems[2], QStringLiteral("&Copier"), QStringLiteral("Cmd+C"));
    appendItem(menu, editItems[3], QStringLiteral("Coller"), QStringLiteral("Cmd+V"));
    appendItem(menu, editItems[4], QStringLiteral("Effacer"), QString());
    appendItem(menu, QStringLiteral("UntitledMenu0"), QStringLiteral("-"), QString());
    appendItem(menu, editItems[5], QStringLiteral("Tout Sélectionner"), QStringLiteral("Cmd+A"));
    appendItem(menu, QStringLiteral("EditionPréférences"), QStringLiteral("Préférences..."), QString(),
               QAction::PreferencesRole);
    // Each lambda captures its own copy of the name, so each item sends its own command.
    for (const QString& name : editItems) {
        bind(name, [name] {
            editFocusedField(name);
            return true;
        });
    }
}

QAction* MenuBar1::appendMenu(const QString& name, const QString& caption)
{
    // Parented to this object, which deletes it along with itself.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    // Items join a menu by its name, so a menu must be appended before its items.
    menus_.append(Menu{name, action, {}});
    byName_.insert(name, action);
    return action;
}

QAction* MenuBar1::appendItem(const QString& menuName, const QString& name, const QString& caption,
                              const QString& shortcut, QAction::MenuRole role)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setMenuRole(role);
    if (caption == QLatin1String("-")) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
        // "Cmd" is the platform's menu-command key: Ctrl here.
        QString keys = shortcut;
        // For example, "Cmd+G" becomes "Ctrl+G"; an empty shortcut gives an empty sequence, so no
        // key is bound.
        keys.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
        action->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
        // Only text items are connected: separators never reach run().
        connect(action, &QAction::triggered, this, [this, name] { run(name); });
    }
    action->setVisible(true);
    // An unknown menu name leaves the item in no menu, though item() still finds it; a menu name
    // used twice would receive it in both.
    for (Menu& menu : menus_) {
        if (menu.name == menuName) menu.items.append(action);
    }
    // A name used twice keeps only its last action here.
    byName_.insert(name, action);
    return action;
}

void MenuBar1::run(const QString& itemName)
{
    // Nothing runs behind a modal window, a message, a question or a dialog: the shortcuts reach
    // every window of the program, those included.
    if (platform::Ui::blocking()) return;
    const auto handler = handlers_.constFind(itemName);
    // An item bound to nothing, or to an empty function, does nothing; the handler's boolean
    // result is not looked at here.
    if (handler != handlers_.constEnd() && *handler) (*handler)();
}

void MenuBar1::bind(const QString& itemName, std::function<bool()> handler)
{
    // Binding a name again replaces its earlier handler.
    handlers_.insert(itemName, std::move(handler));
}

QAction* MenuBar1::item(const QString& name) const { return byName_.value(name); }

QMenuBar* MenuBar1::bar() const { return bar_.data(); }

void MenuBar1::attachTo(QWidget* window)
{
    if (!window) return;
    // A window that already shows the current bar gets no second one. Attaching another window
    // points bar_ at the new bar, while the old window keeps the bar it already has.
    if (bar_ && bar_->parentWidget() == window) return;
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    // Shown in the window itself, whatever the desktop offers.
    bar->setNativeMenuBar(false);
    for (const Menu& menu : std::as_const(menus_)) {
        QMenu* shown = bar->addMenu(menu.action->text());
        shown->setObjectName(menu.name);
        // Every bar holds the same action objects, so enabling, disabling or renaming an item
        // shows in all of them.
        shown->addActions(menu.items);
    }
    if (auto* ours = qobject_cast<platform::Window*>(window)) {
        ours->setMenuBar(bar);
    } else if (auto* main = qobject_cast<QMainWindow*>(window)) {
        main->setMenuBar(bar);
    } else {
        // A plain widget has no place for a menu bar: the bar is laid over its top edge at the
        // window's current width and is not resized later.
        bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
    }
    bar_ = bar;
    // A window attached before it is shown takes the shortcuts here; the property then keeps the
    // filter's pass at Show from adding them again.
    takeShortcuts(window);
}

void MenuBar1::takeShortcuts(QWidget* window)
{
    if (window->property(shownByMenuBar).toBool()) return;
    window->setProperty(shownByMenuBar, true);
    for (const Menu& menu : std::as_const(menus_)) {
        for (QAction* action : menu.items) {
            // Only items with a key are added. Adding them to the window makes their shortcuts
            // fire while that window is active.
            if (!action->isSeparator() && !action->shortcut().isEmpty()) window->addAction(action);
        }
    }
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event)
{
    // The shortcuts work from every window of the program, not only the one that shows the bar.
    if (event->type() == QEvent::Show) {
        // Only platform::Window windows take the shortcuts on being shown; any other widget gets
        // them only through attachTo().
        if (auto* window = qobject_cast<platform::Window*>(watched)) takeShortcuts(window);
    }
    // Never consumes the event: it still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
