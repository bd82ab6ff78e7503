// The texts of these helpers: the application's default string table first,
// then the helpers' own table "KTUtil" in the resources.
#pragma once

#include <QString>

QString KTUtilLocalizedString(const QString &key);
