// A contact's greeting history in the XML address format, which has no place
// for it: extension items of type "Extended" in the contact's "Extension".
//
// Written: the base year ("vrxBaseYear"), then per category one status item
// of sixteen years ("X-NYCardHistory", "X-History1".."5": one hexadecimal
// digit a year, 4 × sent + received, then the year before the first) and,
// when the category has a memo in those years, one memo item
// ("X-NYCardComment", "X-Comment1".."5": the first year, then each year's
// "memo\creceived memo", all separated by "\m").
// Read: those two forms, and the per-category marks ("vrxNewYearCard" ...,
// "vrxMemo") and per-year records ("vrxHist1".."6") of earlier editions,
// whose marks are two bytes of Shift_JIS each ("出", "受", "喪", blanks).
// Items that cannot be read are skipped; the rest of the contact reads on.
// The six categories are the book's built-in ones, whatever they are called
// now; a book without a built-in category of a kind uses the one bearing its
// usual name.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <optional>

class ContactXMLItem;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

class KTContactXMLHistory {
public:
    // The book's categories of the six kinds, in the order of the status
    // items ("X-NYCardHistory", "X-History2", "X-History1", "X-History3" ...);
    // null for a kind the book lacks.
    using Categories = std::array<vp::ManagedObject *, 6>;
    static Categories bookCategories(vp::ManagedObjectContext *context);

    // The extension items of the contact's history for the base year, one
    // indented "ExtensionItem" a line, each line ended by "\n".
    static QString makeHistoryXMLForContact(const ContactXMLItem *contact, int baseYear, const Categories &categories);
    static QString makeHistoryXMLForContact(const ContactXMLItem *contact, int baseYear);
    // The status text of one category's greeting entries (any order) for the
    // sixteen years baseYear - 14 .. baseYear + 1.
    static QString greetingHistoryStr(const QList<const vp::ManagedObject *> &greetings, int baseYear);
    // The state of an outside mark: 0 for two blanks, 1 for "出" (sent) or
    // "受" (received), 2 for "喪"; none for any other text.
    static std::optional<int> itemStrToNum(const QString &mark, bool isSent);
    // The category of a status, memo or per-category item name; empty for others.
    static QString categoryNameFromElementString(const QString &name);

    // Reads the history items of one import into the book of the context.
    class Reader {
    public:
        // baseYear: the year items relate to until a base-year item comes.
        Reader(vp::ManagedObjectContext *context, int baseYear);
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        // Takes the item when its name is one of the history items (true),
        // reading what it can; false for any other name. The value is the
        // item's text as parsed.
        bool readItem(ContactXMLItem *contact, const QString &name, const QString &value);
        // The base year the items read so far relate to.
        int baseYear() const { return m_base; }
        // Whether the last base-year item read holds a usable year.
        bool sawBaseYear() const { return m_sawBase; }

    private:
        void setUpGreetingHistory(ContactXMLItem *c, const QString &value, const QString &name);
        void setUpGreetingHistoryMemo(ContactXMLItem *c, const QString &value, const QString &name);
        void setUpPerCategory(ContactXMLItem *c, const QString &value, const QString &name);
        void setUpPerCategoryMemos(ContactXMLItem *c, const QString &value);
        void setUpPerYear(ContactXMLItem *c, const QString &value, const QString &name);
        int numYearsToRead() const;
        // The book's category of the kind (an index into the six), or null.
        vp::ManagedObject *category(int index);
        // Makes the contact's missing entries of the categories for the years
        // newest back over count years.
        void createItems(ContactXMLItem *c, int count, int newest, const QList<vp::ManagedObject *> &categories);
        // The contact's entry of the category and year, or null.
        vp::ManagedObject *greeting(ContactXMLItem *c, vp::ManagedObject *category, int year);

        vp::ManagedObjectContext *m_context;
        int m_base;
        bool m_sawBase = false;
        Categories m_categories{};
        bool m_haveCategories = false;
        // The entries of the contact last looked at, by category and year.
        const ContactXMLItem *m_indexed = nullptr;
        QHash<QPair<const vp::ManagedObject *, int>, vp::ManagedObject *> m_index;
    };
};
