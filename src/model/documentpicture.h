#pragma once

#include "displayrow.h"

#include <QString>
#include <QStringList>

// What a results document shows: the title above the list, its rows in
// display order, and the categories it holds (shown on this screen or not).
struct DocumentPicture
{
    QString title;
    DisplayRows rows;
    QStringList categories;
};
