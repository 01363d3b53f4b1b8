#pragma once

#include "httprequest.h"
#include "httpresponse.h"

#include <QJsonObject>
#include <QVariantMap>

class Controller;
class ListModel;
class Pairing;

// What the remote page may ask, answered on the main thread: the page itself
// to anyone; the pairing requests to anyone on this display's own address;
// the display's state and its settings only to a paired device. Whatever
// changes state is a POST or PUT with a JSON body, from this display's own
// page (a request another site's page makes the browser send is refused).
class RemoteApi
{
public:
    static constexpr const char *kCookieName = "kolven_remote";

    RemoteApi(Controller &controller, ListModel &listModel, Pairing &pairing);

    HttpResponse handle(const HttpRequest &request);

    // The display's state as the page shows it.
    QJsonObject state() const;

private:
    HttpResponse page(const QByteArray &path) const;
    HttpResponse requestCode();
    HttpResponse tryCode(const HttpRequest &request);
    HttpResponse changeSettings(const HttpRequest &request);
    void apply(const QVariantMap &changes);
    bool isPaired(const HttpRequest &request) const;

    Controller &m_controller;
    ListModel &m_listModel;
    Pairing &m_pairing;
};
