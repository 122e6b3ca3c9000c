#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenuBar;
class QWidget;

// The application's one menu bar, its items found by name. The items live here; each
// window that shows the bar gets a bar of its own made of the same items, and every
// window of the program takes the items' shortcuts.
class MenuBar1 : public QObject {
    Q_OBJECT
public:
    static MenuBar1* Instance();

    // Shows the menu bar in this window (on Linux only the patient-file window shows it).
    void attachTo(QWidget* window);
    // The item or menu of that name ("FichierPatients", "EditCopy", "FichierMenu", ...), or none.
    QAction* item(const QString& name) const;
    // The bar shown by the window last attached, while that window lives.
    QMenuBar* bar() const;

    struct Menu {
        QString name;
        QAction* action;  // the menu itself: its caption
        QList<QAction*> items;
    };
    const QList<Menu>& menus() const { return menus_; }

    // Registers the command of an item; it returns true when it handled the item.
    void bind(const QString& itemName, std::function<bool()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuBar1(QObject* parent);
    void Constructor();
    void Untitled0();
    void Untitled1();
    QAction* appendMenu(const QString& name, const QString& caption);
    QAction* appendItem(const QString& menuName, const QString& name, const QString& caption,
                        const QString& shortcut, QAction::MenuRole role = QAction::NoRole);
    void takeShortcuts(QWidget* window);
    void run(const QString& itemName);

    QList<Menu> menus_;
    QHash<QString, QAction*> byName_;
    QHash<QString, std::function<bool()>> handlers_;
    QPointer<QMenuBar> bar_;
};
