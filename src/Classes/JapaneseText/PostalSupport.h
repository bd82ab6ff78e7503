// What the postal look-up service and its candidate panels share: the texts of
// the postal string table, the dictionaries' paths and the fields of a
// candidate row.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace postal {

// The text of a key of the postal string table ("LUDic"); empty when the
// table lacks it.
QString text(const char *key);
// A postal dictionary or list named by the localised file name of key: the
// user's downloaded copy when there is one (where the locator says, else in
// the dictionaries folder earlier releases installed into), else the first
// resource folder that holds it, else where the first folder would.
QString resourcePath(const char *fileNameKey);

// Where the user's copy of a postal file lies, by its name key; the
// application sets it at start from its content paths, before any look-up.
// The look-up keeps a dictionary's path once it opened it.
using UserCopyLocator = std::function<QString(const char *fileNameKey)>;
void setUserCopyLocator(UserCopyLocator locator);

// Fields of a candidate row (postal code, prefecture, address, office); empty
// for a row outside the list or without the field.
QString candidateZip(const QList<QStringList> &candidates, int row);
QString candidateOffice(const QList<QStringList> &candidates, int row);

} // namespace postal
