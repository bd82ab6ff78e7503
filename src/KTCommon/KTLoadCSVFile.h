// A plain comma-separated reader: no quoting, a comma always separates.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class KTLoadCSVFile {
public:
    // Rows of fields from a UTF-8 file, empty lines dropped; nothing when the
    // file cannot be read or decoded, or holds no line.
    static std::optional<QList<QStringList>> loadCsvUTF8(const QString &path);
};
