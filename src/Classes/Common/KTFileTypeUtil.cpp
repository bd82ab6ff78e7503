/*
 * Sorts address-book URLs by extension and XML files by the elements near their start. Both list
 * filters rest on one extension test, so each URL lands in exactly one of the two lists, in its
 * given order. Type codes and panel filters go through KTFileConverter's lookup, while
 * typeForXMLFile follows the layout sniff alone.
 */
#include "Classes/Common/KTFileTypeUtil.h"

#include "Classes/Exchange/KTFileConverter.h"
#include "Platform/Foundation/XmlPreScan.h"
#include "Platform/UI/OpenPanelTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

bool KTFileTypeUtil::isAfterV15VarnoContactFile(const QUrl &url)
{
    const QString ext = QFileInfo(url.path()).suffix();
    for (int v = 15; v <= 29; ++v)
        if (ext == QStringLiteral("vrb%1").arg(v))
            return true;
    return false;
}

QList<QUrl> KTFileTypeUtil::afterV15VarnoContactFiles(const QList<QUrl> &urls)
{
    QList<QUrl> out;
    for (const QUrl &u : urls)
        if (isAfterV15VarnoContactFile(u))
            out << u;
    return out;
}

// Whatever the extension test rejects counts as classic, a "csv" or a name without extension
// included; the contents are not looked at.
QList<QUrl> KTFileTypeUtil::classicVarnoContactFiles(const QList<QUrl> &urls)
{
    QList<QUrl> out;
    for (const QUrl &u : urls)
        if (!isAfterV15VarnoContactFile(u))
            out << u;
    return out;
}

QString KTFileTypeUtil::classicTypeCodeOfFile(const QString &path)
{
    return KTFileConverter::classicTypeCodeOfFile(path);
}

void KTFileTypeUtil::setAllowedFileTypes(QFileDialog &panel, const QStringList &types)
{
    vp::OpenPanelTypes::setAllowedFileTypes(panel, types, &KTFileConverter::classicTypeCodeOfFile);
}

bool KTFileTypeUtil::isLabelLayoutXMLFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A label layout declares itself near its start; a large address export
    // is not read to its end to learn that it is none.
    constexpr qint64 kSniffBytes = 256 * 1024;
    const QByteArray head = file.read(kSniffBytes);
    if (vp::xml::tooManyAttributes(head))
        return false;
    QXmlStreamReader xml(head);
    QStringList open;
    // atEnd() also turns true on a parse error, so a head cut off in mid-element just ends the
    // search. The limit of 64 open elements bounds the nesting that is followed.
    while (!xml.atEnd() && open.size() < 64) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return false;
        if (token == QXmlStreamReader::StartElement) {
            // Only a direct child counts: DesignXML/DesignInf matches, DesignXML/Page/DesignInf
            // does not, since the last open element is then Page.
            if (xml.name() == QLatin1String("DesignInf") && !open.isEmpty() && open.last() == QLatin1String("DesignXML"))
                return true;
            open.append(xml.name().toString());
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            open.removeLast();
        }
    }
    return false;
}

QString KTFileTypeUtil::typeForXMLFile(const QString &path)
{
    // A file that cannot be opened gets the address type as well.
    return QString::fromLatin1(isLabelLayoutXMLFile(path) ? LabelLayoutTypeName : XMLAddressTypeName);
}
