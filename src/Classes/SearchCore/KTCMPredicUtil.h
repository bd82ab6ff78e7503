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

// Text rules. The values whose matches a fuzzy or company-blind text rule
// leaves out (the value with its company-type mark or word in the other
// written forms); none when there are none. A variant that normalises to the
// searched text itself is not listed: it would leave out every match.
QStringList rhValuesExcepts(const QString &value, bool caseSensitive, bool companySensitive);
// A value made ready for a pattern match: backslashes in their full-width
// form (as the contact side has them), parenthesised company marks written out.
QString processRhValueForLIKEOperator(const QString &value, bool caseSensitive, bool companySensitive);

// The search field's rule sets. The template ("KTCMSearchOptionPredicateTemplate.plist"
// of the resources) holds, per search option "0".."3", parallel lists
// "keys", "keyTypes" and "subkeys"; the rule set has one "contains" rule per
// key, joined by OR. None when the file cannot be read or has no such option.
QString predicateTemplatePath();
std::optional<KTCMPredicate> predicateWithTemplate(const QString &templatePath, const QString &searchValue,
                                                   int searchOption, bool caseSensitive, bool companyCaseSensitive);
// The option whose template gives the same rules (field codes, value types,
// sub keys), or the largest 64-bit integer when none does.
qint64 searchOptionFromPredicate(const KTCMPredicate &ruleSet, const QString &templatePath);

} // namespace KTCMPredicUtil
