// The scorers of the CSV column auto-assignment: one per candidate contact
// item, each telling whether a field text looks like the item and how many
// points it gives. Pure text logic; the word tables are built once.
#pragma once

#include <QString>

#include <memory>

class QRegularExpression;

class KTCMAutoAssignBase {
public:
    explicit KTCMAutoAssignBase(const QString &itemName) : m_autoAssignItemName(itemName) {}
    virtual ~KTCMAutoAssignBase() = default;

    const QString &autoAssignItemName() const { return m_autoAssignItemName; }
    // The points of one field text (0 here).
    virtual int calculatePoint(const QString &text) const;
    // Whether the text looks like the item at all (false here).
    virtual bool validatePattern(const QString &text) const;

    // True when both are non-empty, the pattern compiles and its first match
    // covers the whole text.
    static bool validateString(const QString &text, const QString &pattern);
    static bool validateString(const QString &text, const QRegularExpression &pattern);
    // True when the search text occurs exactly once (non-overlapping).
    static bool hasOnlyStringWithTarget(const QString &target, const QString &search);

private:
    QString m_autoAssignItemName;
};

namespace KTCMAutoAssignScorers {

// The scorer of an item key; a base scorer (0 points) for other keys.
std::unique_ptr<KTCMAutoAssignBase> autoAssignInstance(const QString &itemKey);
// The sub-domain of an e-mail address: the domain after its first ".".
QString subDomainWithString(const QString &address);
// Whether a text is a date of birth in one of the accepted forms.
bool isDateOfBirth(const QString &text);

} // namespace KTCMAutoAssignScorers
