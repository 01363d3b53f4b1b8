#pragma once

#include "displayrow.h"

#include <QString>
#include <QStringList>

// What a results document shows: the title above the list, its rows in
// display order, and the categories it holds (shown on this screen or not).
struct DocumentPicture
{
    QString title;
    // What names the list: a document of another name starts another list
    // rather than bringing news of the one on screen. A ranking's title
    // counts its volleys: it stays one list as they go by.
    QString listName;
    DisplayRows rows;
    QStringList categories;
};
