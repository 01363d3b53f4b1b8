#pragma once

class QCoreApplication;

// Qt's own texts (the file chooser's buttons, its columns) in French, like
// every other text of the display, whatever the PC's language.
class QtTranslations
{
public:
    // Installs the French catalogues of the Qt modules the scene uses, from
    // Qt's translations folder. Returns false, after a warning, when they are
    // missing: Qt's texts then stay in English.
    static bool installFrench(QCoreApplication &app);
};
