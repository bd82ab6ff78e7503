// Usage reports of the address-book window's controls (a function number
// and the click action) for the program's report client; replaceable so
// that tests see what would be sent.
#pragma once

#include <QString>

#include <functional>

namespace KTCMWindowUsageReport {

void send(const QString &functionID, const QString &option2 = QStringLiteral("0"));
// The function number of a view type chosen in the view selector (types 0
// to 2 in the layout with the card or without it); empty for the others,
// which are not reported.
QString functionIDForViewType(int viewType, bool cardLayout);

using Handler = std::function<void(const QString &functionID, const QString &actionID, const QString &option2)>;
void setHandler(Handler handler);

} // namespace KTCMWindowUsageReport
