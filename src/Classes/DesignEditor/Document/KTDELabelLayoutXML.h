// The label-layout XML file: one label sheet product (paper size and
// orientation, the label grid). The reader takes only well-formed XML and
// refuses a document type declaration outright, so no DTD is loaded, no
// entity is expanded and nothing is fetched from the network; the file and
// its element count and nesting are bounded.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class KTDELabelXMLLoader {
public:
    // Largest file read.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    bool loadLabelXML(const QString &path);
    bool loadLabelXMLData(const QByteArray &data);
    // The label sheet in its dictionary form (no skip or copy keys), after
    // a successful load.
    const std::optional<QVariantMap> &labelProperties() const { return m_labelProperties; }
    // The reason of the last failure (empty when none).
    QString errMsg() const { return m_errMsg; }
    void clearError() { m_errMsg.clear(); }

    // Every rule of the file's limits holds.
    static bool validateLabelProperties(const QVariantMap &properties);
    // The platform's lenient number reading: leading blanks skipped, the
    // longest leading number taken, 0 without one.
    static double leadingNumber(const QString &text);

private:
    std::optional<QVariantMap> m_labelProperties;
    QString m_errMsg;
};

namespace KTDELabelLayoutXML {
// Reads a label-layout file into a label sheet dictionary with the skip and
// copy keys added; an error (code 259) names what is wrong.
std::optional<QVariantMap> readFile(const QString &path, vp::Error *error);
}
