// The greeting history as extension items of the XML address format.
#include "KTContactXMLHistory.h"

#include "KTContactXML.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Util/KTDETextUtil.h"
#include "ContactXMLItem.h"
#include "HistoryGreetingCategoryBase.h"
#include "HistoryGreetingItemBase.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The year of a contact's greeting entry.
int yearOf(const vp::ManagedObject *entry)
{
    // An entry of another type counts as year 0, which lies before the sixteen years of a
    // present-day base, so such entries drop out without a check of their own.
    const auto *greeting = dynamic_cast<const HistoryGreetingItemBase *>(entry);
    return greeting ? greeting->year().toInt() : 0;
}

// The six categories and the names of their items, in writing order.
struct CategoryItems {
    // The category name is UTF-16 because it is Japanese; the item names are plain Latin-1 and are
    // picked by pointer to member, so one search serves all three columns.
    const char16_t *category;
    const char *status, *memo, *perCategory;
};
// The row number is the key shared by the whole code: it indexes Categories, byCategory and the
// reader's cached categories, equals a built-in category's editing priority, and is what the
// per-year record table refers to. Reordering rows breaks all of these. The digit in an item name
// is not the row: "X-History2" is row 1 and "X-History1" is row 2.
const CategoryItems kCategories[6] = {
    {u"年賀状", "X-NYCardHistory", "X-NYCardComment", "vrxNewYearCard"},
    {u"年賀状メール", "X-History2", "X-Comment2", "vrxNewYearMail"},
    {u"暑中見舞", "X-History1", "X-Comment1", "vrxSummerCard"},
    {u"暑中見舞メール", "X-History3", "X-Comment3", "vrxSummerMail"},
    {u"その他", "X-History4", "X-Comment4", "vrxOtherCard"},
    {u"その他メール", "X-History5", "X-Comment5", "vrxOtherMail"},
};

// The years a status or memo item covers: base - 14 .. base + 1.
constexpr int kWindowYears = 16;
// Memos are cut to this many characters when read.
constexpr int kMemoLength = 30;
// The first year a greeting entry is kept for.
constexpr int kFirstYear = KTCMHistoryDataManager::FirstGreetingYear;

// Both separators are two characters, a backslash and a letter. MemoSeparator stands between
// years, MemoSplit between the sent and the received memo of one year.
const QString MemoSeparator = QStringLiteral("\\m");
const QString MemoSplit = QStringLiteral("\\c");

// An exact, case-sensitive comparison, stricter than the patterns in readItem; the setUp methods
// rely on the -1 to drop names that merely resemble an item's.
int categoryIndex(const QString &name, const char *CategoryItems::*field)
{
    for (int i = 0; i < 6; ++i)
        if (name == QLatin1String(kCategories[i].*field))
            return i;
    return -1;
}

// The index is not checked, so it must be 0 to 5; callers pass a loop counter or a categoryIndex
// result already tested for -1.
QString categoryName(int index) { return QString::fromUtf16(kCategories[index].category); }

// The value is escaped but the name goes in as it stands, so names must be constants free of
// markup characters, as those of the table are.
QString historyLine(const QString &name, const QString &value)
{
    // One item a line, indented as a pretty-printed child of "Extension".
    return QStringLiteral("    <ExtensionItem extensionType=\"Extended\" name=\"") + name +
           QStringLiteral("\" xml:lang=\"ja-JP\">") + KTContactXML::escapeString(value) +
           QStringLiteral("</ExtensionItem>\n");
}

// The clamp keeps 4 * sent + received at 15 or less, which greetingHistoryStr needs to index its
// sixteen hex digits.
int state(const vp::ManagedObject *greeting, const QString &key)
{
    // Two bits each in a status digit.
    return std::clamp(greeting->valueForKey(key).toInt(), 0, 3);
}

QString textOf(const vp::ManagedObject *o, const QString &key) { return o->valueForKey(key).toString(); }

// Up to kMemoLength characters, never splitting a character.
QString cutMemo(const QString &memo) { return KTDETextUtil::substringWithNumOfChars(memo, kMemoLength); }

// The outside marks of states 0, 1 and 2.
const QString &blankMark()
{
    // Two spaces take two bytes in Shift_JIS, the same as one kanji mark, which keeps the
    // fixed-width records aligned.
    static const QString m = QStringLiteral("  ");
    return m;
}

QString decodeShiftJIS(const QByteArray &bytes)
{
    return vp::TextEncoding::decode(bytes, vp::Encoding::ShiftJIS, nullptr, true);
}

// A whole number of the text, or none.
std::optional<int> number(const QString &text)
{
    // The flag matters because toInt gives 0 for garbage, which could otherwise pass for a real
    // number; callers test for none instead.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// Tries the status, memo and per-category columns in turn; as no name occurs in two columns, their
// order does not affect the result. "X-Comment3" is found in row 3 and gives the summer mail
// category; an unknown name gives a null string.
QString KTContactXMLHistory::categoryNameFromElementString(const QString &name)
{
    for (const char *CategoryItems::*field : {&CategoryItems::status, &CategoryItems::memo, &CategoryItems::perCategory})
        if (const int i = categoryIndex(name, field); i >= 0)
            return categoryName(i);
    return QString();
}

// The mark for 1 depends on the direction, while the blank and the mourning mark mean the same in
// both. A sent mark in a received field therefore gives none, which the callers here store as 0.
std::optional<int> KTContactXMLHistory::itemStrToNum(const QString &mark, bool isSent)
{
    if (mark == blankMark())
        return 0;
    if (mark == (isSent ? QStringLiteral("出") : QStringLiteral("受")))
        return 1;
    if (mark == QStringLiteral("喪"))
        return 2;
    return std::nullopt;
}

// Builds sixteen hex digits, oldest year first, followed by the year before the first digit. With
// baseYear 2024 the digits cover 2010 to 2025 and the text ends in 2009; an entry of 2025 with
// sent 1 and received 2 becomes the last digit, 6. setUpGreetingHistory accepts exactly 20
// characters, so the closing year has to have four digits.
QString KTContactXMLHistory::greetingHistoryStr(const QList<const vp::ManagedObject *> &greetings, int baseYear)
{
    const int first = baseYear - 14;
    QList<int> digits(kWindowYears, 0);
    QList<bool> seen(kWindowYears, false);
    for (const vp::ManagedObject *g : greetings) {
        const int i = yearOf(g) - first;
        // Of several entries for one year the first wins. A separate flag is needed because digit
        // 0 is also a valid state of an entry already seen.
        if (i < 0 || i >= kWindowYears || seen[i])
            continue;
        seen[i] = true;
        digits[i] = 4 * state(g, QStringLiteral("sent")) + state(g, QStringLiteral("recieved"));
    }
    QString out;
    out.reserve(20);
    for (int d : digits)
        out += QChar(u"0123456789ABCDEF"[d]);
    return out + QString::number(baseYear - 15);
}

KTContactXMLHistory::Categories KTContactXMLHistory::bookCategories(vp::ManagedObjectContext *context)
{
    Categories out{};
    // The braces set all six slots to null, which the search below reads as "not found yet" and
    // which is the answer without a context.
    if (!context)
        return out;
    // The built-in category of each kind (its editing priority is the kind's
    // number), as the user may have renamed it; else the one of the usual name.
    std::array<qint64, 6> order{};
    for (vp::ManagedObject *cat : KTCMHistoryDataManager::greetingCategories(context)) {
        const auto *category = dynamic_cast<const HistoryGreetingCategoryBase *>(cat);
        if (!category || category->isDeleted() || category->isUserDefined().toBool())
            continue;
        const int p = category->priorityForEditing().toInt();
        const qint64 o = category->orderNumber().toLongLong();
        // The range test guards the array index, and testing the slot first means order[p] is
        // compared only once it has been set. The lowest order number wins; on a tie the earlier
        // category stays.
        if (p >= 0 && p < 6 && (!out[p] || o < order[p])) {
            out[p] = cat;
            order[p] = o;
        }
    }
    // A slot still null after this is harmless to the writer: no entry matches it, so its status
    // item is all zeros. The reader skips items of such a category.
    for (int i = 0; i < 6; ++i)
        if (!out[i])
            out[i] = KTCMHistoryDataManager::findCategoryWithName(categoryName(i), context, false);
    return out;
}

QString KTContactXMLHistory::makeHistoryXMLForContact(const ContactXMLItem *contact, int baseYear)
{
    // Looks the categories up anew on each call; when writing many contacts, fetch them once with
    // bookCategories and use the overload below.
    return makeHistoryXMLForContact(contact, baseYear,
                                    bookCategories(contact ? contact->managedObjectContext() : nullptr));
}

QString KTContactXMLHistory::makeHistoryXMLForContact(const ContactXMLItem *contact, int baseYear,
                                                      const Categories &categories)
{
    // The base year must come first, since the reader works out the years of the following items
    // from the last base year it has read.
    QString out = historyLine(QStringLiteral("vrxBaseYear"), QString::number(baseYear));
    if (!contact)
        return out;
    // The contact's entries of each category within the sixteen years.
    QList<const vp::ManagedObject *> byCategory[6];
    for (const vp::ManagedObject *g : contact->toMany(QStringLiteral("historyGreetingItems"))) {
        if (g->isDeleted())
            continue;
        const vp::ManagedObject *cat = g->toOne(QStringLiteral("historyGreetingCategory"));
        if (!cat || cat->isDeleted())
            continue;
        const int y = yearOf(g);
        if (y < baseYear - 14 || y > baseYear + 1)
            continue;
        // Categories are compared by identity, not by name, so a renamed built-in category is
        // still written under its fixed item name. Entries of a category in none of the six slots
        // are left out.
        for (int i = 0; i < 6; ++i)
            if (cat == categories[i])
                byCategory[i] << g;
    }
    // The sort is stable so that entries of the same year keep the contact's order; the status
    // digit and the memo, both taken from the first entry of a year, then come from the same one.
    for (auto &list : byCategory)
        std::stable_sort(list.begin(), list.end(), [](const vp::ManagedObject *a, const vp::ManagedObject *b) {
            return yearOf(a) < yearOf(b);
        });
    // All six status items are written, even when a category has no entries and its digits are all
    // 0.
    for (int i = 0; i < 6; ++i)
        out += historyLine(QLatin1String(kCategories[i].status), greetingHistoryStr(byCategory[i], baseYear));
    // From 1014 on the first year of the memo items, baseYear - 14, has four digits (1014 gives
    // 1000); for earlier bases the memo items are left out.
    if (baseYear < 1014)
        return out;
    for (int i = 0; i < 6; ++i) {
        // The list ends up with 17 parts: the first year, then one part for each of the sixteen
        // years. For base 2024 it starts with 2010 and its last part belongs to 2025.
        QStringList parts{QString::number(baseYear - 14)};
        bool anyMemo = false;
        for (int y = baseYear - 14; y <= baseYear + 1; ++y) {
            const auto it = std::find_if(byCategory[i].cbegin(), byCategory[i].cend(), [y](const vp::ManagedObject *g) {
                return yearOf(g) == y;
            });
            const QString sent = it != byCategory[i].cend() ? textOf(*it, QStringLiteral("memo")) : QString();
            const QString received = it != byCategory[i].cend() ? textOf(*it, QStringLiteral("memoRecieved")) : QString();
            if (sent.isEmpty() && received.isEmpty()) {
                // A year without memos still adds an empty part, because the reader tells the year
                // by position and refuses any other number of parts.
                parts << QString();
            } else {
                anyMemo = true;
                parts << sent + MemoSplit + received;
            }
        }
        if (anyMemo)
            out += historyLine(QLatin1String(kCategories[i].memo), parts.join(MemoSeparator));
    }
    return out;
}

KTContactXMLHistory::Reader::Reader(vp::ManagedObjectContext *context, int baseYear)
    : m_context(context), m_base(baseYear)
{
}

KTContactXMLHistory::Reader::~Reader() = default;

// Returns true for every name recognised as a history item, even when its value is then rejected
// and changes nothing; false leaves the item to the caller. Items are applied at once, so a base
// year affects just the items read after it.
bool KTContactXMLHistory::Reader::readItem(ContactXMLItem *contact, const QString &name, const QString &value)
{
    if (name == QLatin1String("vrxHistBaseYear") || name == QLatin1String("vrxBaseYear")) {
        // A year no greeting entry can have (0 from old files, garbage) makes
        // the items after it unreadable, as their years are unknown; it never
        // becomes the book's year.
        const std::optional<int> y = number(value);
        // The lower bound is one less than the first year kept because the items reach one year
        // past the base: such a base still has one usable year.
        m_base = y && *y >= kFirstYear - 1 && *y <= 9999 ? *y : 0;
        m_sawBase = m_base > 0;
        return true;
    }
    // The patterns match anywhere in the name and only choose the method. "X-History7" is taken as
    // a status item, finds no row in the table and is dropped there.
    static const QRegularExpression perYear(QStringLiteral("vrxHist\\d"));
    static const QRegularExpression perCategory(QStringLiteral("vrx(NewYear|Summer|Other)(Card|Mail)"));
    static const QRegularExpression status(QStringLiteral("X-NYCardHistory|X-History(\\d)"));
    static const QRegularExpression memo(QStringLiteral("X-NYCardComment|X-Comment(\\d)"));
    if (perYear.match(name).hasMatch())
        setUpPerYear(contact, value, name);
    else if (perCategory.match(name).hasMatch())
        setUpPerCategory(contact, value, name);
    else if (status.match(name).hasMatch())
        setUpGreetingHistory(contact, value, name);
    else if (name.contains(QLatin1String("vrxMemo")))
        setUpPerCategoryMemos(contact, value);
    else if (memo.match(name).hasMatch())
        setUpGreetingHistoryMemo(contact, value, name);
    else
        return false;
    return true;
}

vp::ManagedObject *KTContactXMLHistory::Reader::category(int index)
{
    if (index < 0 || index >= 6)
        return nullptr;
    // The cached categories are looked up again when the wanted one is missing or has been deleted
    // since, so a stale pointer is not handed out on that account.
    vp::ManagedObject *cat = m_categories[size_t(index)];
    if (!m_haveCategories || !cat || cat->isDeleted()) {
        m_categories = bookCategories(m_context);
        m_haveCategories = true;
        cat = m_categories[size_t(index)];
    }
    return cat;
}

void KTContactXMLHistory::Reader::createItems(ContactXMLItem *c, int count, int newest,
                                              const QList<vp::ManagedObject *> &categories)
{
    // New entries are not in the index built for this contact, so it is discarded and greeting()
    // rebuilds it; otherwise the entries just created would not be found.
    if (KTCMHistoryDataManager::createHistoryGreetingItemOn(c, count, newest, categories, std::max(m_base, newest)) > 0 &&
        m_indexed == c)
        m_indexed = nullptr;
}

vp::ManagedObject *KTContactXMLHistory::Reader::greeting(ContactXMLItem *c, vp::ManagedObject *category, int year)
{
    // The index by category and year is kept for one contact at a time, so filling sixteen years
    // does not walk the contact's entries sixteen times. A pair without an entry gives null, which
    // callers skip.
    if (m_indexed != c) {
        m_index.clear();
        for (vp::ManagedObject *g : c->toMany(QStringLiteral("historyGreetingItems")))
            if (!g->isDeleted())
                m_index.insert({g->toOne(QStringLiteral("historyGreetingCategory")),
                                yearOf(g)},
                               g);
        m_indexed = c;
    }
    return m_index.value({category, year});
}

int KTContactXMLHistory::Reader::numYearsToRead() const
{
    if (m_base < kFirstYear - 1)
        return 0;
    const HistoryGreetingBase *root = KTCMHistoryDataManager::greetingRoot(m_context);
    const int shown = root ? root->numberOfYearsToShow().toInt() : 0;
    // Years are read downwards from m_base + 1, and the cap stops them at kFirstYear: a base of
    // kFirstYear + 1 allows at most three. Without a greeting root nothing is read.
    return std::max(0, std::min(shown, m_base - (kFirstYear - 2)));
}

void KTContactXMLHistory::Reader::setUpGreetingHistory(ContactXMLItem *c, const QString &value, const QString &name)
{
    const int index = categoryIndex(name, &CategoryItems::status);
    if (value.size() != 20 || index < 0)
        return;
    // This is the year before the first digit, so digit i belongs to year *b + i + 1. A text
    // ending in 2009 covers 2010 to 2025.
    const std::optional<int> b = number(value.right(4));
    const int now = m_base;
    if (!b || *b > now)
        return;
    // Entries are not made beyond the year after the base, even if the text reaches further.
    const int newest = std::min(*b + 16, now + 1);
    vp::ManagedObject *cat = category(index);
    if (newest < kFirstYear || !cat)
        return;
    createItems(c, kWindowYears, newest, {cat});
    for (int i = 0; i < kWindowYears; ++i) {
        if (*b + i <= kFirstYear - 2)
            continue;
        if (*b + i > now)
            break;
        vp::ManagedObject *g = greeting(c, cat, *b + i + 1);
        if (!g)
            continue;
        // A character that is no hex digit counts as 0. The shifts below undo 4 * sent + received:
        // 6 gives sent 1 and received 2.
        const int digit = std::max(0, QStringView(value).mid(i, 1).toInt(nullptr, 16));
        g->setValueForKey(digit >> 2, QStringLiteral("sent"));
        g->setValueForKey(digit & 3, QStringLiteral("recieved"));
    }
}

void KTContactXMLHistory::Reader::setUpGreetingHistoryMemo(ContactXMLItem *c, const QString &value,
                                                           const QString &name)
{
    if (value.isEmpty())
        return;
    // The full-width backslash forms are first turned into the plain ones, so both spellings split
    // alike.
    const QStringList parts = QString(value)
                                  .replace(QStringLiteral("＼m"), MemoSeparator)
                                  .replace(QStringLiteral("＼c"), MemoSplit)
                                  .split(MemoSeparator);
    if (parts.size() != kWindowYears + 1)
        return;
    const std::optional<int> a = number(parts.first());
    const int now = m_base;
    if (!a || *a > now)
        return;
    // Here the leading number is the first year itself, not the year before it as in the status
    // item, hence 15 instead of 16 and no + 1 in the loop.
    const int newest = std::min(now + 1, *a + 15);
    const int index = categoryIndex(name, &CategoryItems::memo);
    vp::ManagedObject *cat = index >= 0 ? category(index) : nullptr;
    if (newest < kFirstYear || !cat)
        return;
    createItems(c, kWindowYears, newest, {cat});
    for (int i = 0; i < kWindowYears; ++i) {
        if (*a + i <= kFirstYear - 1)
            continue;
        if (*a + i > now + 1)
            break;
        vp::ManagedObject *g = greeting(c, cat, *a + i);
        if (!g)
            continue;
        const QString &part = parts.at(i + 1);
        // Without the inner separator the whole part is the sent memo and the received one stays
        // as it was. An empty part thus clears the sent memo alone.
        const qsizetype split = part.indexOf(MemoSplit);
        g->setValueForKey(cutMemo(split < 0 ? part : part.left(split)), QStringLiteral("memo"));
        if (split >= 0)
            g->setValueForKey(cutMemo(part.mid(split + MemoSplit.size())), QStringLiteral("memoRecieved"));
    }
}

void KTContactXMLHistory::Reader::setUpPerCategory(ContactXMLItem *c, const QString &value, const QString &name)
{
    const int index = categoryIndex(name, &CategoryItems::perCategory);
    if (value.isEmpty() || index < 0)
        return;
    vp::ManagedObject *cat = category(index);
    const int n = numYearsToRead();
    if (!cat || n < 1)
        return;
    // The value is cut by Shift_JIS bytes, as a blank is two characters but a kanji mark one,
    // while both take two bytes. Each year uses four bytes, sent then received, newest year first:
    // with base 2024 bytes 0 to 3 are 2025 and bytes 4 to 7 are 2024.
    const QByteArray bytes = vp::TextEncoding::encode(value, vp::Encoding::ShiftJIS, nullptr, true);
    createItems(c, n, m_base + 1, {cat});
    for (int k = 0; k < n && 4 * k + 4 <= bytes.size(); ++k) {
        vp::ManagedObject *g = greeting(c, cat, m_base + 1 - k);
        if (!g)
            continue;
        g->setValueForKey(itemStrToNum(decodeShiftJIS(bytes.mid(4 * k, 2)), true).value_or(0), QStringLiteral("sent"));
        g->setValueForKey(itemStrToNum(decodeShiftJIS(bytes.mid(4 * k + 2, 2)), false).value_or(0),
                          QStringLiteral("recieved"));
    }
}

void KTContactXMLHistory::Reader::setUpPerCategoryMemos(ContactXMLItem *c, const QString &value)
{
    if (value.isEmpty())
        return;
    vp::ManagedObject *cat = category(0);
    const int n = numYearsToRead();
    if (!cat || n < 1)
        return;
    // Two lines a year, the sent memo then the received one, starting at m_base + 1 and going
    // back; they belong to the New Year card category. If the text ends after a sent line, that
    // year's received memo is left alone.
    const QStringList lines = value.split(QLatin1Char('\n'));
    createItems(c, n, m_base + 1, {cat});
    for (int k = 0; k < n && 2 * k < lines.size(); ++k) {
        vp::ManagedObject *g = greeting(c, cat, m_base + 1 - k);
        if (!g)
            continue;
        g->setValueForKey(lines.at(2 * k), QStringLiteral("memo"));
        if (2 * k + 1 < lines.size())
            g->setValueForKey(lines.at(2 * k + 1), QStringLiteral("memoRecieved"));
    }
}

void KTContactXMLHistory::Reader::setUpPerYear(ContactXMLItem *c, const QString &value, const QString &name)
{
    // The eight fields of a record: category (index into kCategories), bytes, what they set.
    enum Field { Sent, Received, Memo, MemoReceived };
    struct RecordField {
        int category, bytes;
        Field field;
    };
    // The widths add up to 20 bytes, read in this order without gaps. Categories 0, 2 and 4 are
    // the card rows; the record holds nothing for the mail rows.
    static const RecordField fields[8] = {{0, 2, Sent},     {2, 2, Sent},     {4, 2, Sent}, {0, 2, Received},
                                          {2, 2, Received}, {4, 2, Received}, {0, 4, Memo}, {0, 4, MemoReceived}};
    const QByteArray bytes = vp::TextEncoding::encode(value, vp::Encoding::ShiftJIS, nullptr, true);
    const int n = numYearsToRead();
    QList<vp::ManagedObject *> categories;
    for (int i = 0; i < 6; ++i)
        if (vp::ManagedObject *cat = category(i))
            categories << cat;
    if (n >= 1 && !categories.isEmpty())
        createItems(c, n, m_base + 1, categories);
    static const QRegularExpression digit(QStringLiteral("vrxHist(\\d)"));
    const int slot = digit.match(name).captured(1).toInt();
    // Slots 1 to 6 run from four years before the base to one after: with base 2024, "vrxHist1" is
    // 2020 and "vrxHist6" is 2025. Any other digit means the base year.
    const int year = m_base + (slot >= 1 && slot <= 6 ? slot - 5 : 0);
    qsizetype at = 0;
    for (const RecordField &f : fields) {
        // A short record ends here; fields not reached keep their values.
        if (at + f.bytes > bytes.size())
            break;
        const QString text = decodeShiftJIS(bytes.mid(at, f.bytes));
        // The position moves on before the entry is looked up, so a missing category or entry does
        // not shift the fields after it.
        at += f.bytes;
        vp::ManagedObject *cat = category(f.category);
        vp::ManagedObject *g = cat ? greeting(c, cat, year) : nullptr;
        if (!g)
            continue;
        switch (f.field) {
        case Sent: g->setValueForKey(itemStrToNum(text, true).value_or(0), QStringLiteral("sent")); break;
        case Received: g->setValueForKey(itemStrToNum(text, false).value_or(0), QStringLiteral("recieved")); break;
        case Memo: g->setValueForKey(text, QStringLiteral("memo")); break;
        case MemoReceived: g->setValueForKey(text, QStringLiteral("memoRecieved")); break;
        }
    }
}
