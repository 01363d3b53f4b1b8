#pragma once

#include <QString>

// Who the program is: the names that fix where its settings are stored, and
// its version, which comes from the project's version in CMakeLists.txt.
class ApplicationIdentity
{
public:
    // Names the organisation and the application, and gives the version, on
    // the application object. The names fix where every setting is stored:
    // call this before any settings object is made.
    static void apply();
    static QString version();
};
