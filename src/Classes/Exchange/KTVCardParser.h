// vCard text and its content lines, both ways (RFC 2425/2426): folded lines
// are joined, each line splits into group, name, parameters and value;
// writing escapes values, folds lines at 75 octets and ends them with CRLF.
// The parser knows nothing of contacts (see KTVCardConverter).
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct KTVCardLine {
    QString group;                      // "item1" of "item1.TEL", usually empty
    QString name;                       // upper case: "N", "TEL", "X-PHONETIC-LAST-NAME"
    QMap<QString, QStringList> params;  // upper-case names; "TYPE" values upper case
    QString value;                      // unescaped for text values

    bool hasType(const QString &type) const { return params.value(QStringLiteral("TYPE")).contains(type.toUpper()); }
    // The structured parts of a value split at unescaped ";" ("N", "ADR").
    QStringList components() const { return m_components; }
    void setComponents(const QStringList &parts) { m_components = parts; }

private:
    friend class KTVCardParser;
    QStringList m_components;
};

struct KTVCard {
    QList<KTVCardLine> lines;
    QString version; // "3.0" unless the text said otherwise

    const KTVCardLine *first(const QString &name) const;
    QList<const KTVCardLine *> all(const QString &name) const;
};

class KTVCardParser {
public:
    // Texts larger than this, more cards than this, or a card with more
    // properties than this (a contact has a few dozen) are refused.
    static constexpr qsizetype MaxTextLength = 64 * 1024 * 1024;
    static constexpr int MaxCards = 65535;
    static constexpr int MaxPropertiesPerCard = 1000;

    // Every BEGIN:VCARD ... END:VCARD block of the text. Unknown properties
    // are kept; a text with no card, an unterminated card or a card over the
    // limits gives an error naming the line.
    static vp::Result<QList<KTVCard>> parse(const QString &text);
    // The cards as vCard 3.0 text, lines ending in CRLF.
    static QString write(const QList<KTVCard> &cards);

    static QString escapeText(const QString &value);
    static QString unescapeText(const QString &value);
    // Splits a structured value at unescaped separators, unescaping each part.
    static QStringList splitStructured(const QString &value, QChar separator = QLatin1Char(';'));
};
