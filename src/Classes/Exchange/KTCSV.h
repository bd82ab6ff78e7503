// Contacts as comma- or tab-separated text, both ways. The export writes the
// chosen item keys as columns (optionally after a title record) with the
// usual quoting: a quote inside a field is doubled, and with quoting off a
// field holding the delimiter, a quote or a line break is still enclosed so
// that the file reads back as written. The import makes one new contact per
// record from a column assignment (item key -> 1-based columns). Cells that
// start like spreadsheet formulas are written as text (KTCSVFormulaGuard.h).
#pragma once

#include "KTExportFile.h"
#include "KTExportTextParts.h"
#include "KTImportProgress.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>

class ContactXMLItem;
class KTImportReader;

namespace vp {
class ManagedObjectContext;
}

struct KTCSVImportResult {
    QList<ContactXMLItem *> contacts;
    qsizetype unterminatedRecord = 0; // see KTCSVSplitResult
    QString error;                    // set when nothing was imported
    // The progress handler stopped the import: contacts holds what was made
    // before, for the caller to take back.
    bool cancelled = false;
};

class KTCSV {
public:
    using Assignment = QHash<QString, QList<int>>;

    void setManagedObjectContext(vp::ManagedObjectContext *context) { m_context = context; }
    // Only these contacts are exported (null: every contact).
    void setRecordArray(const QList<const ContactXMLItem *> *contacts) { m_filter = contacts; }
    void setDelimiterStr(const QString &s) { m_delimiter = s; }
    void setReturnCodeStr(const QString &s) { m_returnCode = s; }
    void setEnableQuote(bool on) { m_enableQuote = on; }
    // Export: write a title record; import: the first record holds titles.
    void setEnableItemNames(bool on) { m_enableItemNames = on; }
    void setCustomNameDict(const QHash<QString, QString> &names) { m_customNames = names; }

    QString exportToCSV(const QStringList &itemKeys) const;
    // The same text handed to out record by record; false when out stops it.
    bool exportToCSV(const QStringList &itemKeys, const KTExportTextWriter &out) const;
    // The same text in parts: the title record, then one record a contact.
    KTExportTextParts exportParts(const QStringList &itemKeys) const;
    // The field of one contact for one key, unquoted.
    static QString fieldValue(const ContactXMLItem *contact, const QString &key, bool quoting);

    // Imports go in two passes over the records: the first only counts them
    // (a file that cannot be read or that holds more contacts than the book
    // may take, KTCMContactLimit, adds nothing and sets the error); the
    // second makes each record a contact as soon as it is split, so only a
    // piece of the text and one record are held at a time.
    KTCSVImportResult importFromCSV2(const QString &text, const Assignment &assignment) const;
    // The same, reading the file piece by piece (KTCMCSVFiles::readTextPieces).
    KTCSVImportResult importFromCSVFile(const QString &path, vp::Encoding encoding,
                                        const Assignment &assignment) const;
    // Told after every batch of new contacts (KTImportProgress.h); answering
    // false stops the import with the result's cancelled set.
    void setProgressHandler(KTImportProgressHandler handler) { m_progress = std::move(handler); }
    // The size of the blocks a file is read in (tests use small ones).
    void setPieceBytes(qint64 bytes) { m_pieceBytes = bytes; }
    // The assignment that matches the titles of a title record to item keys:
    // the items' own titles, then the titles commonly given them.
    static Assignment assignmentFromTitles(const QStringList &titles);

    // The reading half of an import, which touches no context and may run on
    // any thread: the records of a file counted (a file that cannot be read,
    // or holds more than `room` records besides a title record, gives an
    // error and no records), then each record handed to onRecord (false
    // stops the read). onCounted hears the records the file holds (a title
    // record not counted) before the first one comes; `stop`, when given,
    // ends the count as soon as it is set. The error is empty when the file
    // was read (or the read was stopped).
    struct RecordRead {
        QString error;
        qsizetype unterminatedRecord = 0;
        qint64 total = 0;
    };
    static RecordRead readRecordsOfFile(const QString &path, vp::Encoding encoding, QChar delimiter, bool titleRecord,
                                        qint64 room, qint64 existing, const std::function<void(qint64 total)> &onCounted,
                                        const std::function<bool(QStringList &record)> &onRecord,
                                        const std::atomic<bool> *stop = nullptr, qint64 pieceBytes = 1024 * 1024);
    // The same read as an import reader (KTImportReader), its records made
    // contacts by the assignment.
    static std::unique_ptr<KTImportReader> fileReader(const QString &path, vp::Encoding encoding, QChar delimiter,
                                                      bool titleRecord, const Assignment &assignment);
    // The making half: a record of the file filled into a new contact by the
    // assignment (the title rules of the import).
    class RecordFiller {
    public:
        explicit RecordFiller(const Assignment &assignment);
        void fill(ContactXMLItem *contact, const QStringList &record) const;

    private:
        struct Item {
            QString key;
            QList<int> columns;
            QChar separator;
        };
        QList<Item> m_items;
    };

    static QString checkTelType(const QString &number);
    static QString appendingAddressLineStr(const QString &text);

private:
    QString quoted(const QString &value, bool alwaysQuote) const;
    using TextSource = std::function<bool(const std::function<bool(QStringView)> &receiver, QString *message)>;
    // fileName names the file in the messages.
    KTCSVImportResult importRecords(const TextSource &source, const Assignment &assignment,
                                    const QString &fileName) const;
    static RecordRead readRecords(const TextSource &source, QChar delimiter, bool titleRecord, qint64 room,
                                  qint64 existing, const QString &fileName,
                                  const std::function<void(qint64 total)> &onCounted,
                                  const std::function<bool(QStringList &record)> &onRecord,
                                  const std::atomic<bool> *stop = nullptr);

    KTImportProgressHandler m_progress;
    qint64 m_pieceBytes = 1024 * 1024;

    vp::ManagedObjectContext *m_context = nullptr;
    const QList<const ContactXMLItem *> *m_filter = nullptr;
    QString m_delimiter;
    QString m_returnCode;
    bool m_enableQuote = true;
    bool m_enableItemNames = false;
    QHash<QString, QString> m_customNames;
};
