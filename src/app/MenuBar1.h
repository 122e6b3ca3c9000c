#pragma once

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

// The application's one menu bar, its items found by name.
class MenuBar1 {
public:
    static MenuBar1* Instance();

    // Shows the menu bar in this window (on Linux only the patient-file window shows it;
    // its shortcuts work from every window of the program).
    void attachTo(QWidget* window);
    // The item of that name ("FichierPatients", "EditCopy", ...), or none.
    QAction* item(const QString& name) const;
    QMenuBar* bar() const { return bar_; }

private:
    MenuBar1() = default;
    QMenuBar* bar_ = nullptr;
};
