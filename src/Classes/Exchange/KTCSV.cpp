/*
 * Turns contacts into delimited text and delimited text into contacts. Export goes through
 * exportParts(), which sorts the chosen contacts and builds a line for each from fieldValue() and
 * quoted(). Import reads its source twice in readRecords(), first to count and check the records,
 * then to hand them over one by one; RecordsReader passes them on as an import reader and
 * RecordFiller writes their cells into a contact through applyTitleRule(). The two directions must
 * agree on separators: names of joint persons are joined by a slash, their dates and the values of
 * slot items by a semicolon. Columns in an assignment count from 1.
 */
#include "KTCSV.h"
#include "KTCSVFormulaGuard.h"

#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "KTCMModelSupport.h"
#include "KTCSVItemKeys.h"
#include "KTCSVSplitter.h"
#include "KTCMCSVFiles.h"
#include "KTCMContactLimit.h"
#include "KTImportReader.h"
#include "PhoneItem.h"
#include "SocialItem.h"
#include "URLItem.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Classes/Util/KTDateUtil.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QChar kIdeographicSpace(0x3000);

// Keys written as the attribute's plain text.
bool isPlainTextKey(const QString &key)
{
    // The list serves both directions but not alike: fieldValue() asks it first and writes these
    // attributes as they are, while applyTitleRule() asks it last, after the rules for post codes,
    // address lines, names and the print location. A key added here is exported at once, yet an
    // earlier rule may still change it on import.
    static const QStringList keys = {
        u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs, u"firstNamePronunciation"_qs,
        u"middleName"_qs, u"middleNamePronunciation"_qs, u"honorificName"_qs, u"nickName"_qs, u"formerName"_qs,
        u"defaultPrintTargetLocation"_qs, u"homePostCode"_qs, u"homeAddressLine1"_qs, u"homeAddressLine2"_qs,
        u"homeAddressLine3"_qs, u"officePostCode"_qs, u"officeAddressLine1"_qs, u"officeAddressLine2"_qs,
        u"officeAddressLine3"_qs, u"etcPostCode"_qs, u"etcAddressLine1"_qs, u"etcAddressLine2"_qs,
        u"etcAddressLine3"_qs, u"organizationNamePronunciation"_qs, u"organizationName"_qs,
        u"departmentLine1"_qs, u"departmentLine2"_qs, u"jobTitle"_qs, u"memoLine1"_qs, u"memoLine2"_qs,
        u"memoLine3"_qs, u"memoLine4"_qs, u"memoLine5"_qs, u"hobby"_qs, u"personality"_qs};
    return keys.contains(key);
}

QString text(const vp::ManagedObject *o, const QString &key)
{
    // A null object and an unset attribute both read as empty text, so callers need no check of
    // their own.
    return o ? o->valueForKey(key).toString() : QString();
}

// "山田", "", "太郎" -> "山田　太郎": parts joined by U+3000, trimmed of it.
QString composed(const QString &last, const QString &middle, const QString &first)
{
    QString s;
    if (!last.isEmpty())
        s += last + kIdeographicSpace;
    if (!middle.isEmpty())
        s += middle + kIdeographicSpace;
    s += first;
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == kIdeographicSpace)
        ++b;
    while (e > b && s.at(e - 1) == kIdeographicSpace)
        --e;
    return s.mid(b, e - b);
}

const char *const kLocations[3] = {"home", "office", "etc"};

// The slot kinds by the suffix of their keys.
enum class SlotKind { Phone, InstantMessage, EMail, Url, Social, None };

// Splits a key into place and kind: "officeEMailItems" starts with "office", the rest is
// "EMailItems", so location becomes 1 and the result is EMail. The rest must match in full;
// "homePostCode" has a known prefix but gives None, and location is then left as the caller set
// it.
SlotKind slotKindOfKey(const QString &key, int *location)
{
    static const struct {
        const char *suffix;
        SlotKind kind;
    } kinds[] = {{"PhoneItems", SlotKind::Phone}, {"InstantMessageItems", SlotKind::InstantMessage},
                 {"EMailItems", SlotKind::EMail}, {"UrlItems", SlotKind::Url}, {"SocialItems", SlotKind::Social}};
    for (int l = 0; l < 3; ++l) {
        const QString prefix = QString::fromLatin1(kLocations[l]);
        if (!key.startsWith(prefix))
            continue;
        for (const auto &k : kinds)
            if (key.mid(prefix.size()) == QLatin1String(k.suffix)) {
                *location = l;
                return k.kind;
            }
    }
    return SlotKind::None;
}

// The slot layout of a location's slot object of the kind; null when the
// object is of another kind.
const KTCMSlotLayout *layoutOf(const vp::ManagedObject *o, SlotKind kind)
{
    switch (kind) {
    case SlotKind::Phone:
        if (auto *p = dynamic_cast<const PhoneItem *>(o))
            return &p->slotLayout();
        break;
    case SlotKind::InstantMessage:
        if (auto *p = dynamic_cast<const InstantMessageItem *>(o))
            return &p->slotLayout();
        break;
    case SlotKind::EMail:
        if (auto *p = dynamic_cast<const EMailItem *>(o))
            return &p->slotLayout();
        break;
    case SlotKind::Url:
        if (auto *p = dynamic_cast<const URLItem *>(o))
            return &p->slotLayout();
        break;
    case SlotKind::Social:
        if (auto *p = dynamic_cast<const SocialItem *>(o))
            return &p->slotLayout();
        break;
    case SlotKind::None:
        break;
    }
    return nullptr;
}

KTCMMultiValue slotValues(const vp::ManagedObject *o, SlotKind kind)
{
    // No layout, for a missing object or one of another class, reads as no values, so the exported
    // field is empty.
    const KTCMSlotLayout *layout = layoutOf(o, kind);
    return layout ? KTCMSlot::getMultiValue(o, *layout) : KTCMMultiValue();
}

void addSlotValue(vp::ManagedObject *o, SlotKind kind, const QString &value, const QString &label)
{
    // dynamic_cast gives null for a null object too, so the return below also covers a missing
    // object before it is used.
    const KTCMSlotLayout *layout = layoutOf(o, kind);
    if (!layout)
        return;
    // A new contact's first slot may hold a preset label without a value;
    // the first imported value takes that slot, or it would be hidden behind
    // an empty first slot.
    if (o->valueForKey(KTCMSlot::valueKey(*layout, 1)).toString().isEmpty())
        o->setValueForKey(QVariant(), KTCMSlot::labelKey(*layout, 1));
    KTCMSlot::addValue(o, *layout, value, label);
}

QString joined(const KTCMMultiValue &mv, QChar separator, const std::function<QString(const QVariant &)> &format)
{
    // An empty result of format still takes its place between separators, so later values keep
    // their position: a date that cannot be shown in the middle of three gives
    // "2001.02.03;;2005.06.07".
    QStringList parts;
    for (int i = 0; i < mv.count(); ++i)
        parts << format(mv.valueAtIndex(i));
    return parts.join(separator);
}

QString plain(const QVariant &v)
{
    return v.toString();
}

QString dateText(const QVariant &v, const QString &format)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? KTDateUtil::dayOf(d).toString(format) : QString();
}

// "山田　太郎" / "山田 花 子 太郎" -> family, middle, given.
void setComposedName(ContactXMLItem *c, const QString &value, const char *last, const char *middle, const char *first)
{
    QString s = value;
    // Both kinds of space separate the parts, so names written by composed() with U+3000 can be
    // split again. Empty parts are kept: two spaces in a row give three parts with an empty middle
    // one. With one or two parts the middle name is not touched.
    s.replace(kIdeographicSpace, u' ');
    const QStringList parts = s.split(u' ');
    auto set = [c](const char *key, const QString &v) { c->setValueForKey(v, QString::fromLatin1(key)); };
    if (parts.size() == 1) {
        set(last, parts.at(0));
    } else if (parts.size() == 2) {
        set(last, parts.at(0));
        set(first, parts.at(1));
    } else {
        set(last, parts.first());
        set(first, parts.last());
        set(middle, parts.mid(1, parts.size() - 2).join(u' '));
    }
}

QString normalizedPostCode(const QString &value)
{
    // Compatibility normalisation turns fullwidth digits and the ideographic space into ASCII; the
    // loop then maps dashes and the long vowel mark, often typed in place of a hyphen. "１２３ー４５６７"
    // becomes "123-4567". No hyphen is added where the text has none.
    QString s = value.normalized(QString::NormalizationForm_KC);
    for (QChar &ch : s)
        if (ch == QChar(0x2010) || ch == QChar(0x2011) || ch == QChar(0x2012) || ch == QChar(0x2013)
            || ch == QChar(0x2014) || ch == QChar(0x2015) || ch == QChar(0x2212) || ch == QChar(0x30FC)
            || ch == QChar(0xFF70))
            ch = u'-';
    return s.trimmed();
}

QString firstOf(const QString &s)
{
    return s.isEmpty() ? QString() : s.left(1);
}

// Writes one imported value to the contact by the rule of its item. Order matters: slot items
// return first, and the special rules stand before the final branch for plain text, because
// isPlainTextKey() also holds keys with a rule of their own. Rules using setIfAny or a validity
// check leave the attribute alone on empty or unfit input; those using set overwrite it even with
// empty text.
void applyTitleRule(ContactXMLItem *c, const QString &key, const QString &value)
{
    const QString title = KTCSVItemKeys::title(key);
    auto set = [c](const QString &k, const QString &v) { c->setValueForKey(v, k); };
    auto setIfAny = [c](const QString &k, const QString &v) {
        if (!v.isEmpty())
            c->setValueForKey(v, k);
    };
    int location = 0;
    const SlotKind slot = slotKindOfKey(key, &location);
    if (slot != SlotKind::None) {
        // Either semicolon, ASCII or fullwidth, separates values: the first is turned into the
        // second and the text split there. "03-1111-2222;090-3333-4444" adds two phone values,
        // labelled 電話 and 携帯電話 by checkTelType(); the other kinds get one fixed label. Empty parts
        // add nothing.
        QString s = value;
        s.replace(u';', QChar(0xFF1B));
        vp::ManagedObject *o = c->toOne(key);
        static const QHash<int, QString> labels = {{int(SlotKind::InstantMessage), u"選択なし"_qs},
                                                   {int(SlotKind::EMail), u"E-mail"_qs},
                                                   {int(SlotKind::Url), u"URL"_qs},
                                                   {int(SlotKind::Social), u"Twitter"_qs}};
        for (const QString &part : s.split(QChar(0xFF1B))) {
            if (part.isEmpty() || !o)
                continue;
            addSlotValue(o, slot, part,
                         slot == SlotKind::Phone ? KTCSV::checkTelType(part) : labels.value(int(slot)));
        }
        return;
    }
    if (key == u"compNamePronunciation"_qs) {
        setComposedName(c, value, "lastNamePronunciation", "middleNamePronunciation", "firstNamePronunciation");
    } else if (key == u"compName"_qs) {
        setComposedName(c, value, "lastName", "middleName", "firstName");
    } else if (key.endsWith(u"PostCode"_qs)) {
        setIfAny(key, normalizedPostCode(value));
    } else if (key.contains(u"AddressLine"_qs)) {
        set(key, KTCSV::appendingAddressLineStr(value));
    } else if (key == u"jointNameItems"_qs || key == u"CSV_jointNamePronunciation"_qs
               || key == u"jointHonorificName"_qs || key == u"CSV_jointNameDateOfBirth"_qs) {
        auto *joint = dynamic_cast<JointNameItem *>(c->toOne(u"jointNameItems"_qs));
        if (!joint)
            return;
        // Dates are split at semicolons and the other joint items at slashes, in ASCII or
        // fullwidth form, matching what fieldValue() writes.
        const bool dates = key == u"CSV_jointNameDateOfBirth"_qs;
        QString s = value;
        s.replace(dates ? QChar(0xFF1B) : QChar(0xFF0F), dates ? u';' : u'/');
        const QStringList parts = s.split(dates ? u';' : u'/');
        // The part's position decides the slot, from 1, so names, readings, honorifics and dates
        // from separate columns meet in the same slot. Parts beyond SlotCount are dropped. A date
        // that does not parse is skipped without moving the later ones: the third date still goes
        // to slot 3.
        for (int i = 1; i <= std::min<int>(int(parts.size()), JointNameItem::SlotCount); ++i) {
            const QString part = parts.at(i - 1);
            if (dates) {
                const QDate d = QDate::fromString(part, u"yyyy.MM.dd"_qs);
                if (d.isValid())
                    joint->setDateOfBirthAtIndexValue(i, d.startOfDay());
            } else if (key == u"jointNameItems"_qs) {
                joint->setValueForKey(part, u"name%1"_qs.arg(i));
                if (i <= 5)
                    joint->setValueForKey(true, u"isToPrint%1"_qs.arg(i));
            } else {
                joint->setValueForKey(part, (key == u"jointHonorificName"_qs ? u"honorificName%1"_qs
                                                                               : u"namePronunciation%1"_qs)
                                                .arg(i));
            }
        }
    } else if (key == u"defaultPrintTargetLocation"_qs) {
        // Only the first character counts, so "自宅住所" gives 自宅. Other text sets nothing, which lets
        // RecordFiller::fill() choose a location afterwards if the contact has none.
        const QString f = firstOf(value);
        if (f == u"自"_qs)
            set(key, u"自宅"_qs);
        else if (f == u"会"_qs)
            set(key, u"会社"_qs);
        else if (f == u"そ"_qs)
            set(key, u"その他"_qs);
    } else if (key == u"dateOfBirth"_qs) {
        const QDate d = QDate::fromString(value, u"yyyy/MM/dd"_qs);
        if (d.isValid())
            c->setDateOfBirth(d.startOfDay());
    } else if (key == u"sex"_qs) {
        // "Male" and "男性" both give 男 by their first character. Text without a match, even an
        // empty cell, is stored as 選択なし; so the 未設定 that fieldValue() writes for an unset value
        // comes back as 選択なし. The blood type below falls back the same way.
        const QString f = firstOf(value);
        if (QStringList{u"M"_qs, u"m"_qs, u"Ｍ"_qs, u"ｍ"_qs, u"男"_qs}.contains(f))
            set(key, u"男"_qs);
        else if (QStringList{u"F"_qs, u"f"_qs, u"Ｆ"_qs, u"ｆ"_qs, u"女"_qs}.contains(f))
            set(key, u"女"_qs);
        else
            set(key, u"選択なし"_qs);
    } else if (key == u"bloodType"_qs) {
        // AB is tested before A, since "AB" also starts with "A" and would otherwise be stored as
        // A型.
        if (value.startsWith(u"AB"_qs) || value.startsWith(u"ab"_qs))
            set(key, u"AB型"_qs);
        else if (value.startsWith(u'A') || value.startsWith(u'a'))
            set(key, u"A型"_qs);
        else if (value.startsWith(u'B') || value.startsWith(u'b'))
            set(key, u"B型"_qs);
        else if (value.startsWith(u'O') || value.startsWith(u'o'))
            set(key, u"O型"_qs);
        else
            set(key, u"選択なし"_qs);
    } else if (QStringList{u"lastName"_qs, u"firstName"_qs, u"middleName"_qs, u"lastNamePronunciation"_qs,
                           u"firstNamePronunciation"_qs, u"middleNamePronunciation"_qs, u"nickName"_qs,
                           u"formerName"_qs}
                   .contains(key)) {
        setIfAny(key, value);
    } else if (!title.isEmpty() && (isPlainTextKey(key) || key.startsWith(u"appendixInf"_qs))) {
        set(key, value);
    }
}

} // namespace

QString KTCSV::quoted(const QString &value, bool alwaysQuote) const
{
    // A cell a spreadsheet would run as a formula is written as text: an
    // apostrophe in front, inside quotes.
    QString s = KTCSVFormulaGuard::protectedCell(value);
    // Quotes are needed when the guard changed the cell or when it holds a quote, a line break or
    // the delimiter, as it would otherwise split wrongly when read back. With a comma as delimiter
    // "a,b" is quoted; with a tab it is not.
    const bool special = s != value || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n')
        || (!m_delimiter.isEmpty() && value.contains(m_delimiter));
    if (!alwaysQuote && !special)
        return value;
    // Quotes inside are doubled before the outer pair is added: 5"x becomes "5""x" in the file. In
    // the other order the outer pair would be doubled as well.
    s.replace(u"\""_qs, u"\"\""_qs);
    return u'"' + s + u'"';
}

// Gives the raw text of one item, before quoted() is applied. An unknown key gives empty text. The
// quoting argument matters only for the appendixInf items, whose line breaks are removed when it
// is false: "A", a line break and "B" are then written as "AB" on one line.
QString KTCSV::fieldValue(const ContactXMLItem *c, const QString &key, bool quoting)
{
    if (isPlainTextKey(key))
        return text(c, key);
    if (key == u"compName"_qs)
        return composed(text(c, u"lastName"_qs), text(c, u"middleName"_qs), text(c, u"firstName"_qs));
    if (key == u"compNamePronunciation"_qs)
        return composed(text(c, u"lastNamePronunciation"_qs), text(c, u"middleNamePronunciation"_qs),
                        text(c, u"firstNamePronunciation"_qs));
    int location = 0;
    if (const SlotKind kind = slotKindOfKey(key, &location); kind != SlotKind::None)
        return joined(slotValues(c->toOne(key), kind), u';', plain);
    const auto *joint = dynamic_cast<const JointNameItem *>(c->toOne(u"jointNameItems"_qs));
    if (key == u"jointNameItems"_qs)
        return joint ? joined(joint->getMultiValue(), u'/', plain) : QString();
    if (key == u"CSV_jointNamePronunciation"_qs)
        return joint ? joined(joint->getMultiValueNamePronunciation(), u'/', plain) : QString();
    if (key == u"jointHonorificName"_qs)
        return joint ? joined(joint->getMultiValueHon(), u'/', plain) : QString();
    if (key == u"CSV_jointNameDateOfBirth"_qs)
        return joint ? joined(joint->getMultiValueBir(), u';',
                              [](const QVariant &v) { return dateText(v, u"yyyy.MM.dd"_qs); })
                     : QString();
    if (key.startsWith(u"appendixInf"_qs)) {
        QString note = text(c, key);
        if (!quoting)
            note.remove(u'\r').remove(u'\n');
        return note;
    }
    if (key == u"dateOfBirth"_qs)
        return dateText(c->dateOfBirth(), u"yyyy/MM/dd"_qs);
    if (key == u"sex"_qs || key == u"bloodType"_qs) {
        const QString v = text(c, key);
        return v.isEmpty() ? u"未設定"_qs : v;
    }
    return {};
}

QString KTCSV::exportToCSV(const QStringList &itemKeys) const
{
    QString out;
    // The writer always accepts, so the text version is never broken off.
    exportToCSV(itemKeys, [&out](const QString &piece) {
        out += piece;
        return true;
    });
    return out;
}

bool KTCSV::exportToCSV(const QStringList &itemKeys, const KTExportTextWriter &out) const
{
    return exportParts(itemKeys).write(out);
}

KTExportTextParts KTCSV::exportParts(const QStringList &itemKeys) const
{
    // Without items the parts stay empty, with no title line either; without a context only the
    // title line can be present.
    KTExportTextParts parts;
    if (itemKeys.isEmpty())
        return parts;
    if (m_enableItemNames) {
        QStringList titles;
        // A custom name wins over the item's own title. Titles pass through quoted() like values,
        // since a custom name may hold the delimiter.
        for (const QString &key : itemKeys)
            titles << quoted(m_customNames.value(key, KTCSVItemKeys::title(key)), m_enableQuote);
        parts.head = titles.join(m_delimiter) + m_returnCode;
    }
    if (!m_context)
        return parts;
    // No filter means every contact; a filter that is set but empty means none, which is why the
    // loop tests m_filter and not whether the set is empty. The set serves only for lookup: the
    // order comes from the record numbers, and equal numbers keep the order of the fetch.
    QSet<const ContactXMLItem *> only;
    if (m_filter)
        only = QSet<const ContactXMLItem *>(m_filter->cbegin(), m_filter->cend());
    for (vp::ManagedObject *o : m_context->fetch(ContactXMLItem::entityName()))
        if (auto *c = dynamic_cast<const ContactXMLItem *>(o); c && (!m_filter || only.contains(c)))
            parts.contacts << c;
    std::stable_sort(parts.contacts.begin(), parts.contacts.end(),
                     [](const ContactXMLItem *a, const ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
    // The parts may outlive this object: the text keeps its own settings.
    parts.text = [itemKeys, csv = *this](const ContactXMLItem *c) {
        QStringList fields;
        for (const QString &key : itemKeys) {
            const QString value = fieldValue(c, key, csv.m_enableQuote);
            // Empty notes and keys without a field are written as nothing at all.
            const bool bare = (key.startsWith(u"appendixInf"_qs) && value.isEmpty())
                || !KTCSVItemKeys::all().contains(key);
            fields << (bare ? QString() : csv.quoted(value, csv.m_enableQuote));
        }
        return fields.join(csv.m_delimiter) + csv.m_returnCode;
    };
    return parts;
}

KTCSV::Assignment KTCSV::assignmentFromTitles(const QStringList &titles)
{
    // The items' own titles first, then the common titles for the columns and
    // items left: a column titled "姓かな" keeps its item before "せい" could.
    // Common titles count in a record of two titles or more, so that a first
    // record of data holding one such word ("メモ") is not taken for titles.
    // Slot items and address lines take every column of their titles (an
    // address in parts: "都道府県", "市区町村", "番地"); other items one.
    const auto takesMore = [](const QString &key) {
        return key.endsWith(QLatin1String("Items")) || KTCSVItemKeys::isAddressLine(key);
    };
    Assignment a;
    // Marks columns matched by an item's own title, so that the second pass leaves them alone.
    QList<bool> taken(titles.size(), false);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString key = KTCSVItemKeys::keyForTitle(titles.at(i));
        if (!key.isEmpty()) {
            a[key] << int(i + 1);
            taken[i] = true;
        }
    }
    Assignment common;
    // Starts from the number of items found by their own titles and grows by one for each column
    // matched by a common title. "都道府県", "市区町村" and "番地" make three even if they belong to one
    // item, so they count; "メモ" alone makes one and is dropped. An own title found in the first
    // pass stays even when it is the only match.
    qsizetype matched = a.size();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString key = taken.at(i) ? QString() : KTCSVItemKeys::keyForCommonTitle(titles.at(i));
        if (key.isEmpty() || (!takesMore(key) && (a.contains(key) || common.contains(key))))
            continue;
        common[key] << int(i + 1);
        ++matched;
    }
    if (matched >= 2)
        for (auto it = common.cbegin(); it != common.cend(); ++it)
            a[it.key()] << it.value();
    // The parts of an address join in the order the file gives them.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (KTCSVItemKeys::isAddressLine(it.key()))
            std::sort(it.value().begin(), it.value().end());
    return a;
}

QString KTCSV::checkTelType(const QString &number)
{
    // The number is compared as written, by its first characters. Text under three characters is
    // too short for a prefix and counts as 電話, which is also the result for a prefix not listed.
    if (number.size() < 3)
        return u"電話"_qs;
    if (number.startsWith(u"070"_qs))
        return u"PHS"_qs;
    if (number.startsWith(u"050"_qs))
        return u"IP電話"_qs;
    // Must come before the test for 080, which "0800" also starts with; otherwise such a number
    // would be labelled 携帯電話.
    if (number.startsWith(u"0800"_qs))
        return u"電話"_qs;
    if (number.startsWith(u"080"_qs) || number.startsWith(u"090"_qs))
        return u"携帯電話"_qs;
    return u"電話"_qs;
}

QString KTCSV::appendingAddressLineStr(const QString &text)
{
    // RecordFiller joins several columns of one address line by a semicolon, and this takes the
    // semicolons out again: "東京都", "港区" and "1-2" arrive as "東京都;港区;1-2" and are stored as
    // "東京都港区1-2".
    QString s = text;
    s.remove(u';').remove(QChar(0xFF1B));
    return s;
}

KTCSVImportResult KTCSV::importFromCSV2(const QString &csvText, const Assignment &assignment) const
{
    // A source is run once for each pass of readRecords() and must give the same text from its
    // start each time. Here the whole text goes over as one piece, and true means that reading
    // itself did not fail, whether or not the receiver wanted more.
    return importRecords(
        [&csvText](const KTCMCSVFiles::TextPieceReceiver &receiver, QString *) {
            receiver(csvText);
            return true;
        },
        assignment, u"CSV"_qs);
}

KTCSVImportResult KTCSV::importFromCSVFile(const QString &path, vp::Encoding encoding,
                                           const Assignment &assignment) const
{
    return importRecords(
        [&](const KTCMCSVFiles::TextPieceReceiver &receiver, QString *message) {
            return KTCMCSVFiles::readTextPieces(path, encoding, receiver, nullptr, message, m_pieceBytes, '\r',
                                                KTCSVSplitter::MaxLineBytes);
        },
        assignment, QFileInfo(path).fileName());
}

KTCSV::RecordRead KTCSV::readRecordsOfFile(const QString &path, vp::Encoding encoding, QChar delimiter,
                                           bool titleRecord, qint64 room, qint64 existing,
                                           const std::function<void(qint64)> &onCounted,
                                           const std::function<bool(QStringList &)> &onRecord,
                                           const std::atomic<bool> *stop, qint64 pieceBytes)
{
    // The worker's boundary: an allocation failure is refused here and never
    // leaves the thread.
    RecordRead read;
    const QString fileName = QFileInfo(path).fileName();
    KTCMCSVFiles::refuseOutOfMemory(fileName, &read.error, [&] {
        // The result is assigned only when readRecords() returns. If memory runs out before that,
        // total and unterminatedRecord keep their initial values, while records already given to
        // onRecord have been passed on.
        read = readRecords(
            [&](const KTCMCSVFiles::TextPieceReceiver &receiver, QString *message) {
                return KTCMCSVFiles::readTextPieces(path, encoding, receiver, nullptr, message, pieceBytes, '\r',
                                                    KTCSVSplitter::MaxLineBytes);
            },
            delimiter, titleRecord, room, existing, fileName, onCounted, onRecord, stop);
    });
    return read;
}

KTCSV::RecordRead KTCSV::readRecords(const TextSource &source, QChar delimiter, bool titleRecord, qint64 room,
                                     qint64 existing, const QString &fileName,
                                     const std::function<void(qint64)> &onCounted,
                                     const std::function<bool(QStringList &)> &onRecord,
                                     const std::atomic<bool> *stop)
{
    // A stop during the first pass returns with an empty error, a total of 0 and no call of
    // onCounted, so a caller has to look at its own stop flag to tell this from an empty file.
    RecordRead out;
    const qint64 titleRecords = titleRecord ? 1 : 0;
    // First pass: the records are only counted, so that a file that cannot
    // be read, or holds more contacts than the book may take, adds nothing.
    bool overLimit = false;
    qint64 counted = 0;
    KTCSVSplitter::Incremental counter(delimiter, [&](QStringList &) {
        // The title record takes no room: with room for 2 and a title record, the third record
        // makes 3 - 1 = 2 and passes, the fourth makes 3 and ends the count. The rest of the file
        // is then not split.
        overLimit = ++counted - titleRecords > room;
        return !overLimit && !(stop && stop->load());
    });
    QString message;
    if (!source([&](QStringView piece) { return counter.feed(piece); }, &message)) {
        out.error = message;
        return out;
    }
    if (stop && stop->load())
        return out;
    // finish() marks the end of the text, so it is left out when the splitter was stopped before
    // reaching it.
    if (!counter.stopped())
        counter.finish();
    if (overLimit) {
        out.error = KTCMContactLimit::refusal(fileName, existing);
        return out;
    }
    if (!counter.error().isEmpty()) {
        out.error = counter.error();
        return out;
    }
    out.unterminatedRecord = counter.unterminatedRecord();
    // An empty file with a title record expected would give -1, hence the lower bound of 0.
    // onCounted receives the total before the first record is handed over, and is called for 0 as
    // well.
    out.total = std::max<qint64>(0, counter.recordCount() - titleRecords);
    onCounted(out.total);

    // Second pass: each record goes on as soon as it is split; only the
    // piece of text being split is held.
    qint64 position = 0; // of the record in the file, from 1, a title record counted
    // Keeps a stop asked for by onRecord apart from a failed read: the first ends the pass without
    // an error, the second reports the message.
    bool stopped = false;
    KTCSVSplitter::Incremental splitter(delimiter, [&](QStringList &record) {
        // The title record was left out of the total, so it must not reach onRecord either.
        if (++position == 1 && titleRecord)
            return true;
        stopped = !onRecord(record);
        return !stopped;
    });
    const bool read = source([&](QStringView piece) { return splitter.feed(piece); }, &message);
    if (!stopped && read)
        splitter.finish();
    if (!read && !stopped)
        out.error = message; // the file changed between the passes
    return out;
}

namespace {

// Carries the cells of one record from read() to fill() under the reader's general record type.
struct FieldsRecord : KTImportReader::Record {
    QStringList fields;
};

// Delimited text as an import reader: the records of a read (counted, then
// handed over one by one) made contacts by the assignment.
class RecordsReader : public KTImportReader {
public:
    using ReadRecords = std::function<KTCSV::RecordRead(const Sink &sink,
                                                        const std::function<bool(QStringList &record)> &onRecord)>;
    RecordsReader(ReadRecords read, const KTCSV::Assignment &assignment)
        : m_read(std::move(read)), m_filler(assignment)
    {
    }

    Read read(const Sink &sink) override
    {
        // The cells are moved, not copied, into a record of their own, as the splitter's list is
        // not needed after the call. The sink's answer goes back as the result of onRecord, so a
        // sink that refuses a record ends the reading.
        const KTCSV::RecordRead read = m_read(sink, [&sink](QStringList &fields) {
            auto record = std::make_unique<FieldsRecord>();
            record->fields = std::move(fields);
            RecordPtr handed = std::move(record);
            return sink.record(handed);
        });
        return {read.error, read.unterminatedRecord};
    }

    void fill(ContactXMLItem *contact, Record &record) override
    {
        // The cast is unchecked and relies on the records being those that read() of this class
        // made; a record of another reader must not be passed in.
        m_filler.fill(contact, static_cast<FieldsRecord &>(record).fields);
    }

private:
    ReadRecords m_read;
    KTCSV::RecordFiller m_filler;
};

} // namespace

std::unique_ptr<KTImportReader> KTCSV::fileReader(const QString &path, vp::Encoding encoding, QChar delimiter,
                                                  bool titleRecord, const Assignment &assignment)
{
    // Path, encoding and the other settings are captured by value, because the reader is returned
    // and used after this call has ended. The sources in the import methods above capture by
    // reference, as they are only handed down within the call.
    return std::make_unique<RecordsReader>(
        [=](const KTImportReader::Sink &sink, const std::function<bool(QStringList &)> &onRecord) {
            return readRecordsOfFile(path, encoding, delimiter, titleRecord, sink.room, sink.existing, sink.counted,
                                     onRecord, sink.stop);
        },
        assignment);
}

KTCSVImportResult KTCSV::importRecords(const TextSource &source, const Assignment &assignment,
                                       const QString &fileName) const
{
    // The delimiter must be exactly one character, since the splitter works with the single
    // character taken from it below. Both conditions give the same message, and nothing is read.
    if (!m_context || m_delimiter.size() != 1) {
        KTCSVImportResult result;
        result.error = u"読み込み先の住所録がありません。"_qs;
        return result;
    }
    RecordsReader reader(
        [&](const KTImportReader::Sink &sink, const std::function<bool(QStringList &)> &onRecord) {
            // m_enableItemNames has a second meaning on import: the first record is taken for
            // titles and skipped, as export writes one under the same setting.
            return readRecords(source, m_delimiter.at(0), m_enableItemNames, sink.room, sink.existing, fileName,
                               sink.counted, onRecord, sink.stop);
        },
        assignment);
    return KTImportReader::importInto(m_context, reader, m_progress, fileName);
}

KTCSV::RecordFiller::RecordFiller(const Assignment &assignment)
{
    // The assigned items in key order, with their columns and the separator
    // that joins several columns of one item.
    QStringList keys = assignment.keys();
    // The sorted order makes the outcome independent of how the assignment stores its keys, and it
    // matters where items overlap: "compName" comes before "firstName", "lastName" and
    // "middleName", so separate name columns, when not empty, replace the parts taken from the
    // full name.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys)) {
        const QList<int> columns = assignment.value(key);
        const QString title = KTCSVItemKeys::title(key);
        // Items without a column or a title are dropped here once, so fill() need not test for
        // them on every record.
        if (columns.isEmpty() || title.isEmpty())
            continue;
        // The separator has to be the one at which applyTitleRule() splits the value. Joint names
        // in columns 4 and 7 become "花子/一郎" and fill slots 1 and 2; phone numbers from two columns
        // are joined by a semicolon and become two values.
        const bool joint = title == u"連名"_qs || title == u"連名ふりがな"_qs || title == u"連名敬称"_qs;
        m_items.append({key, columns, joint ? u'/' : u';'});
    }
}

void KTCSV::RecordFiller::fill(ContactXMLItem *c, const QStringList &record) const
{
    for (const Item &item : m_items) {
        QString value;
        bool any = false;
        for (int i = 0; i < item.columns.size(); ++i) {
            const int n = item.columns.at(i);
            // Records may be shorter than the assignment expects. A missing column is passed over,
            // and if none of the item's columns exist the item is not applied at all; a cell that
            // exists but is empty is applied, and can for example set the sex to 選択なし.
            if (n < 1 || n > record.size())
                continue;
            if (i > 0)
                value += item.separator;
            // The import counterpart of protectedCell() in quoted(). It works on the single cell,
            // before joining, because the protection was put on cell by cell.
            value += KTCSVFormulaGuard::unprotectedCell(record.at(n - 1));
            any = true;
        }
        if (any)
            applyTitleRule(c, item.key, value);
    }
    // Runs after the items, since it depends on the attributes they filled, and leaves a location
    // that is already set. 会社 needs both an organization name and an office address; その他 needs an
    // etc address and no home address; otherwise it is 自宅, even with no address at all. An
    // organization name with only an etc address therefore gives その他.
    if (text(c, u"defaultPrintTargetLocation"_qs).isEmpty()) {
        QString location = u"自宅"_qs;
        if (!text(c, u"organizationName"_qs).isEmpty() && !text(c, u"officeAddressLine1"_qs).isEmpty())
            location = u"会社"_qs;
        else if (text(c, u"homeAddressLine1"_qs).isEmpty() && !text(c, u"etcAddressLine1"_qs).isEmpty())
            location = u"その他"_qs;
        c->setValueForKey(location, u"defaultPrintTargetLocation"_qs);
    }
    // Over-long values stay: the length check after the import cuts and reports them.
}
