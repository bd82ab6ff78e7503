// Reads the print service's XML answers: the texts of the root element's
// direct children by name (a repeated child overwrites the earlier one).
// Nothing when the data is no well-formed XML or the root has another name.
// DTDs and entities are never loaded.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

std::optional<QMap<QString, QString>> KTNetPrintReadXmlAnswer(const QByteArray &data, const QString &rootName);
