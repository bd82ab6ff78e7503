// Contacts as comma- or tab-separated text, both ways. The export writes the
// chosen item keys as columns (optionally after a title record) with the
// usual quoting: a quote inside a field is doubled, and with quoting off a
// field holding the delimiter, a quote or a line break is still enclosed so
// that the file reads back as written. The import makes one new contact per
// record from a column assignment (item key -> 1-based columns). Cells that
// start like spreadsheet formulas are written as text (KTCSVFormulaGuard.h).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ContactXMLItem;

namespace vp {
class ManagedObjectContext;
}

struct KTCSVImportResult {
    QList<ContactXMLItem *> contacts;
    qsizetype unterminatedRecord = 0; // see KTCSVSplitResult
    QString error;                    // set when nothing was imported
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
    // The field of one contact for one key, unquoted.
    static QString fieldValue(const ContactXMLItem *contact, const QString &key, bool quoting);

    KTCSVImportResult importFromCSV2(const QString &text, const Assignment &assignment) const;
    // The assignment that matches the titles of a title record to item keys.
    static Assignment assignmentFromTitles(const QStringList &titles);

    static QString checkTelType(const QString &number);
    static QString appendingAddressLineStr(const QString &text);

private:
    QString quoted(const QString &value, bool alwaysQuote) const;

    vp::ManagedObjectContext *m_context = nullptr;
    const QList<const ContactXMLItem *> *m_filter = nullptr;
    QString m_delimiter;
    QString m_returnCode;
    bool m_enableQuote = true;
    bool m_enableItemNames = false;
    QHash<QString, QString> m_customNames;
};
