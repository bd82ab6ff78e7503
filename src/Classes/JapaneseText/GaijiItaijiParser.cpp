// Variant-character look-up.
#include "Classes/JapaneseText/GaijiItaijiParser.h"

// Tries the hash look-up first and scans the groups only when the character is no group's first
// member.
QString GaijiItaijiParser::findData(const QString &character) const
{
    if (!m_Dic || character.isEmpty())
        return QStringLiteral("");
    const auto it = m_Dic->constFind(character);
    if (it != m_Dic->cend())
        return it.value();
    // Hash iteration has no fixed order; m_Order keeps the answer stable.
    for (const QString &key : m_Order) {
        const QString &group = m_Dic->value(key);
        if (group.contains(character))
            return group;
    }
    return QStringLiteral("");
}
