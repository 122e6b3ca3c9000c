#pragma once

#include <QStringList>

#include "platform/ListBox.h"

// The texts of a list's column, from the first row to the last.
inline QStringList column(platform::ListBox* list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) texts << list->cell(r, c);
    return texts;
}
