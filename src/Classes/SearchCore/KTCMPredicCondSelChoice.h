// Conditions that compare one contact value with a fixed choice picked by the
// operator: gender (value type 6), blood type (7), star sign (8), zodiac animal
// (9), default print location (11), the print mark or occupation-to-print
// flag (4), picture present (5) and print status (13).
#pragma once

#include "KTCMPredicCond.h"

// Like the other classes here it adds no fields: the operator in the base is its whole state, so
// the inherited copy and coders are complete and value setters have no effect.
class KTCMPredicCondSelBool_0 : public KTCMPredicCondClass<KTCMPredicCondSelBool_0> {
public:
    // Each class must declare its own ClassName. Without it T::ClassName would still compile, but
    // would find the base's name, and the condition would be archived as a plain KTCMPredicCond.
    static constexpr const char *ClassName = "KTCMPredicCondSelBool_0";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

// Tests for null, not for a flag value, and ignores the field code.
class KTCMPredicCondSelBool_1 : public KTCMPredicCondClass<KTCMPredicCondSelBool_1> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelBool_1";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

// Never yields a null predicate: an operator it does not know counts as "not selected".
class KTCMPredicCondSelGender : public KTCMPredicCondClass<KTCMPredicCondSelGender> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelGender";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

class KTCMPredicCondSelBloodType : public KTCMPredicCondClass<KTCMPredicCondSelBloodType> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelBloodType";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

// The operator is a position in a fixed list, so the order of that list is part of the meaning of
// stored rules.
class KTCMPredicCondSelHoloscope : public KTCMPredicCondClass<KTCMPredicCondSelHoloscope> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelHoloscope";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

class KTCMPredicCondSelEto : public KTCMPredicCondClass<KTCMPredicCondSelEto> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelEto";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

// Falls back to the home location for operators outside its three choices.
class KTCMPredicCondSelReceiver : public KTCMPredicCondClass<KTCMPredicCondSelReceiver> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelReceiver";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};

class KTCMPredicCondSelPrintStatus : public KTCMPredicCondClass<KTCMPredicCondSelPrintStatus> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelPrintStatus";
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
};
