// Placing contacts in filter items whose queries read one value of the
// contact (a key path's first key, such as "addressLine1" or
// "dateOfCreation"): a contact's item then follows from that value alone,
// so each distinct value is tested once, and the common item forms (texts
// beginning with one of a few prefixes, dates within bounds) are answered
// without evaluating their queries. The answers are those of testing the
// items in order, each taking the contacts its query matches.
#pragma once

#include "KTCMFilterItem.h"

#include <QHash>

#include <memory>

class ContactXMLItem;

class KTCMFilterItemsByValue {
public:
    // None when a query of items[from, to) reads anything but one key of the
    // contact and constants (a block, SELF, a variable, a function, ...).
    static std::unique_ptr<KTCMFilterItemsByValue> make(const QList<KTCMFilterItemRef> &items, int from, int to);
    ~KTCMFilterItemsByValue();

    // Places the contacts of pool that an item takes (their index into
    // items in out) and removes them from pool.
    void place(QList<ContactXMLItem *> &pool, QHash<const ContactXMLItem *, int> &out) const;

private:
    struct Rules;
    explicit KTCMFilterItemsByValue(std::unique_ptr<Rules> rules);
    std::unique_ptr<Rules> d;
};
