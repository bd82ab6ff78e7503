// Files handed to other programs (a mail client, another viewer): written
// into a private folder of this run (mode 0700, made exclusively), never
// under a predictable name in the shared temporary folder. A write that
// fails gives no file, so nothing half-written is shared.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace KTSharing {

// The path of the written file ("NAME.vcf" / "NAME.jpg"), or empty with *error.
QString saveVCard(const QString &vCardText, const QString &name, vp::Error *error = nullptr);
QString saveJpeg(const QByteArray &jpeg, const QString &name, vp::Error *error = nullptr);
// The private folder of this run (made on first use; removed at exit).
QString privateFolder();

// What this desktop offers: a new mail with the file attached (xdg-email),
// and opening the file in the user's program for its type. Other sharing
// services of the original platform are not available here.
QStringList designSharingServiceNames();
bool shareFile(const QString &serviceName, const QString &path, vp::Error *error = nullptr);
// The same with a line of text: the mail's body; services that take only
// the file leave it out.
bool shareItems(const QString &serviceName, const QString &text, const QString &path, vp::Error *error = nullptr);
// How the mail service is started (program and arguments); tests set their
// own. An empty function restores the default, a detached xdg-email.
using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProcessStarter(ProcessStarter starter);

} // namespace KTSharing
