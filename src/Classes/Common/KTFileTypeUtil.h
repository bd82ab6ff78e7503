// Address-book files by extension: the persistent-store formats ("vrb15" to
// "vrb29", exact letter case) and the classic ones. The classic binary books
// had no extension: their type codes come from their signature. XML files by
// content: a label layout (a DesignXML element holding a DesignInf) opens as
// a label design, any other XML file is the XML address format.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;

class KTFileTypeUtil {
public:
    static bool isAfterV15VarnoContactFile(const QUrl &url);
    static QList<QUrl> afterV15VarnoContactFiles(const QList<QUrl> &urls);
    static QList<QUrl> classicVarnoContactFiles(const QList<QUrl> &urls);

    // The classic type code of an old binary book ("'vRDA'"), or empty.
    static QString classicTypeCodeOfFile(const QString &path);
    // Filters an open panel to types of the open panels' lists (extensions
    // and classic type codes, found in the files by classicTypeCodeOfFile).
    static void setAllowedFileTypes(QFileDialog &panel, const QStringList &types);

    // The document types of the application's Info.plist for XML files.
    static constexpr const char *LabelLayoutTypeName = "VarnoPellik Label Layout";
    static constexpr const char *XMLAddressTypeName = "XML Address Data";
    static bool isLabelLayoutXMLFile(const QString &path);
    // The type of an XML file from what it holds.
    static QString typeForXMLFile(const QString &path);
};
