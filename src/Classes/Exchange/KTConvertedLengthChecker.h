// The length check after an import: every over-long field of every contact
// of an object context is cut to its limit, and the report names, contact by
// contact in record-number order, the fields that were cut:
// "1：山田 太郎：姓,敬称；\n2：：会社電話；".
#pragma once

#include <QList>
#include <QString>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

class KTConvertedLengthChecker {
public:
    // Cuts the fields and returns the report; empty when nothing was cut.
    static QString checkLength(vp::ManagedObjectContext *context);
    // The same over some contacts only (those an import added to an open book).
    static QString checkLength(QList<ContactXMLItem *> contacts);
    // The same check a few contacts at a time (work for several turns of
    // the window's event loop): next() checks up to count more contacts
    // and says whether all are checked; report() is the report so far.
    class Steps {
    public:
        explicit Steps(QList<ContactXMLItem *> contacts);
        bool next(qsizetype count);
        bool done() const { return m_next >= m_contacts.size(); }
        qsizetype count() const { return m_contacts.size(); }
        QString report() const;

    private:
        QList<ContactXMLItem *> m_contacts;
        qsizetype m_next = 0;
        int m_entries = 0;
        QString m_report;
    };
    // Last name, first name and organization name, those not empty, joined by blanks.
    static QString prv_labelString(const ContactXMLItem *contact);
};
