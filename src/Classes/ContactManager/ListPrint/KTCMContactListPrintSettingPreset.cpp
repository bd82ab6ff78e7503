// Print presets and their property dictionaries.
#include "KTCMContactListPrintSettingPreset.h"

// Holds one print preset and converts it to and from a property dictionary. Loading works as an
// overlay: a key that is present replaces its value, a missing one leaves the preset as it was,
// and fromDictionary() applies this to a fresh preset named "default". The constructor passes the
// initial type to the filter by hand, because the member's default value does not go through
// setPresetType().
KTCMContactListPrintSettingPreset::KTCMContactListPrintSettingPreset(QString name) : m_name(std::move(name))
{
    m_filter.setPresetType(m_type);
    m_filter.setEventFilterType(1);
}

KTCMContactListPrintSettingPreset KTCMContactListPrintSettingPreset::fromDictionary(const QVariantMap &dictionary)
{
    KTCMContactListPrintSettingPreset preset;
    preset.loadPropertyDictionary(dictionary);
    return preset;
}

void KTCMContactListPrintSettingPreset::loadPropertyDictionary(const QVariantMap &d)
{
    if (d.contains(QStringLiteral("PresetName")))
        m_name = d.value(QStringLiteral("PresetName")).toString();
    // Goes through setPresetType() so that the filter gets the same type; writing m_type alone
    // would leave the two apart.
    if (d.contains(QStringLiteral("PresetType")))
        setPresetType(d.value(QStringLiteral("PresetType")).toInt());
    if (d.contains(QStringLiteral("DisplayItems")))
        m_items = d.value(QStringLiteral("DisplayItems")).toStringList();
    if (d.contains(QStringLiteral("CustomName"))) {
        // Names are replaced as a whole: without the clear, entries of an earlier load would stay
        // beside the new ones.
        m_customName.clear();
        const QVariantMap names = d.value(QStringLiteral("CustomName")).toMap();
        for (auto it = names.begin(); it != names.end(); ++it)
            m_customName.insert(it.key(), it.value().toString());
    }
}

QVariantMap KTCMContactListPrintSettingPreset::propertyDictionary() const
{
    QVariantMap names;
    for (auto it = m_customName.begin(); it != m_customName.end(); ++it)
        names.insert(it.key(), it.value());
    QVariantMap d{{QStringLiteral("PresetType"), m_type},
                  {QStringLiteral("DisplayItems"), m_items},
                  {QStringLiteral("CustomName"), names}};
    // A null name is left out, so fromDictionary() gives such a preset the name "default"; an
    // empty but non-null name is written.
    if (!m_name.isNull())
        d.insert(QStringLiteral("PresetName"), m_name);
    return d;
}
