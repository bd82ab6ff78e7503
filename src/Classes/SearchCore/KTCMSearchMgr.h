// The last rule sets of searches, kept in the user defaults so that a new
// window starts with the switches of the last search: one for the search
// field ("KTCMv1520LastSearchPredicateSearchField"), one for general
// searches ("KTCMv1520LastSearchPredicateSearchGeneral").
#pragma once

#include "KTCMPredicate.h"

#include <optional>

namespace KTCMSearchMgr {

enum class Sender { SearchField, General };

// The rule set saved last for that kind of search; for the search field
// without one, the template's option 0 with no text and both switches off.
std::optional<KTCMPredicate> getUserDefault(Sender sender);
void setUserDefault(const KTCMPredicate &ruleSet, Sender sender);

} // namespace KTCMSearchMgr
