/*
 * Runs the QML tests with the settings isolated before the fixture's first reset() clears them,
 * and with the context objects published before a scene binds to them.
 */
#include "isolatedsettings.h"
#include "scenefixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_settings = std::make_unique<IsolatedSettings>(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_fixture = std::make_unique<SceneFixture>(engine);
        m_fixture->reset();
        engine->rootContext()->setContextProperty(QStringLiteral("sceneFixture"), m_fixture.get());
    }

    // Deletes the controller and list model while the isolated settings still exist.
    void cleanupTestCase() { m_fixture.reset(); }

private:
    std::unique_ptr<IsolatedSettings> m_settings;
    std::unique_ptr<SceneFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(qmlscreen, Setup)

#include "tst_qmlscreen.moc"
