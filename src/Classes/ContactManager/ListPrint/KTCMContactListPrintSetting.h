// The print setting of contact lists: the print presets (factory presets
// from "ContactListPrintSettingDefault.plist", then the user's behind one
// separator), the selected preset, the printed items with their custom
// names and the two print switches. Stored in the address book's
// ContactListPrintSetting record (user presets, current items, names,
// selection) and in the user defaults under "ContactListPrintSetting".
//
// A setting is a value: the preview renders from a copy taken on the main
// thread, so edits made meanwhile never reach a render in progress.
#pragma once

#include "KTCMBaseDispItemSetting.h"
#include "KTCMContactListPrintSettingPreset.h"

#include <QVariantMap>

namespace vp {
class UserDefaults;
}

class KTCMContactListPrintSetting : public KTCMBaseDispItemSetting {
public:
    explicit KTCMContactListPrintSetting(KTCMAddressBook *book = nullptr);
    KTCMContactListPrintSetting(const KTCMContactListPrintSetting &other);
    KTCMContactListPrintSetting &operator=(const KTCMContactListPrintSetting &other);

    QStringList nameItemIdentifiers() const override;
    QStringList addressItemIdentifiers() const override;
    QStringList contactsItemIdentifiers() const override;
    QStringList infoItemIdentifiers() const override;
    QStringList historyCommonIdentifiers() const override;

    // Presets.
    void loadPreset();
    static QVariantList factoryPresetDictionaries();
    void setPresetsByPropertyDictionaries(const QVariantList &dictionaries);
    QVariantList presetsByPropertyDictionaries() const;
    const QList<KTCMContactListPrintSettingPreset> &presets() const { return m_presets; }
    void addPreset(const KTCMContactListPrintSettingPreset &preset) { m_presets << preset; }
    void removePresetAt(qsizetype index);
    KTCMContactListPrintSettingPreset *presetAtIndex(qsizetype index);
    const KTCMContactListPrintSettingPreset *selectedPreset() const;
    KTCMContactListPrintSettingPreset *selectedPreset();
    qsizetype selectedPresetIndex() const { return m_selected; }
    // Selects a preset (posting the will-change and did-change notifications)
    // and shows its items; -1 selects none.
    void setSelectedPresetIndex(qsizetype index);
    bool hasUserDefinedPreset() const;
    // The first contact-list preset (type 2) takes these items.
    void setContactListDispItemForPreset(const QStringList &identifiers);

    bool isPrintJointNameHonorificName() const { return m_honorific; }
    void setIsPrintJointNameHonorificName(bool on);
    bool isPrintContactCategory() const { return m_contactCategory; }
    void setIsPrintContactCategory(bool on);

    // Items that leave the list lose their custom names.
    void setDisplayItems(const QList<KTCMDispItem> &items) override;
    void removeFromDisplayItems(const QList<KTCMDispItem> &items) override;
    void registerCustomNameWithIdentifier(const QString &name, const QString &identifier) override;
    void removeCustomNameWithIdentifier(const QString &identifier) override;

    // After the book's greeting categories changed: the user presets of the
    // list and of the greeting history drop the columns of user categories
    // that are gone, and the stored setting is saved again.
    static void rebuildPreset(KTCMAddressBook *book, vp::UserDefaults &defaults);

    // Storage: the book's record and the user defaults.
    void load(vp::UserDefaults &defaults);
    void save(vp::UserDefaults &defaults);
    void readFromDictionary(const QVariantMap &dictionary);
    QVariantMap writeToDictionary() const;

private:
    void relinkItems();
    void showItemsOfSelectedPreset();

    QList<KTCMContactListPrintSettingPreset> m_presets;
    qsizetype m_selected = -1;
    bool m_honorific = true;
    bool m_contactCategory = true;
};
