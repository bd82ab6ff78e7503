// The result of one contact in a Contacts sync run: the values both sides hold
// after the run (after-values), the values the run replaced (before-values,
// never archived), the slot collections of both sides, and the change rows the
// confirmation shows. The results of a run are stored as one keyed archive in
// the book's SyncResult record; its class names, keys and value kinds are a
// stored format (see KTSyncResultArchive.h and KTSyncResultKeys.h).
#pragma once

#include "KTSyncItemPair.h"
#include "KTSyncResultChanges.h"

#include "Platform/Contacts/ContactsPerson.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>

class ContactXMLItem;

class KTSyncResult {
public:
    KTSyncResult();

    // The two sides (referenced, not owned).
    ContactXMLItem *contactXMLItem() const { return m_contact; }
    void setContactXMLItem(ContactXMLItem *contact) { m_contact = contact; }
    const std::optional<vp::contacts::Person> &abPerson() const { return m_person; }
    void setAbPerson(std::optional<vp::contacts::Person> person) { m_person = std::move(person); }

    QString abUniqueId() const { return m_abUniqueId; }
    void setAbUniqueId(const QString &id) { m_abUniqueId = id; }
    // The id written to the archive: abUniqueId, or the contact's stored one.
    QString archivedAbUniqueId() const;
    QDateTime lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const QDateTime &t) { m_lastUpdate = t; }

    // Text after- and before-values by key; null when unset.
    QString value(const QString &key) const { return m_after.value(key); }
    void setValue(const QString &key, const QString &value);
    QString beforeValue(const QString &key) const { return m_before.value(key); }
    void setBeforeValue(const QString &key, const QString &value);
    QDateTime dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(const QDateTime &d) { m_dateOfBirth = d; }
    QDateTime beforeDateOfBirth() const { return m_beforeDateOfBirth; }
    void setBeforeDateOfBirth(const QDateTime &d) { m_beforeDateOfBirth = d; }
    QByteArray image() const { return m_image; }
    void setImage(const QByteArray &data) { m_image = data; }
    QByteArray beforeImage() const { return m_beforeImage; }
    void setBeforeImage(const QByteArray &data) { m_beforeImage = data; }

    QVariantMap dictionary(const QString &key) const { return m_dictionaries.value(key); }
    void setDictionary(const QString &key, const QVariantMap &value) { m_dictionaries.insert(key, value); }
    // Unset until given; a decoded result has every one (empty when absent).
    std::optional<vp::contacts::MultiValue> multiValue(const QString &key) const;
    void setMultiValue(const QString &key, const vp::contacts::MultiValue &value) { m_multiValues[key] = value; }
    std::optional<QList<KTSyncItemPair>> pairs(const QString &key) const;
    void setPairs(const QString &key, const QList<KTSyncItemPair> &pairs) { m_pairs[key] = pairs; }
    QSet<QString> overflow(const QString &key) const { return m_overflows.value(key); }
    void setOverflow(const QString &key, const QSet<QString> &values) { m_overflows.insert(key, values); }

    // The change rows the confirmation shows (see KTSyncResultChanges).
    KTSyncResultChanges &changes() { return m_changes; }
    const KTSyncResultChanges &changes() const { return m_changes; }

    // Joined values of the after- and before-values.
    QString compName() const;
    QString compNamePronunciation() const;
    QString departmentLine() const;
    QString homeAddressLine() const { return addressLine(m_after, QStringLiteral("home")); }
    QString officeAddressLine() const { return addressLine(m_after, QStringLiteral("office")); }
    QString etcAddressLine() const { return addressLine(m_after, QStringLiteral("etc")); }
    QString beforeCompName() const;
    QString beforeCompNamePronunciation() const;
    QString beforeDepartmentLine() const;
    QString beforeHomeAddressLine() const { return addressLine(m_before, QStringLiteral("home")); }
    QString beforeOfficeAddressLine() const { return addressLine(m_before, QStringLiteral("office")); }
    QString beforeEtcAddressLine() const { return addressLine(m_before, QStringLiteral("etc")); }

private:
    static QString addressLine(const QMap<QString, QString> &values, const QString &location);

    ContactXMLItem *m_contact = nullptr;
    std::optional<vp::contacts::Person> m_person;
    QString m_abUniqueId;
    QDateTime m_lastUpdate;
    QMap<QString, QString> m_after;
    QMap<QString, QString> m_before;
    QDateTime m_dateOfBirth, m_beforeDateOfBirth;
    QByteArray m_image, m_beforeImage;
    QMap<QString, QVariantMap> m_dictionaries;
    std::map<QString, vp::contacts::MultiValue> m_multiValues;
    std::map<QString, QList<KTSyncItemPair>> m_pairs;
    QMap<QString, QSet<QString>> m_overflows;
    KTSyncResultChanges m_changes;
};

using KTSyncResultPtr = std::shared_ptr<KTSyncResult>;
Q_DECLARE_METATYPE(KTSyncResultPtr)
