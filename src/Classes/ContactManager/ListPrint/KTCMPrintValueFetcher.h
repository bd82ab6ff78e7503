// The text of one cell of a printed contact list: for a display-item
// identifier, a contact, the contact's position in its block and the row
// within the contact, the cell's lines and their alignment. The page items
// draw these lines; the print document measures its columns with them.
//
// Only identifiers of the print setting's tables, the greeting, legacy
// greeting and history columns are printed; a name read from a stored
// preset never selects an arbitrary property of the contact.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ContactXMLItem;
class KTCMAddressBook;
class KTCMContactListPrintSetting;
class KTCMPrintOption;
class KTCMPrintValues;

struct KTCMPrintCell {
    QStringList lines;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class KTCMPrintValueFetcher {
public:
    qint64 startIndex() const { return m_startIndex; }
    void setStartIndex(qint64 index) { m_startIndex = index; }
    KTCMAddressBook *document() const { return m_book; }
    void setDocument(KTCMAddressBook *book) { m_book = book; }
    const KTCMPrintOption *printOption() const { return m_option; }
    void setPrintOption(const KTCMPrintOption *option) { m_option = option; }
    const KTCMContactListPrintSetting *printSetting() const { return m_setting; }
    void setPrintSetting(const KTCMContactListPrintSetting *setting) { m_setting = setting; }
    // The greeting year of the book, read once on the main thread before a
    // render (the render's thread does not touch the root record).
    void setNowYear(int year) { m_nowYear = year; }
    // With values, cells are read from them instead of from the contact,
    // which is then only their key.
    void setValues(const KTCMPrintValues *values) { m_values = values; }

    KTCMPrintCell fetchDrawString(const QString &identifier, ContactXMLItem *contact, quint64 indexInSection,
                                  quint64 indexInItem) const;
    static bool isHistoryEventIdentifier(const QString &identifier);
    // An amount or quantity with the locale's grouping ("12,000").
    static QString formattedAmount(const QVariant &value);

private:
    quint64 lines() const;
    KTCMPrintCell greetingCell(const QString &identifier, ContactXMLItem *contact) const;
    KTCMPrintCell historyEventCell(const QString &identifier, ContactXMLItem *contact, quint64 row) const;

    qint64 m_startIndex = 0;
    KTCMAddressBook *m_book = nullptr;
    const KTCMPrintOption *m_option = nullptr;
    const KTCMContactListPrintSetting *m_setting = nullptr;
    int m_nowYear = 0;
    const KTCMPrintValues *m_values = nullptr;
};
