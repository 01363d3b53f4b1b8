#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// The body of a settings change sent by the remote page, checked whole before
// anything is applied: a JSON object whose every member names a setting and
// holds a value of the right type within what the operator's panel allows.
// A pure function of the bytes, apart from the server, so that it can be
// fuzzed and tested on its own.
class SettingsRequest
{
public:
    struct Result
    {
        // Setting name to value: int, bool, QString or QStringList.
        QVariantMap changes;
        // Empty when the request is accepted; otherwise a French sentence for
        // the page, and `changes` is empty.
        QString error;

        bool accepted() const { return error.isEmpty(); }
    };

    static Result parse(const QByteArray &body);
};
