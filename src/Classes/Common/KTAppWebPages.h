// The program's web pages: their addresses come from Info.plist keys, and
// a page whose address this deployment has not set leaves its command
// disabled with the reason as the menu item's tip.
#pragma once

#include <QString>
#include <QUrl>

class KTAppWebPages {
public:
    // The web page under an Info.plist key, or an empty URL when this
    // deployment has not set one: absent, not http(s), or a placeholder under
    // the reserved ".invalid" domain, which never resolves.
    static QUrl infoURL(const QString &infoKey);
    // The commands whose subsystem this program does not have, and the web
    // pages this deployment has no address for: the reason they are disabled.
    static QString unavailableReason(const QString &command);
};
