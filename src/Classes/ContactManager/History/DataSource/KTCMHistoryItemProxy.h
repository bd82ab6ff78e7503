// One row of a history view that stands for one entry of each selected
// contact: reads answer the last target's value, writes go to every target.
// The greeting proxy stands for the entries of one category and year of all
// selected contacts and remembers which fields differ among them.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class ContactXMLItem;
namespace vp {
class ManagedObject;
}

class KTCMHistoryItemProxy {
public:
    explicit KTCMHistoryItemProxy(vp::ManagedObject *target) { m_targets << target; }
    virtual ~KTCMHistoryItemProxy() = default;

    const QList<vp::ManagedObject *> &targetObjects() const { return m_targets; }
    void addTarget(vp::ManagedObject *target) { m_targets << target; }
    vp::ManagedObject *firstTarget() const { return m_targets.value(0); }
    vp::ManagedObject *lastTarget() const { return m_targets.isEmpty() ? nullptr : m_targets.last(); }
    virtual bool hasMultipleTargets() const { return m_targets.size() > 1; }
    // True when two neighbouring targets differ in the property (a missing
    // value differs from a present one).
    virtual bool hasMultipleValue(const QString &property) const;
    QVariant value(const QString &property) const;
    // Writes every target; true when one changed.
    virtual bool setValue(const QString &property, const QVariant &value);

protected:
    QList<vp::ManagedObject *> m_targets;
};

class KTCMHistoryGreetingItemProxy : public KTCMHistoryItemProxy {
public:
    KTCMHistoryGreetingItemProxy(vp::ManagedObject *target, const QList<ContactXMLItem *> &contacts);
    static const QStringList &multiValueFields();
    bool hasMultipleTargets() const override { return m_contacts.size() > 1; }
    bool hasMultipleValue(const QString &property) const override;
    // Adds the selected contacts' entries of the first target's year and category.
    void fetchTargetObjects();
    void checkMultiValue();
    // Sets the field on the entry of every selected contact (none is created).
    bool setValue(const QString &property, const QVariant &value) override;

private:
    QList<ContactXMLItem *> m_contacts;
    QSet<QString> m_multiValueCache;
};
