#pragma once

#include "link/announcement.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

class QCoreApplication;

// What kolven-feed is told on its command line.
struct FeedOptions
{
    // Where --demo finds its documents: built into the program.
    static constexpr const char *kDemoFolder = ":/demo";
    // Loopback's broadcast address: every display on this PC hears it, where
    // an announcement to 127.0.0.1 reaches one of them only.
    static constexpr const char *kDemoAnnounceTo = "127.255.255.255";

    QStringList paths;
    int intervalMs = 3000;
    bool loop = true;
    QHostAddress listenAddress = QHostAddress::LocalHost;
    quint16 port = 0;
    QString announcedHost = QStringLiteral("127.0.0.1");
    QHostAddress announceTo = QHostAddress::LocalHost;
    quint16 announcePort = Announcement::kPort;
    int announceIntervalMs = 1000;

    // Exits with --help or --version; false, with the text in *error, for a
    // command line that cannot be used.
    static bool parse(const QCoreApplication &app, FeedOptions *options, QString *error);
};
