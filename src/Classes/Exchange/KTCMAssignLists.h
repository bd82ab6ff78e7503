// Saved column assignments of the CSV import: one file per list, named by
// the user, in the program's assignment folder. A file holds a keyed archive
// of the assignment (item key -> columns counted from 1) with
// "CSV_FIRSTROW_CHECK" (1: the first record holds titles) and
// "CSV_WARIATE_VER" (the writing version); lists of older versions (columns
// counted from 0, no version) are converted on reading. Only property-list
// classes are decoded. A list name must be a plain file name: names with a
// path separator, a leading dot or control characters are refused.
#pragma once

#include "KTCSV.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace KTCMAssignLists {

// The folder the lists live in (the application delegate sets it at launch).
void setFolder(const QString &path);
QString folder();

struct List {
    KTCSV::Assignment assignment;
    bool skipFirstRecord = false;
};

// Whether a typed name can name a list file.
bool isValidName(const QString &name);
// The saved lists' names, sorted.
QStringList names();
bool exists(const QString &name);
// Nothing for a missing, unreadable or empty list.
std::optional<List> load(const QString &name);
// False with *message when the name is not valid or the file cannot be written.
bool save(const QString &name, const List &list, QString *message);
void remove(const QString &name);

} // namespace KTCMAssignLists
