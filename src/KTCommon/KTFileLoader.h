// A line reader.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class KTFileLoader {
public:
    // The non-empty lines of a UTF-8 file in order; nothing when the file
    // cannot be read or decoded, or holds no line.
    static std::optional<QStringList> loadLineBreakDelimiterFile(const QString &path);
};
