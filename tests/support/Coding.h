#pragma once

#include <QStringList>

#include "app/App.h"
#include "form/Window1.h"
#include "patients/StoredColumns.h"
#include "platform/CheckBox.h"

// Every row "aucun problème": a coding the window must keep.
inline storedcolumns::SixChaines aCoding()
{
    storedcolumns::SixChaines boxes;
    boxes.fill(storedcolumns::blank());
    boxes[5] = QStringList(24, "1").join(';');
    return boxes;
}

// The coding the window's boxes hold.
inline storedcolumns::SixChaines boxesOf(Window1* e)
{
    return storedcolumns::encode([e](ColonneCase c, int row) { return e->box(c, row)->value(); });
}

// Ticks the window's boxes as a user would, the three-adverb question aside.
inline void code(Window1* e, const storedcolumns::SixChaines& coding = aCoding())
{
    App::Instance()->stopcontrol = true;
    storedcolumns::decode(coding, [e](ColonneCase c, int row, bool t) { e->box(c, row)->setValue(t); });
    App::Instance()->stopcontrol = false;
}
