#include "controller.h"

#include <QDebug>
#include <QQmlEngine>
#include <QStringList>

namespace {

const QString kPositionCheckedKey = QStringLiteral("positionChecked");
const QString kProgressCheckedKey = QStringLiteral("progressChecked");
const QString kTrendCheckedKey = QStringLiteral("trendChecked");
const QString kClubCheckedKey = QStringLiteral("clubChecked");
const QString kFontRatioKey = QStringLiteral("fontRatio");
const QString kSpeedKey = QStringLiteral("speed");
const QString kMarqueeKey = QStringLiteral("marquee");
const QString kDisplayMarqueeKey = QStringLiteral("displayMarquee");

constexpr int kMinFontRatio = 30;
constexpr int kMaxFontRatio = 100;
constexpr int kFontRatioStep = 5;
constexpr int kMinSpeed = 100;
constexpr int kMaxSpeed = 2000;
constexpr int kSpeedStep = 10;
// While the results server is not connected the network is looked at again
// this often.
constexpr int kStatusCheckInterval = 3000;

} // namespace

Controller::Controller(QObject *parent, NetworkInterfaceSource interfaces)
    : QObject(parent)
    , m_marquee(defaultMarquee())
    , m_interfaces(std::move(interfaces))
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);

    // Stored values are taken as they are, without range checks.
    m_positionChecked = m_settings.value(kPositionCheckedKey, true).toBool();
    m_progressChecked = m_settings.value(kProgressCheckedKey, true).toBool();
    m_trendChecked = m_settings.value(kTrendCheckedKey, true).toBool();
    m_clubChecked = m_settings.value(kClubCheckedKey, false).toBool();
    m_fontRatio = m_settings.value(kFontRatioKey, 90).toInt();
    m_speed = m_settings.value(kSpeedKey, 700).toInt();
    m_marquee = m_settings.value(kMarqueeKey, defaultMarquee()).toString();
    m_displayMarquee = m_settings.value(kDisplayMarqueeKey, true).toBool();

    m_statusTimer.setSingleShot(true);
    connect(&m_statusTimer, &QTimer::timeout, this, &Controller::checkConnectionStatus);
    checkConnectionStatus();
}

QString Controller::defaultMarquee()
{
    return QStringLiteral(
        "Retrouvez les résultats en direct sur internet à l'adresse: resultats.kolven.fr");
}

QString Controller::versionText()
{
    return QStringLiteral("v4.1");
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
    store(m_fontRatio, fontRatio, kFontRatioKey, &Controller::fontRatioChanged);
}

void Controller::setSpeed(int speed)
{
    store(m_speed, speed, kSpeedKey, &Controller::speedChanged);
}

void Controller::decFontRatio()
{
    if (m_fontRatio > kMinFontRatio)
        setFontRatio(m_fontRatio - kFontRatioStep);
}

void Controller::incFontRatio()
{
    if (m_fontRatio < kMaxFontRatio)
        setFontRatio(m_fontRatio + kFontRatioStep);
}

void Controller::decSpeed()
{
    if (m_speed > kMinSpeed)
        setSpeed(m_speed - kSpeedStep);
}

void Controller::incSpeed()
{
    if (m_speed < kMaxSpeed)
        setSpeed(m_speed + kSpeedStep);
}

void Controller::setMarquee(QString marquee)
{
    store(m_marquee, marquee, kMarqueeKey, &Controller::marqueeChanged);
}

void Controller::setDisplayMarquee(bool displayMarquee)
{
    store(m_displayMarquee, displayMarquee, kDisplayMarqueeKey, &Controller::displayMarqueeChanged);
}

void Controller::setPositionChecked(bool checked)
{
    store(m_positionChecked, checked, kPositionCheckedKey, &Controller::positionCheckedChanged);
}

void Controller::setProgressChecked(bool checked)
{
    store(m_progressChecked, checked, kProgressCheckedKey, &Controller::progressCheckedChanged);
}

void Controller::setTrendChecked(bool checked)
{
    store(m_trendChecked, checked, kTrendCheckedKey, &Controller::trendCheckedChanged);
}

void Controller::setClubChecked(bool checked)
{
    store(m_clubChecked, checked, kClubCheckedKey, &Controller::clubCheckedChanged);
}

void Controller::quit()
{
    emit needToQuit();
}

void Controller::connected()
{
    qDebug() << "Connected to KOLVEN";
    setConnectedFlag(true);
}

void Controller::disconnected(QString)
{
    // The adapter's explanation is not shown: the operator sees the status texts.
    qDebug() << "Disconnected from KOLVEN";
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
    // Emitted on every check, whether the values changed or not.
    emit messageChanged(m_message);
    emit statusChanged(m_status);
    emit busyChanged(m_busy);
    if (!m_connected)
        m_statusTimer.start(kStatusCheckInterval);
}
