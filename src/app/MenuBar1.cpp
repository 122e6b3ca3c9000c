#include "app/MenuBar1.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

// Items and commands come with the application shell.
MenuBar1* MenuBar1::Instance()
{
    static MenuBar1 instance;
    return &instance;
}

void MenuBar1::attachTo(QWidget* window) { Q_UNUSED(window); }

QAction* MenuBar1::item(const QString& name) const
{
    Q_UNUSED(name);
    return nullptr;
}
