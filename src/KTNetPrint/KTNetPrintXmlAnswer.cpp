// The service's answers as child-name → text maps.
#include "KTNetPrint/KTNetPrintXmlAnswer.h"

#include "Platform/Foundation/XmlPreScan.h"

#include <QXmlStreamReader>

// Screens the raw bytes, steps to the root element, collects the text of each child and then reads
// on to the end; an error met on the way discards what was gathered.
std::optional<QMap<QString, QString>> KTNetPrintReadXmlAnswer(const QByteArray &data, const QString &rootName)
{
    if (data.isEmpty() || vp::xml::tooManyAttributes(data))
        return std::nullopt;
    QXmlStreamReader xml(data);
    // An answer with a document type is refused: its entities are never used.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::DTD)
            return std::nullopt;
    }
    if (xml.hasError() || !xml.isStartElement() || xml.name() != rootName)
        return std::nullopt;
    QMap<QString, QString> children;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // Nested elements add their text: a child holding "x" and an inner element "y" gives "xy".
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.hasError())
            return std::nullopt;
        children.insert(name, text);
    }
    // Reads past the root's end, so that a second root or stray text after it counts as an error.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return std::nullopt;
    return children;
}
