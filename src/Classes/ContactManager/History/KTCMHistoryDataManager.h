// A contact's whole history as dictionaries (copied with the contact) and
// back, and the greeting categories entries and columns name.
#pragma once

#include <QVariantMap>

class ContactXMLItem;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

class KTCMHistoryDataManager {
public:
    // Entity name ("HistoryGreetingItem", "HistoryGiftItem", ...) → list of
    // the contact's entries of that kind as copy dictionaries.
    static QVariantMap historyDictionaryForContactXMLItem(const ContactXMLItem *contact);
    // Creates on the contact the entries of a history dictionary; greeting
    // entries find their category by "CategoryName" (made when missing).
    // Unknown kinds and malformed entries are skipped. Returns the entries made.
    static QList<vp::ManagedObject *> loadHistoryDictionaryToContactXMLItem(const QVariantMap &history,
                                                                         ContactXMLItem *contact);
    // Gives a new contact its greeting entries: one per greeting category of
    // the book and year, from next year back over the book's number of shown
    // years (6 when unset), never before 1990; entries it has are kept.
    // Returns the entries made (none when the book has no greeting history).
    static QList<vp::ManagedObject *> fillHistoryContactXMLItem(ContactXMLItem *contact, int currentYear);
    // The greeting category of a category number (built-in 0..5 or n + 999), or null.
    static vp::ManagedObject *greetingCategoryForNumber(vp::ManagedObjectContext *context, int number);
    // The category of that name, made (user-defined, under the greeting root)
    // when the book has none.
    static vp::ManagedObject *greetingCategoryNamed(vp::ManagedObjectContext *context, const QString &name);
    // The name of the user-defined greeting category numbered by the text
    // ("3" is the category of priority 1002); null for no text, a text that
    // is no number above 0, or no such category.
    static QString customGreetingCategoryNameFromNumberString(const QString &number,
                                                              vp::ManagedObjectContext *context);
    // The year of a column identifier: for a greeting column the current
    // year plus the signed number of its last three characters ("+01"); for
    // a legacy column ("rireki" + "Next", "Now" or 1..4 years back) the year
    // its slot stands for; 0 for any other identifier.
    static int getYearFromIdentifier(const QString &identifier, int currentYear);
};
