// The list filters: a configuration turned into an ordered list of items.
// The preset filter lists the kana rows and Latin letter groups of a
// reading; the file filter lists the items of its preference file and, for
// creation and update dates, date buckets made from its contacts; the
// distinct-value filter lists one item per distinct value of a field, and
// its organization-name kind orders them as the index strip does.
#pragma once

#include "KTCMFilterConf.h"
#include "KTCMFilterItem.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

class ContactXMLItem;

class KTCMFilter {
public:
    KTCMFilter() = default;
    explicit KTCMFilter(const KTCMFilterConf &filterConf) : m_conf(filterConf) {}
    virtual ~KTCMFilter() = default;

    const KTCMFilterConf &filterConf() const { return m_conf; }
    QVariant filterID() const { return m_conf.filterID(); }
    QString filterName() const { return m_conf.filterName(); }
    virtual QList<KTCMFilterItemRef> filterItems() const { return {}; }
    // Rebuilds cached items (the argument is not used).
    virtual void updateFilter(bool force = false) { (void)force; }
    // The index of the item with the same ID, or -1.
    virtual int indexOfFilterItem(const KTCMFilterItem &item) const;
    int indexOfFilterItemById(qint64 itemID) const;

protected:
    static int indexOfID(const QList<KTCMFilterItemRef> &items, const QVariant &itemID);
    KTCMFilterConf m_conf;
};

class KTCMFilterPreset : public KTCMFilter {
public:
    using KTCMFilter::KTCMFilter;
    // "すべて", the 18 rows of the data source's reading, "その他" (which
    // also takes empty readings); only "すべて" for another data source.
    QList<KTCMFilterItemRef> filterItems() const override;

protected:
    virtual QList<KTCMFilterItemRef> prv_japaneseSyllabaryFilterItems() const;
    virtual QList<KTCMFilterItemRef> prv_japaneseSyllabaryCompanyFilterItems() const;
};

class KTCMFilterFromFile : public KTCMFilter {
public:
    using KTCMFilter::KTCMFilter;
    void setContactXMLItems(const QList<ContactXMLItem *> &contacts) { m_contacts = m_givenContacts = contacts; }
    // "すべて", the file's items, for dates the buckets of the contacts (as
    // of the clock's now, days taken in Japan), then "その他" and "未設定".
    QList<KTCMFilterItemRef> filterItems() const override;
    // Whether the items hold date buckets ("dateOfCreation", "lastUpdate").
    bool isDateFilter() const;
    // The date of a contact the buckets go by (invalid: none).
    QDateTime bucketDateOfContact(const ContactXMLItem *contact) const;
    // The name of the bucket a date falls in as of now: "<month>月" for a day
    // of this year older than 30 days, "<year>年" for an earlier year,
    // "日付なし" for a later one, empty for the last 30 days.
    // With wholeMonths the month's name is given for every day of this year.
    static QString bucketNameOfDate(const QDateTime &date, const QDateTime &now, bool wholeMonths = false);
    static bool isAfterToday(const QDateTime &date, const QDateTime &now);
    // The day of a date in the book's zone as days since 1970: the two
    // functions above answer the same for dates of one day.
    static qint64 bookDayNumber(const QDateTime &date);
    // The contacts the filter was given and, as its last filterItems() read
    // them, the dates of those that have one (a contact without is not
    // listed): the buckets' placement reads no date again.
    const QList<ContactXMLItem *> &givenContacts() const { return m_givenContacts; }
    const std::vector<std::pair<ContactXMLItem *, QDateTime>> &datesRead() const { return m_datesRead; }

private:
    QList<KTCMFilterItemRef> dateBucketItems(QList<KTCMFilterItemRef> *laterYears) const;
    mutable QList<ContactXMLItem *> m_contacts;
    QList<ContactXMLItem *> m_givenContacts;
    mutable std::vector<std::pair<ContactXMLItem *, QDateTime>> m_datesRead;
};

class KTCMFilterUnique : public KTCMFilter {
public:
    KTCMFilterUnique() = default;
    // The contacts are not owned: the caller keeps them while the filter is used.
    KTCMFilterUnique(const KTCMFilterConf &filterConf, const QList<ContactXMLItem *> &contacts)
        : KTCMFilter(filterConf), m_contacts(contacts)
    {
    }
    // Reads each contact's value once and lists the distinct ones; the items
    // are made when they are first asked for.
    void updateFilter(bool force = false) override;
    // The items of the last update (none before the first).
    QList<KTCMFilterItemRef> filterItems() const override;
    // Fixed items by ID, the others by name: a choice outlives a rebuild.
    int indexOfFilterItem(const KTCMFilterItem &item) const override;

    // The contact key path of the filter's field.
    QString fieldKeyPath() const;
    // The normalised value of a contact's field that names its item (the
    // titles' form); empty when the contact has no value there.
    QString titleKeyForContact(const ContactXMLItem *contact) const;
    // As of the last update, without making the items: the names of the
    // items after "すべて" (the titles, then "未設定"), and the index into
    // filterItems() of the item of each of the filter's contacts, in their
    // order (-1 for a contact that is null).
    QStringList sectionItemNames() const;
    const std::vector<int> &itemIndexOfContacts() const { return m_itemOfContact; }
    const QList<ContactXMLItem *> &contacts() const { return m_contacts; }

protected:
    struct Title {
        QString name;  // the normalised value, compared by the item
        QString shown; // the item's name
    };
    // The items' titles in order; called by updateFilter once the contacts'
    // keys are known.
    virtual QList<Title> titles() const;
    QList<ContactXMLItem *> contactsWithValue() const;

    QList<ContactXMLItem *> m_contacts;

private:
    QList<Title> m_titles;
    QStringList m_keys;              // the distinct keys of the last update
    std::vector<int> m_keyOfContact; // per contact: its index in m_keys, -1 blank
    std::vector<int> m_itemOfContact;
    // Made from m_titles on the first ask (a filter is used on one thread).
    mutable QList<KTCMFilterItemRef> m_items;
    mutable bool m_itemsMade = false;
    bool m_updated = false;
};

class KTCMFilterUniqueOrganizationNameSection : public KTCMFilterUnique {
public:
    KTCMFilterUniqueOrganizationNameSection() = default;
    KTCMFilterUniqueOrganizationNameSection(const KTCMFilterConf &filterConf, const QList<ContactXMLItem *> &contacts,
                                            bool isShowPronunciation = false)
        : KTCMFilterUnique(filterConf, contacts), m_showPronunciation(isShowPronunciation)
    {
    }
    bool isShowPronunciation() const { return m_showPronunciation; }

    // The characters of the index strip in order (its groups split into
    // characters); the contact list sets them once, else the syllabary rows
    // in hiragana and katakana and the capital letters are used.
    static void setIndexBarItemChars(const QStringList &groups);

protected:
    QList<Title> titles() const override;

private:
    bool m_showPronunciation = false;
};

// The filters of the definitions list ("KTDefFilter" in the contents folder;
// the two syllabary presets when it cannot be read), in its order. Date and
// distinct-value filters are handed the contacts; the caller updates the
// distinct-value ones before reading their items.
class KTCMFilterFactory {
public:
    static KTCMFilterFactory factory() { return {}; }
    QList<std::shared_ptr<KTCMFilter>> filters(const QList<ContactXMLItem *> &contacts) const;
    // The filter of one configuration; none for a type that makes no filter.
    static std::shared_ptr<KTCMFilter> filterWithConf(const KTCMFilterConf &conf, const QList<ContactXMLItem *> &contacts);
    // The configurations of the definitions list.
    static QList<KTCMFilterConf> filterConfs();
    // The last configuration of the list with that ID; none when there is none.
    static std::optional<KTCMFilterConf> filterConfForID(qint64 id);
};
