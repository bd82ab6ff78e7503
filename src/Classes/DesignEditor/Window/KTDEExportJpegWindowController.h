// The JPEG export of the design window: quality and resolution chosen by
// tag, the file chosen in a save dialog (starting in the folder last used,
// "OPENPANEL_CURDIR"), written atomically.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>

class KTDEDocument;
class ContactXMLItem;
class QWidget;

namespace KTDEExportJpegWindowController {

// Tags 0, 1, 2 of the two pop-ups (other tags: 0.87 and 300 dpi).
double prv_quality(int tag);
int prv_resolution(int tag);
// "Card.vrd29" -> "Card.jpg".
QString proposedFileName(const QString &documentName);
// Writes atomically; false with *error, and the old file stays.
bool saveToFile(const QByteArray &data, const QString &path, vp::Error *error);
// The dialogs, then the file; false when cancelled or failed (the failure is shown).
bool saveJpegFile(QWidget *window, const KTDEDocument &document, const QString &documentName,
                  const ContactXMLItem *contact);

} // namespace KTDEExportJpegWindowController
