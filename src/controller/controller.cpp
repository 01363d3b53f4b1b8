/*
 * Joins the settings store and the results link to the properties the scene binds to. Setters
 * write to the store, whose changed signal comes back through notify() and is passed on as the
 * matching property's signal. connected() and disconnected() record the link state, then go
 * through setConnectedFlag() to checkConnectionStatus(), which rebuilds the message, status and
 * busy flag. While no server is connected, that check rearms a single-shot timer that calls it
 * again; once connected, the polling ends.
 */
#include "controller.h"

#include "model/displaysettings.h"
#include "version.h"

#include <QDebug>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QStringList>

namespace {

// While the results server is not connected the network is looked at again
// this often.
constexpr int kStatusCheckInterval = 3000;

} // namespace

Controller::Controller(QObject *parent, NetworkInterfaceSource interfaces,
                       std::shared_ptr<SettingsStore> store)
    : QObject(parent)
    , m_store(std::move(store))
    , m_statusTimer(this)
    , m_interfaces(std::move(interfaces))
{
    // Without this, an object with no parent that an invokable call hands to QML could be deleted
    // by the engine's garbage collector.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(m_store.get(), &SettingsStore::changed, this, &Controller::notify);

    // A named child, so that tests can watch the checks being paced.
    m_statusTimer.setObjectName(QStringLiteral("statusTimer"));
    m_statusTimer.setSingleShot(true);
    connect(&m_statusTimer, &QTimer::timeout, this, &Controller::checkConnectionStatus);
    // Fills the texts before the constructor returns; it reads the store and calls m_interfaces,
    // so both must be set by now.
    checkConnectionStatus();
}

void Controller::notify(const QString &key, const QVariant &value)
{
    // The store's key has to equal the property's name: "speed" leads to speedChanged, which
    // refreshes speedFigure too. A key with no property here, such as "rowHeight", gives -1.
    const int index = metaObject()->indexOfProperty(key.toLatin1().constData());
    if (index < 0)
        return;
    const QMetaMethod signal = metaObject()->property(index).notifySignal();
    // The signal receives a raw pointer to the value, so the variant must hold the signal's own
    // parameter type, an int for speedChanged(int). A property without a notify signal counts zero
    // parameters and is passed over.
    if (signal.parameterCount() == 1)
        signal.invoke(this, Qt::DirectConnection,
                      QGenericArgument(value.typeName(), value.constData()));
    // The status line tells the operator whether the display is pinned.
    if (key == QLatin1String(DisplaySettings::pinnedServer.key))
        setConnectedFlag(m_connected);
}

QString Controller::defaultMarquee()
{
    return QString::fromUtf8(DisplaySettings::marquee.defaultText);
}

int Controller::speedFigure() const
{
    return m_store->figure(QStringLiteral("speed"));
}

int Controller::marqueeMaxLength() const
{
    return DisplaySettings::marquee.maxLength;
}

QString Controller::versionText()
{
    return QStringLiteral("v" KOLVEN_VERSION);
}

void Controller::setFontRatio(int fontRatio)
{
    m_store->set(QStringLiteral("fontRatio"), fontRatio);
}

void Controller::setSpeed(int speed)
{
    m_store->set(QStringLiteral("speed"), speed);
}

void Controller::setScreenMargin(int screenMargin)
{
    m_store->set(QStringLiteral("screenMargin"), screenMargin);
}

void Controller::setMarquee(QString marquee)
{
    m_store->set(QStringLiteral("marquee"), marquee);
}

void Controller::setDisplayMarquee(bool displayMarquee)
{
    m_store->set(QStringLiteral("displayMarquee"), displayMarquee);
}

void Controller::setPositionChecked(bool checked)
{
    m_store->set(QStringLiteral("positionChecked"), checked);
}

void Controller::setProgressChecked(bool checked)
{
    m_store->set(QStringLiteral("progressChecked"), checked);
}

void Controller::setTrendChecked(bool checked)
{
    m_store->set(QStringLiteral("trendChecked"), checked);
}

void Controller::setFullScreen(bool fullScreen)
{
    m_store->set(QStringLiteral("fullScreen"), fullScreen);
}

void Controller::setKeepScreenOn(bool keepScreenOn)
{
    m_store->set(QStringLiteral("keepScreenOn"), keepScreenOn);
}

void Controller::setClubChecked(bool checked)
{
    m_store->set(QStringLiteral("clubChecked"), checked);
}

void Controller::setPinnedServer(QString host)
{
    m_store->set(QStringLiteral("pinnedServer"), host);
}

void Controller::pinToConnectedServer()
{
    // An empty host means unpinned, so going on would drop an existing pin. A connection reported
    // without a host, as connected() allows, ends here too.
    if (m_connectedServer.isEmpty()) {
        qWarning() << "No results server is connected: nothing to pin to";
        return;
    }
    setPinnedServer(m_connectedServer);
}

void Controller::unpin()
{
    setPinnedServer(QString());
}

void Controller::setConnectedServer(const QString &host)
{
    if (host == m_connectedServer)
        return;
    m_connectedServer = host;
    emit connectedServerChanged(host);
}

void Controller::quit()
{
    qInfo() << "Quitting";
    emit needToQuit();
}

void Controller::connected(QString host)
{
    qDebug() << "Connected to KOLVEN";
    qInfo().noquote() << QStringLiteral("Connected to the results server %1: its results are "
                                        "shown as they come")
                             .arg(host);
    // The next loss of the server is then logged once more.
    m_toldWaiting = false;
    // The host goes first, so that whoever reacts to the status signals already reads the new
    // connectedServer.
    setConnectedServer(host);
    setConnectedFlag(true);
}

void Controller::disconnected(QString)
{
    // The adapter's explanation is not shown: the operator sees the status texts.
    qDebug() << "Disconnected from KOLVEN";
    // m_connected still holds the state before this call, which tells a lost server from one not
    // yet found; it may only be cleared after this.
    if (!m_toldWaiting) {
        qInfo().noquote() << (m_connected ? QStringLiteral("The results server is gone: the "
                                                           "last results stay on screen, waiting "
                                                           "for it to announce itself again")
                                          : QStringLiteral("Waiting for the results server to "
                                                           "announce itself on the network"));
        m_toldWaiting = true;
    }
    setConnectedServer(QString());
    setConnectedFlag(false);
}

// Runs the check even when the flag keeps its value: notify() relies on that to refresh the status
// line after a pin change.
void Controller::setConnectedFlag(bool connected)
{
    m_connected = connected;
    // The check below replaces the pending one and restarts the timer itself if still waiting;
    // left running, it would fire once more after a connection.
    if (m_statusTimer.isActive())
        m_statusTimer.stop();
    checkConnectionStatus();
}

void Controller::checkConnectionStatus()
{
    if (m_connected) {
        m_message.clear();
        m_status = versionText() + QStringLiteral(" | Connecté au serveur KOLVEN");
        m_busy = false;
    } else {
        // The interfaces are read afresh at each check, so a cable plugged in while waiting shows
        // within about 3 seconds.
        const QStringList addresses = NetworkInterfaces::usableAddresses(m_interfaces());
        if (addresses.isEmpty()) {
            m_message = QStringLiteral("Cet appareil n'est connecté à aucun réseau.\n"
                                       "Veuillez le connecter.");
            m_status = versionText() + QStringLiteral(" | Aucun réseau détecté");
            m_busy = false;
        } else {
            m_message = QStringLiteral("Connecté au réseau\nIP: ") +
                        addresses.join(QLatin1Char(',')) +
                        QStringLiteral("\nEn attente de KOLVEN...");
            m_status = versionText() + QStringLiteral(" | En attente de KOLVEN...");
            m_busy = true;
        }
    }
    // The status was assigned anew above, so repeated checks do not pile up this suffix.
    if (!pinnedServer().isEmpty())
        m_status += QStringLiteral(" | Épinglé au serveur ") + pinnedServer();
    // Emitted on every check, whether the values changed or not.
    emit messageChanged(m_message);
    emit statusChanged(m_status);
    emit busyChanged(m_busy);
    if (!m_connected)
        m_statusTimer.start(kStatusCheckInterval);
}
