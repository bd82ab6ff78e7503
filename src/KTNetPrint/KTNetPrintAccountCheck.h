// The account check of the settings window: the stored certificate key is
// sent alone to the login address; the answer says whose account it is, or
// that the service refused the key ("E003", the key is no longer valid),
// failed otherwise, or could not be reached (no service configured counts
// as unreachable). The answer comes on the network thread.
#pragma once

#include <QString>

#include <functional>

struct KTNetPrintAccountState {
    enum Kind { LoggedIn, Rejected, Failed, Unreachable };
    Kind kind = Unreachable;
    QString email, lastName, firstName;
};

void KTNetPrintCheckAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done);
