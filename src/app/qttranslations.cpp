/*
 * Loads French catalogues one at a time and installs those it finds. A missing one doesn't stop
 * the others, but leads to a single warning and a false result.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool QtTranslations::installFrench(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const QLocale french(QLocale::French, QLocale::France);
    // qtbase: the platform's dialog texts; qtquickcontrols: the scene's file
    // chooser, which Qt Quick draws itself.
    bool complete = true;
    for (const char *catalogue : {"qtbase", "qtdeclarative", "qtquickcontrols"}) {
        // The application owns the translator, which must live as long as its texts are in use.
        auto *translator = new QTranslator(&app);
        // The name is built from catalogue, separator and locale, such as "qtbase_fr", with the
        // extension added by Qt.
        if (translator->load(french, QLatin1String(catalogue), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
        } else {
            delete translator;
            complete = false;
        }
    }
    if (!complete) {
        qWarning().noquote() << QStringLiteral("Qt's French translations are missing in %1 "
                                               "(package qttranslations5-l10n): the file "
                                               "chooser shows some English texts")
                                    .arg(folder);
    }
    return complete;
}
