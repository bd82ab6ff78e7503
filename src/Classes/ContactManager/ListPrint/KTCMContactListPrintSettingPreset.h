// A print preset: a named, typed list of display-item identifiers (the
// printed columns) with the user's names for them. Its property dictionary
// ("PresetName", "PresetType", "DisplayItems", "CustomName") is the factory
// and stored form. Each preset has its own history filter (of the print
// kind, for the preset's history), which is not part of that form.
#pragma once

#include "KTCMPrintFilter.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class KTCMContactListPrintSettingPreset {
public:
    enum Type : qint32 {
        CurrentItemsRecord = -1,
        Standard = 1,
        ContactList = 2,
        Separator = 3,
        UserSetting = 4,
        HistoryGreeting = 5,
        HistoryGift = 6,
        HistoryAppointment = 7,
        HistoryInvitation = 8,
        HistoryCommunicationLog = 9,
        UserHistoryGreeting = 10,
        UserHistoryGift = 11,
        UserHistoryAppointment = 12,
        UserHistoryInvitation = 13,
        UserHistoryCommunicationLog = 14,
    };

    explicit KTCMContactListPrintSettingPreset(QString name = QStringLiteral("default"));
    static KTCMContactListPrintSettingPreset fromDictionary(const QVariantMap &dictionary);
    void loadPropertyDictionary(const QVariantMap &dictionary);
    QVariantMap propertyDictionary() const;

    const QString &settingName() const { return m_name; }
    void setSettingName(const QString &name) { m_name = name; }
    const QStringList &displayItems() const { return m_items; }
    void setDisplayItems(const QStringList &items) { m_items = items; }
    const QMap<QString, QString> &customName() const { return m_customName; }
    void setCustomName(const QMap<QString, QString> &names) { m_customName = names; }
    qint32 presetType() const { return m_type; }
    // The filter follows the preset's type.
    void setPresetType(qint32 type)
    {
        m_type = type;
        m_filter.setPresetType(type);
    }
    const KTCMPrintFilter &filter() const { return m_filter; }
    KTCMPrintFilter &filter() { return m_filter; }
    void setFilter(const KTCMPrintFilter &filter) { m_filter = filter; }

    static bool isUserPresetType(qint32 t) { return t == UserSetting || (t >= UserHistoryGreeting && t <= UserHistoryCommunicationLog); }
    static bool isHistoryEventPresetType(qint32 t) { return t >= HistoryGift && t <= HistoryCommunicationLog; }
    static bool isUserHistoryEventPresetType(qint32 t) { return t >= UserHistoryGift && t <= UserHistoryCommunicationLog; }
    static bool isContactListPresetType(qint32 t) { return t == ContactList; }
    static bool isSeparatorPresetType(qint32 t) { return t == Separator; }
    bool isUserPresetType() const { return isUserPresetType(m_type); }
    bool isHistoryEventPresetType() const { return isHistoryEventPresetType(m_type); }
    bool isUserHistoryEventPresetType() const { return isUserHistoryEventPresetType(m_type); }
    bool isContactListPresetType() const { return isContactListPresetType(m_type); }
    bool isSeparatorPresetType() const { return isSeparatorPresetType(m_type); }
    bool isSelectable() const { return m_type != Separator; }

private:
    QString m_name;
    QStringList m_items;
    qint32 m_type = UserSetting;
    QMap<QString, QString> m_customName;
    KTCMPrintFilter m_filter;
};
