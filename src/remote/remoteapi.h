#pragma once

#include "httprequest.h"
#include "httpresponse.h"

#include <QJsonObject>
#include <QVariantMap>

class Controller;
class ListModel;
class Pairing;

// What the remote page may ask, answered on the main thread: the page itself
// to anyone; asking to pair, and collecting the answer, to anyone on this
// display's own address; the display's state, its settings, the answers to
// other devices' requests and the list of paired devices only to a paired
// device. Whatever
// changes state is a POST or PUT with a JSON body, from this display's own
// page (a request another site's page makes the browser send is refused).
class RemoteApi
{
public:
    static constexpr const char *kCookieName = "kolven_remote";

    RemoteApi(Controller &controller, ListModel &listModel, Pairing &pairing);

    HttpResponse handle(const HttpRequest &request);

    // The display's state as the page of the paired device `deviceId` shows it.
    QJsonObject state(const QString &deviceId = {}) const;

private:
    HttpResponse page(const QByteArray &path) const;
    HttpResponse askToPair(const HttpRequest &request);
    HttpResponse collectPairing(const HttpRequest &request);
    HttpResponse answerPairing(const HttpRequest &request, const QString &deviceId);
    HttpResponse forgetDevice(const HttpRequest &request, const QString &deviceId);
    HttpResponse changeSettings(const HttpRequest &request, const QString &deviceId);
    void apply(const QVariantMap &changes);
    // The id of the paired device that sent the request, or an empty string.
    QString deviceOf(const HttpRequest &request) const;
    QJsonObject pairingState(const QString &deviceId) const;

    Controller &m_controller;
    ListModel &m_listModel;
    Pairing &m_pairing;
};
