// Compact cache keys for the short texts the layout drawing measures and
// shapes again on every card (one character per cell, digit groups of at
// most four): a font name as a small number and up to four UTF-16 units
// packed in one integer, so that a look-up hashes and compares integers
// instead of strings.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <bit>

// Numbers font names in the order they are first asked for. The layouts ask
// for one name many times in a row, so the last one is checked first.
class KTDEFontNameIndex {
public:
    int indexOf(const QString &name)
    {
        if (m_lastIndex >= 0 && name == m_lastName)
            return m_lastIndex;
        auto it = m_indexes.constFind(name);
        if (it == m_indexes.constEnd())
            it = m_indexes.insert(name, int(m_indexes.size()));
        m_lastName = name;
        m_lastIndex = *it;
        return m_lastIndex;
    }

private:
    QHash<QString, int> m_indexes;
    QString m_lastName;
    int m_lastIndex = -1;
};

// A font number, a size, a short text and the caller's flags.
struct KTDEShortTextKey {
    static constexpr qsizetype MaxUnits = 4;

    quint64 units = 0;
    double size = 0;
    int font = 0;
    quint8 length = 0;
    quint8 flags = 0;

    // False when the text is too long for a short key.
    static bool make(int font, double size, QStringView text, quint8 flags, KTDEShortTextKey *out)
    {
        if (text.size() > MaxUnits)
            return false;
        out->units = 0;
        for (QChar c : text)
            out->units = (out->units << 16) | c.unicode();
        out->size = size;
        out->font = font;
        out->length = quint8(text.size());
        out->flags = flags;
        return true;
    }

    bool operator==(const KTDEShortTextKey &o) const
    {
        return units == o.units && size == o.size && font == o.font && length == o.length && flags == o.flags;
    }
};

inline size_t qHash(const KTDEShortTextKey &k, size_t seed = 0)
{
    // The fields folded into one word and mixed once: every cell of every
    // card is looked up. Sizes that compare equal (0 and -0) hash alike.
    const quint64 size = k.size == 0 ? 0 : std::bit_cast<quint64>(k.size);
    const quint64 tag = (quint64(quint32(k.font)) << 16) | (quint64(k.length) << 8) | k.flags;
    return qHash(k.units ^ (size * 0x9E3779B97F4A7C15ull) ^ (tag * 0xC2B2AE3D27D4EB4Full), seed);
}
