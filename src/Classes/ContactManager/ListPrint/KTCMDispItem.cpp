// Display items and their dictionary form.
#include "KTCMDispItem.h"

#include "KTCMBaseDispItemSetting.h"

// Keeps a column's identifier, default name and current name, and reports renames to the linked
// setting. An item read from a dictionary has no such link, so setName() changes just the item
// until setDispItemSetting() is called.
KTCMDispItem::KTCMDispItem(QString identifier, QString originalName, QString name, KTCMBaseDispItemSetting *setting)
    : m_name(std::move(name)), m_originalName(std::move(originalName)), m_identifier(std::move(identifier)),
      m_setting(setting)
{
}

KTCMDispItem KTCMDispItem::dispItemFromDictionary(const QVariantMap &dictionary)
{
    return KTCMDispItem(dictionary.value(QStringLiteral("identifier")).toString(),
                        dictionary.value(QStringLiteral("originalName")).toString(),
                        dictionary.value(QStringLiteral("name")).toString());
}

QVariantMap KTCMDispItem::dictionary() const
{
    return {{QStringLiteral("name"), m_name},
            {QStringLiteral("originalName"), m_originalName},
            {QStringLiteral("identifier"), m_identifier}};
}

void KTCMDispItem::setName(const QString &name)
{
    // Compares the storage, not the text: an equal text held in another buffer still goes on to
    // the setting.
    if (name.isSharedWith(m_name))
        return;
    if (m_setting) {
        // With the default name "Hobby", setName("Hobby") drops the custom entry, while
        // setName("Interests") registers one under the identifier.
        if (name == m_originalName)
            m_setting->removeCustomNameWithIdentifier(m_identifier);
        else
            m_setting->registerCustomNameWithIdentifier(name, m_identifier);
    }
    m_name = name;
}
