#include "controller.h"

#include "app/applicationidentity.h"
#include "displaysettings.h"

#include <QDebug>
#include <QQmlEngine>
#include <QStringList>

namespace {

// While the results server is not connected the network is looked at again
// this often.
constexpr int kStatusCheckInterval = 3000;

} // namespace

Controller::Controller(QObject *parent, NetworkInterfaceSource interfaces)
    : QObject(parent)
    , m_statusTimer(this)
    , m_interfaces(std::move(interfaces))
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);

    m_positionChecked = DisplaySettings::read(m_settings, DisplaySettings::positionChecked);
    m_progressChecked = DisplaySettings::read(m_settings, DisplaySettings::progressChecked);
    m_trendChecked = DisplaySettings::read(m_settings, DisplaySettings::trendChecked);
    m_clubChecked = DisplaySettings::read(m_settings, DisplaySettings::clubChecked);
    m_fullScreen = DisplaySettings::read(m_settings, DisplaySettings::fullScreen);
    m_keepScreenOn = DisplaySettings::read(m_settings, DisplaySettings::keepScreenOn);
    m_fontRatio = DisplaySettings::read(m_settings, DisplaySettings::fontRatio);
    m_speed = DisplaySettings::read(m_settings, DisplaySettings::speed);
    m_screenMargin = DisplaySettings::read(m_settings, DisplaySettings::screenMargin);
    m_marquee = DisplaySettings::read(m_settings, DisplaySettings::marquee);
    m_displayMarquee = DisplaySettings::read(m_settings, DisplaySettings::displayMarquee);
    m_pinnedServer = DisplaySettings::read(m_settings, DisplaySettings::pinnedServer);

    // A named child, so that tests can watch the checks being paced.
    m_statusTimer.setObjectName(QStringLiteral("statusTimer"));
    m_statusTimer.setSingleShot(true);
    connect(&m_statusTimer, &QTimer::timeout, this, &Controller::checkConnectionStatus);
    checkConnectionStatus();
}

QString Controller::defaultMarquee()
{
    return QString::fromUtf8(DisplaySettings::marquee.defaultText);
}

int Controller::speedFigure() const
{
    return DisplaySettings::speedFigure(m_speed);
}

int Controller::marqueeMaxLength() const
{
    return DisplaySettings::marquee.maxLength;
}

QString Controller::versionText()
{
    return QStringLiteral("v") + ApplicationIdentity::version();
}

template <typename T, typename Signal>
void Controller::store(T &member, const T &value, const QString &key, Signal signal)
{
    if (member == value)
        return;
    member = value;
    m_settings.setValue(key, value);
    emit(this->*signal)(value);
}

void Controller::setFontRatio(int fontRatio)
{
    store(m_fontRatio, DisplaySettings::fontRatio.bounded(fontRatio),
          DisplaySettings::fontRatio.key, &Controller::fontRatioChanged);
}

void Controller::setSpeed(int speed)
{
    store(m_speed, DisplaySettings::speed.bounded(speed), DisplaySettings::speed.key,
          &Controller::speedChanged);
}

void Controller::setScreenMargin(int screenMargin)
{
    store(m_screenMargin, DisplaySettings::screenMargin.bounded(screenMargin),
          DisplaySettings::screenMargin.key, &Controller::screenMarginChanged);
}

void Controller::decScreenMargin()
{
    setScreenMargin(DisplaySettings::screenMargin.stepDown(m_screenMargin));
}

void Controller::incScreenMargin()
{
    setScreenMargin(DisplaySettings::screenMargin.stepUp(m_screenMargin));
}

void Controller::decFontRatio()
{
    setFontRatio(DisplaySettings::fontRatio.stepDown(m_fontRatio));
}

void Controller::incFontRatio()
{
    setFontRatio(DisplaySettings::fontRatio.stepUp(m_fontRatio));
}

void Controller::speedPlus()
{
    setSpeed(DisplaySettings::speed.plus(m_speed));
}

void Controller::speedMinus()
{
    setSpeed(DisplaySettings::speed.minus(m_speed));
}

void Controller::setMarquee(QString marquee)
{
    store(m_marquee, DisplaySettings::bounded(DisplaySettings::marquee, marquee),
          DisplaySettings::marquee.key, &Controller::marqueeChanged);
}

void Controller::setDisplayMarquee(bool displayMarquee)
{
    store(m_displayMarquee, displayMarquee, DisplaySettings::displayMarquee.key,
          &Controller::displayMarqueeChanged);
}

void Controller::setPositionChecked(bool checked)
{
    store(m_positionChecked, checked, DisplaySettings::positionChecked.key,
          &Controller::positionCheckedChanged);
}

void Controller::setProgressChecked(bool checked)
{
    store(m_progressChecked, checked, DisplaySettings::progressChecked.key,
          &Controller::progressCheckedChanged);
}

void Controller::setTrendChecked(bool checked)
{
    store(m_trendChecked, checked, DisplaySettings::trendChecked.key,
          &Controller::trendCheckedChanged);
}

void Controller::setFullScreen(bool fullScreen)
{
    store(m_fullScreen, fullScreen, DisplaySettings::fullScreen.key,
          &Controller::fullScreenChanged);
}

void Controller::setKeepScreenOn(bool keepScreenOn)
{
    store(m_keepScreenOn, keepScreenOn, DisplaySettings::keepScreenOn.key,
          &Controller::keepScreenOnChanged);
}

void Controller::setClubChecked(bool checked)
{
    store(m_clubChecked, checked, DisplaySettings::clubChecked.key,
          &Controller::clubCheckedChanged);
}

void Controller::setPinnedServer(QString host)
{
    if (host.size() > DisplaySettings::pinnedServer.maxLength) {
        qWarning() << "pinnedServer longer than" << DisplaySettings::pinnedServer.maxLength
                   << "characters is refused";
        return;
    }
    if (host == m_pinnedServer)
        return;
    store(m_pinnedServer, host, DisplaySettings::pinnedServer.key,
          &Controller::pinnedServerChanged);
    // The status line tells the operator whether the display is pinned.
    setConnectedFlag(m_connected);
}

void Controller::pinToConnectedServer()
{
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
    m_toldWaiting = false;
    setConnectedServer(host);
    setConnectedFlag(true);
}

void Controller::disconnected(QString)
{
    // The adapter's explanation is not shown: the operator sees the status texts.
    qDebug() << "Disconnected from KOLVEN";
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

void Controller::setConnectedFlag(bool connected)
{
    m_connected = connected;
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
    if (!m_pinnedServer.isEmpty())
        m_status += QStringLiteral(" | Épinglé au serveur ") + m_pinnedServer;
    // Emitted on every check, whether the values changed or not.
    emit messageChanged(m_message);
    emit statusChanged(m_status);
    emit busyChanged(m_busy);
    if (!m_connected)
        m_statusTimer.start(kStatusCheckInterval);
}
