#pragma once

#include "model/settingsstore.h"
#include "networkinterfaces.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// The scene's handle on everything that is not results data: the connection
// status shown to the operator, the pin to a results server, and the request
// to quit. The settings are the store's (SettingsStore): the operator's "+"
// and "-" step them there. The properties, signals and setters of the
// settings below are the names the scene used before it bound to the store,
// and only pass through to it.
class Controller : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int fontRatio READ fontRatio NOTIFY fontRatioChanged)
    Q_PROPERTY(int speed READ speed NOTIFY speedChanged)
    // The speed as the operator sees it: rows per 100 seconds.
    Q_PROPERTY(int speedFigure READ speedFigure NOTIFY speedChanged)
    // Percent of each screen edge left empty for TVs that overscan.
    Q_PROPERTY(int screenMargin READ screenMargin NOTIFY screenMarginChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString marquee READ marquee NOTIFY marqueeChanged)
    // The longest marquee, in characters.
    Q_PROPERTY(int marqueeMaxLength READ marqueeMaxLength CONSTANT)
    Q_PROPERTY(bool displayMarquee READ displayMarquee NOTIFY displayMarqueeChanged)
    Q_PROPERTY(bool positionChecked READ positionChecked NOTIFY positionCheckedChanged)
    Q_PROPERTY(bool progressChecked READ progressChecked NOTIFY progressCheckedChanged)
    Q_PROPERTY(bool trendChecked READ trendChecked NOTIFY trendCheckedChanged)
    Q_PROPERTY(bool clubChecked READ clubChecked NOTIFY clubCheckedChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
    // Whether the display keeps the screen from blanking.
    Q_PROPERTY(bool keepScreenOn READ keepScreenOn NOTIFY keepScreenOnChanged)
    // The announced host of the results server this display is pinned to;
    // empty: any announced server is followed.
    Q_PROPERTY(QString pinnedServer READ pinnedServer NOTIFY pinnedServerChanged)
    // The announced host of the results server connected now; empty when none.
    Q_PROPERTY(QString connectedServer READ connectedServer NOTIFY connectedServerChanged)

public:
    // The interface source is injectable so that tests need not depend on the
    // machine's network.
    explicit Controller(QObject *parent = nullptr,
                        NetworkInterfaceSource interfaces = &NetworkInterfaces::system,
                        std::shared_ptr<SettingsStore> store = SettingsStore::shared());

    static QString defaultMarquee();
    static QString versionText();

    int fontRatio() const { return m_store->get<int>(QStringLiteral("fontRatio")); }
    int speed() const { return m_store->get<int>(QStringLiteral("speed")); }
    int speedFigure() const;
    int screenMargin() const { return m_store->get<int>(QStringLiteral("screenMargin")); }
    QString message() const { return m_message; }
    QString status() const { return m_status; }
    bool busy() const { return m_busy; }
    bool isConnected() const { return m_connected; }
    QString marquee() const { return m_store->get<QString>(QStringLiteral("marquee")); }
    int marqueeMaxLength() const;
    bool displayMarquee() const { return m_store->get<bool>(QStringLiteral("displayMarquee")); }
    bool positionChecked() const { return m_store->get<bool>(QStringLiteral("positionChecked")); }
    bool progressChecked() const { return m_store->get<bool>(QStringLiteral("progressChecked")); }
    bool trendChecked() const { return m_store->get<bool>(QStringLiteral("trendChecked")); }
    bool clubChecked() const { return m_store->get<bool>(QStringLiteral("clubChecked")); }
    bool fullScreen() const { return m_store->get<bool>(QStringLiteral("fullScreen")); }
    bool keepScreenOn() const { return m_store->get<bool>(QStringLiteral("keepScreenOn")); }
    QString pinnedServer() const { return m_store->get<QString>(QStringLiteral("pinnedServer")); }
    QString connectedServer() const { return m_connectedServer; }
    SettingsStore &settings() const { return *m_store; }

signals:
    void fontRatioChanged(int fontRatio);
    void speedChanged(int speed);
    void screenMarginChanged(int screenMargin);
    void messageChanged(QString message);
    void statusChanged(QString status);
    void busyChanged(bool busy);
    void marqueeChanged(QString marquee);
    void displayMarqueeChanged(bool displayMarquee);
    void positionCheckedChanged(bool positionChecked);
    void progressCheckedChanged(bool progressChecked);
    void trendCheckedChanged(bool trendChecked);
    void clubCheckedChanged(bool clubChecked);
    void fullScreenChanged(bool fullScreen);
    void keepScreenOnChanged(bool keepScreenOn);
    void pinnedServerChanged(QString host);
    void connectedServerChanged(QString host);
    void needToQuit();

public slots:
    // A longer text is cut to the limit.
    void setMarquee(QString marquee);
    void setDisplayMarquee(bool displayMarquee);
    void setPositionChecked(bool checked);
    void setProgressChecked(bool checked);
    void setTrendChecked(bool checked);
    void setClubChecked(bool checked);
    void setFullScreen(bool fullScreen);
    void setKeepScreenOn(bool keepScreenOn);
    // An empty host unpins.
    void setPinnedServer(QString host);
    // Does nothing while no results server is connected.
    void pinToConnectedServer();
    void unpin();
    // Out-of-range values are brought to the nearest bound.
    void setFontRatio(int fontRatio);
    void setSpeed(int speed);
    void setScreenMargin(int screenMargin);
    void connected(QString host = QString());
    void disconnected(QString msg);
    void quit();

private slots:
    void checkConnectionStatus();

private:
    // Emits the signal of the property named `key`, if there is one.
    void notify(const QString &key, const QVariant &value);
    void setConnectedFlag(bool connected);
    void setConnectedServer(const QString &host);

    std::shared_ptr<SettingsStore> m_store;
    QString m_message;
    QString m_status;
    QTimer m_statusTimer;
    bool m_busy = false;
    bool m_connected = false;
    // The organiser's log says once that the display waits, not at every
    // failed attempt.
    bool m_toldWaiting = false;
    QString m_connectedServer;
    NetworkInterfaceSource m_interfaces;
};
