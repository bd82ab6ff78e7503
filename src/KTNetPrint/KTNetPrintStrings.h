// The print order's texts by key, from the "KTNetPrint" string table.
#pragma once

#include <QString>

QString KTNetPrintText(const char *key);
// The text of `key` used as a format with one text argument ("%@").
QString KTNetPrintFormat(const char *key, const QString &argument);
