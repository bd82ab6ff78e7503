// The XML address format 1.1 ("ContactXML"), both ways. The writer builds the
// document as text, one element a line, with each contact's names,
// addresses (as one full address and as typed address lines, so that a file
// read back loses nothing), occupation, phones, messaging, e-mail, web,
// picture and extension items, the greeting history among them
// (KTContactXMLHistory). The reader parses without a DTD, entities or
// the network, within limits of size, depth and count, matches elements by
// their local names (files with and without the format's namespace read
// alike) and turns each item into a new contact. A file is read piece by
// piece, one item's elements held at a time.
#pragma once

#include "KTCMCSVFiles.h"
#include "KTCSV.h"
#include "KTContactXMLHistory.h"
#include "KTExportTextParts.h"
#include "KTImportProgress.h"
#include "KTImportReader.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QList>
#include <QString>

#include <memory>

class ContactXMLItem;

namespace vp {
class ManagedObjectContext;
}

class KTContactXML {
public:
    // The namespace of the format's version 1.1.
    static constexpr const char *Namespace = "http://www.xmlns.org/2002/ContactXML";
    // Documents larger than this or nested deeper are refused.
    static constexpr qsizetype MaxDocumentBytes = 64 * 1024 * 1024;
    static constexpr int MaxDepth = 32;
    // Elements one child of the root (a contact's item) may hold; a file is
    // read item by item, so the number of items is bounded by the contact
    // limit instead.
    static constexpr qint64 MaxElementsPerItem = 4 * 1024 * 1024;
    // The longest text of an element: far more than any item of a contact
    // keeps; a picture's text (an 8 MB picture in base64, lines and all)
    // may be longer. A longer text refuses the file before it is held.
    static constexpr qsizetype MaxTextLength = 16 * 1024;
    static constexpr qsizetype MaxPictureTextLength = 12 * 1024 * 1024;

    void setManagedObjectContext(vp::ManagedObjectContext *context) { m_context = context; }
    // The contacts to write; none set: every contact.
    void setRecordArray(const QList<const ContactXMLItem *> *contacts) { m_only = contacts; }
    // The encoding the text will be written in (named in the declaration).
    void setEncode(vp::Encoding encoding) { m_encoding = encoding; }
    // The creator attribute: the writing application's identifier.
    void setCreator(const QString &creator) { m_creator = creator; }

    // The whole document, lines ended by "\n".
    QString exportToContactXML() const;
    // The same document handed to out contact by contact; false when out
    // stops it.
    bool exportToContactXML(const KTExportTextWriter &out) const;
    // The same document in parts: the root's start, one block a contact, its end.
    KTExportTextParts exportParts() const;

    // Reads the document's contacts into the context; false with a message
    // for a file that is not a readable document of the format.
    bool importFromContactXML(const QByteArray &bytes, QList<ContactXMLItem *> *made, QString *message);
    // The same for a file, read twice without being held whole: first
    // through to its end, its contacts counted against the book's contact
    // limit, then each item made a contact as soon as it is read, the
    // progress handler told after every batch (answering false stops the
    // import: the result is cancelled and holds what was made, for the
    // caller to take back). The result's error is set when nothing was added.
    KTCSVImportResult importFromContactXMLFile(const QString &path, const KTImportProgressHandler &progress = {},
                                               qint64 pieceBytes = KTCMCSVFiles::DefaultPieceBytes);
    // The reader of such a file, its halves apart (KTImportReader): the same
    // two passes, the items handed over as plain element trees.
    static std::unique_ptr<KTImportReader> fileReader(const QString &path);

    // Text for element content and attribute values: "&" first, then "<",
    // ">", "\"" and "'"; characters XML cannot hold are dropped.
    static QString escapeString(const QString &text);
    // Undoes one more level of escaping after parsing: files of earlier
    // versions escaped "<" and ">" before "&", so they read "&lt;" there.
    static QString unEscapeString(const QString &text);
    static QString trimElementString(const QString &text, int maxLength);
    // Whether the first 128 bytes name Shift_JIS.
    static bool isCheckedShiftJisXML(const QByteArray &bytes);

private:
    // historyBaseYear: the year the greeting history relates to (the book's);
    // categories: the book's greeting categories of the history items.
    QString contactBlock(const ContactXMLItem *c, int historyBaseYear,
                         const KTContactXMLHistory::Categories &categories) const;

    vp::ManagedObjectContext *m_context = nullptr;
    const QList<const ContactXMLItem *> *m_only = nullptr;
    vp::Encoding m_encoding = vp::Encoding::UTF8;
    QString m_creator = QStringLiteral("VarnoPellik");
};
