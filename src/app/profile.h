#pragma once

#include <QString>

// A second display on the same PC (another monitor) runs under a profile: its
// settings live in a file of their own beside the default one, and its remote
// page listens on a port no other display of the PC claims.
class Profile
{
public:
    // The first port a profile's remote page may take: the default display
    // keeps the usual one just below.
    static constexpr int kFirstProfilePort = 5481;

    // Makes every settings object of the program read and write the
    // profile's file. Call after ApplicationIdentity::apply() and before any
    // settings object is made. `name` must be valid
    // (CommandLine::isValidProfileName).
    static void use(const QString &name);
    // The application name that stands for the profile's settings file.
    static QString applicationName(const QString &name);
    // For a profile that has no remote page port yet: stores the lowest port
    // from kFirstProfilePort that neither the default display nor any other
    // profile in the settings folder claims, and returns it. A stored port
    // is kept as it is.
    static int claimRemotePort();
};
