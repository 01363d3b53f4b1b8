#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// Renders the program's own scene (main.qml over a real ListModel and
// Controller) into a picture, with its settings kept in a throw-away folder.
class SceneSnapshot
{
public:
    struct Options
    {
        // Shown in order, as the results server sends them (the last one's
        // changes stand out); none: the built-in sample.
        QStringList documentPaths;
        QSize size{1920, 1080};
        QList<QPair<QString, QString>> settings; // stored before the scene starts
        QStringList keys;                        // pressed in order once the scene stands
        int scrollMs = 0;                        // 0: the list stands at its top
        bool connected = true;                   // as if the results server were connected
        QStringList callouts;                    // parts of one row to number, cut to that row
        int calloutRow = 0;                      // which row showing the first part, from the top
        QString outputPath;
    };

    // Returns the exit status: 0 when the picture was written.
    static int run(const Options &options);
};
