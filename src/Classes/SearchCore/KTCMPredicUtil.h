// Rule-set helpers the address book needs: the default smart-group rule sets,
// the print-mark to print-status rewrite, and installing both into the store
// migration.
#pragma once

#include "KTCMPredicate.h"

#include <optional>

namespace KTCMPredicUtil {

// The rule set of default smart group 0..8; none for another index.
std::optional<KTCMPredicate> defaultSmartGroupPredicate(int index);
// Print-mark rules (value type 4, field 27) become print-status rules
// (type 13, operator 112 for 20, else 110); "searchPrintMark" extra keys
// become "searchPrintStatus".
void convertPrintMarkPredicateToPrintStatusPredicate(KTCMPredicate &ruleSet);
// Hands both to the address-book store migration (idempotent).
void installMigrationHooks();

} // namespace KTCMPredicUtil
