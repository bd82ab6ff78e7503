// The service messages as the message server sends them: the list items the
// run is given, the message file "pvqdata.xml" and its repeat spans.
#pragma once

#include "pvqcondition/PVQXmlNode.h"

#include <QString>

#include <vector>

struct PVQList {
    QString pvqType; // only logged
    QString pvqUrl;  // the message archive (a zip file)
};

class PVQMessageXmlParser {
public:
    explicit PVQMessageXmlParser(QString xmlfilepath) : m_xmlfilepath(std::move(xmlfilepath)) {}
    // The "message" elements under the root "pvqData", in document order;
    // an unreadable file (a DTD, entities, bad XML) gives none.
    std::vector<PVQXmlNode> fetchAllMessages() const;

private:
    QString m_xmlfilepath;
};

class PVQDateParser {
public:
    PVQDateParser() = delete;
    // "days:hours:minutes:seconds" in seconds; any other form gives 0.
    static qint32 repeatSpanTime(const QString &text);
};
