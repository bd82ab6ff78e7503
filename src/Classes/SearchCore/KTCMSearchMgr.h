// The one search manager of the application: applies a rule set to a contact
// list between the "KTCMStartSearchContactXMLItemNotification" and
// "KTCMEndSearchContactXMLItemNotification" notifications, and keeps the last
// rule sets of the search field ("KTCMv1520LastSearchPredicateSearchField")
// and of the search dialog and smart-group editing
// ("KTCMv1520LastSearchPredicateSearchGeneral") in the user defaults.
#pragma once

#include "KTCMPredicate.h"

#include <functional>
#include <optional>

class KTCMSearchMgr {
public:
    // The search field, or any other sender (the dialog, a group controller).
    enum class Sender { SearchField, General };

    // The contact list a search is applied to.
    struct ArrayController {
        std::function<void(const vp::Predicate &)> setFilterPredicate; // null: every contact
        std::function<void()> rearrangeObjects;
    };

    static KTCMSearchMgr &sharedKTCMSearchMgr();

    bool isSearching() const { return m_isSearching; }
    // Filters the list by the rule set's query (none shows every contact),
    // rearranges it and, when asked, stores the rule set as the last one.
    bool startSearch(const KTCMPredicate &ruleSet, const ArrayController &controller, bool writeUserDefault,
                     Sender sender, const KTCMPredicateContext &context = {});
    // The same with the AND of the rule set's and the filter's queries.
    bool startSearch(const KTCMPredicate &ruleSet, const KTCMPredicate &filter, const ArrayController &controller,
                     bool writeUserDefault, Sender sender, const KTCMPredicateContext &context = {});
    // Posts the end notification and clears the flag.
    void cancelSearch();

    // The last rule set for the sender's kind; the kind's default when none
    // is stored; none when the stored archive cannot be read (logged).
    std::optional<KTCMPredicate> getUserDefault(Sender sender) const;
    // Stores the rule set for the sender's kind and writes the defaults.
    bool setUserDefault(const KTCMPredicate &ruleSet, Sender sender);
    bool setDefaultUserDefault();
    void removeUserDefault();

    // Option 0 of the search-field template with no text; none without it.
    static std::optional<KTCMPredicate> defaultSettingForSearchField();
    // One unit without a condition: its query is none.
    static KTCMPredicate defaultSettingForSearchGeneral();

    static QString userDefaultKey(Sender sender);

private:
    KTCMSearchMgr() = default;
    bool apply(const vp::Predicate &query, const KTCMPredicate &ruleSet, const ArrayController &controller,
               bool writeUserDefault, Sender sender);
    bool m_isSearching = false;
};
