// The login of an order step with the stored certificate key: the key
// alone goes to the service's login check. The answer is one of three, on
// the main thread and only while `alive` lives: logged in (the key the
// service answered), the login sheet is needed (no stored key, a refused
// key, an HTTP error or an empty answer), or the service is unreachable.
#pragma once

#include <QString>

#include <functional>
#include <memory>

struct KTNPStoredKeyLoginHandlers {
    std::function<void(const QString &certKey)> loggedIn;
    std::function<void()> needsLoginSheet;
    std::function<void()> offline;
};

void KTNPLoginWithStoredKey(std::weak_ptr<int> alive, KTNPStoredKeyLoginHandlers handlers);
