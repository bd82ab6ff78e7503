// The history master data of one address book: the five history roots, the
// greeting categories, the greeting entries every contact has per category
// and year, and a contact's whole history as dictionaries (copied with the
// contact) and back.
#pragma once

#include "HistoryGreetingBase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ContactXML;
class ContactXMLItem;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
class UndoManager;
} // namespace vp

class KTCMHistoryDataManager {
public:
    // No greeting entry is made for a year before this.
    static constexpr int FirstGreetingYear = 1990;
    // Built-in and user-defined categories together.
    static constexpr int MaxGreetingCategories = 20;
    static constexpr int FirstUserCategoryNumber = 1000;

    // The years from 1989 up to the current year: the cap of every count of years.
    static int maxDisplayYears(int currentYear) { return currentYear - 1988; }

    // The book's root record (the first ContactXML), or null.
    static ContactXML *rootOf(vp::ManagedObjectContext *context);
    // The book's greeting root, or null.
    static HistoryGreetingBase *greetingRoot(vp::ManagedObjectContext *context);
    // The year greeting column identifiers of the book are built against: the
    // root's reference year, else the calendar year.
    static int identifierBaseYear(vp::ManagedObjectContext *context);

    // Creates the history roots the book lacks and, when its greeting root
    // has no category, the default categories. True when anything was made.
    static bool createMasterTables(ContactXML *root);
    // At open: the master tables, then every contact's missing greeting
    // entries back to the oldest stored greeting year, with undo
    // registration and last-update stamping switched off meanwhile.
    // Returns the number of entries made.
    static qint64 updateHistory(ContactXML *root, vp::UndoManager *undo, int currentYear);
    // Every contact's missing entries for the years from next year back to
    // the oldest greeting year (at least the shown years). Returns the count.
    static qint64 updateGreetingItems(ContactXML *root, int currentYear);
    // The same for some contacts of the book only (pasted ones).
    static qint64 updateGreetingItems(ContactXML *root, int currentYear, const QList<ContactXMLItem *> &contacts);
    // The missing entries of one contact for the categories and the years
    // nextYear down over displayYears (capped, never before 1990).
    static qint64 createHistoryGreetingItemOn(ContactXMLItem *contact, int displayYears, int nextYear,
                                              const QList<vp::ManagedObject *> &categories, int currentYear);
    // Greeting entries are made when they are needed, not at open: a contact
    // without its entry for a category and year reads as if it had an empty
    // one. These make the missing entries of some contacts of one book (or of
    // every contact) for the book's reference year, as the whole book's were
    // once made at open: without last-update stamping, and without undo
    // registration or a change to save unless they are made for an edit that
    // is undone with them. Readers that go over entries call them first.
    enum class MadeEntries { Unrecorded, UndoneWithTheEdit };
    static qint64 makeGreetingItemsOn(const QList<ContactXMLItem *> &contacts,
                                      MadeEntries recording = MadeEntries::Unrecorded);
    static qint64 makeGreetingItemsOfBook(vp::ManagedObjectContext *context);
    // Before a search over the book's contacts: when the query's format
    // names the greeting entries, every contact's are made, so that a
    // condition on an empty entry matches as it does on a stored one.
    static void makeGreetingItemsForQuery(vp::ManagedObjectContext *context, const QString &predicateFormat);
    // The value an empty greeting entry holds for a property.
    static QVariant emptyGreetingValue(vp::ManagedObjectContext *context, const QString &property);
    // The smallest year of any greeting entry of the store; 0 without any.
    static int oldestGreetingYear(vp::ManagedObjectContext *context);
    // The greeting root's categories, by order number.
    static QList<vp::ManagedObject *> greetingCategories(vp::ManagedObjectContext *context);

    // Entity name ("HistoryGreetingItem", "HistoryGiftItem", ...) → list of
    // the contact's entries of that kind as copy dictionaries.
    static QVariantMap historyDictionaryForContactXMLItem(const ContactXMLItem *contact);
    // Categories found or made during one paste, by name, so that entries
    // of a category the book lacked share the one made for the first.
    using CategoryCache = QHash<QString, vp::ManagedObject *>;
    // Creates on the contact the entries of a history dictionary; greeting
    // entries find their category by "CategoryName" (made when missing).
    // A greeting entry without a category name is skipped (and counted in
    // skipped); at the category limit the contact's remaining greeting
    // entries are skipped. Unknown kinds and malformed entries are skipped.
    static QList<vp::ManagedObject *> loadHistoryDictionaryToContactXMLItem(const QVariantMap &history,
                                                                         ContactXMLItem *contact,
                                                                         CategoryCache *cache = nullptr,
                                                                         int *skipped = nullptr);
    // Gives a new contact its greeting entries (master tables first): one per
    // greeting category and year, from next year back over the book's number
    // of shown years; entries it has are kept. Returns the entries made.
    static QList<vp::ManagedObject *> fillHistoryContactXMLItem(ContactXMLItem *contact, int currentYear);
    // The greeting category of a category number (built-in 0..5 or n + 999), or null.
    static vp::ManagedObject *greetingCategoryForNumber(vp::ManagedObjectContext *context, int number);
    // The category of that name (the one first in order), or, with create,
    // a new user-defined one; null for no name or at the category limit.
    static vp::ManagedObject *findCategoryWithName(const QString &name, vp::ManagedObjectContext *context,
                                                   bool create);
    static vp::ManagedObject *createGreetingCategoryWithName(const QString &name, vp::ManagedObjectContext *context);
    static vp::ManagedObject *greetingCategoryNamed(vp::ManagedObjectContext *context, const QString &name)
    {
        return findCategoryWithName(name, context, true);
    }
    // The number for a new user-defined category: above every number the
    // given numbers hold and every number the book ever handed out, so that
    // a deleted category's columns never name a new one.
    static int priorityNumberForAppendingTo(const QList<int> &numbers, vp::ManagedObjectContext *context);
    // Records that numbers up to this one were handed out.
    static void noteCategoryNumberUsed(int number, vp::ManagedObjectContext *context);
    // The name of the user-defined greeting category numbered by the text
    // ("3" is the category of priority 1002); null for no text, a text that
    // is no number above 0, or no such category.
    static QString customGreetingCategoryNameFromNumberString(const QString &number,
                                                              vp::ManagedObjectContext *context);
    // The year of a column identifier: for a greeting column the base year
    // plus the signed number of its last three characters ("+01"); for a
    // legacy column ("rireki" + "Next", "Now" or 1..4 years back) the year
    // its slot stands for; 0 for any other identifier.
    static int getYearFromIdentifier(const QString &identifier, int currentYear);

private:
    // The missing entries of the contacts: a scan of their entries for what
    // they have (and, for the whole book, the oldest year), then the
    // entries made. Returns the count.
    static qint64 fillGreetingItems(ContactXML *root, int currentYear, const QList<ContactXMLItem *> &contacts,
                                    bool wholeBook);
};
