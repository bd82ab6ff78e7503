// vCard text and its content lines, both ways, in versions 2.1 and 3.0
// (RFC 2425/2426): folded lines are joined, each line splits into group,
// name, parameters and value; quoted-printable values of 2.1 are decoded in
// their CHARSET. Writing escapes values as the version asks, declares the
// charset of 2.1 values that are not ASCII and keeps every line within 75
// octets (3.0 folds, 2.1 breaks quoted-printable values softly). Text can
// also be read piece by piece, each card handed over as soon as it ends, so
// that a large file is never held whole. The parser knows nothing of
// contacts (see KTVCardConverter).
#pragma once

#include "KTCMContactLimit.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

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
    // The longest logical line (head and value as written, unfolded) of a
    // text property: a character of a quoted-printable value takes up to
    // nine, and still this is far more than any item of a contact keeps.
    static constexpr qsizetype MaxValueLength = 64 * 1024;
    // The same for a binary property (PHOTO, LOGO, SOUND, KEY): a picture of
    // 8 MB in base64 with its head.
    static constexpr qsizetype MaxBinaryValueLength = 12 * 1024 * 1024;
    // All the lines of one card together.
    static constexpr qsizetype MaxCardLength = KTCMContactLimit::MaxContactLength;
    // The longest physical line: a longer one is refused before more of it
    // is held.
    static constexpr qsizetype MaxPhysicalLineLength = MaxBinaryValueLength + MaxValueLength;

    // Every BEGIN:VCARD ... END:VCARD block of the text. Unknown properties
    // are kept; a text with no card, an unterminated card, a card or a line
    // over the limits gives an error naming the line.
    static vp::Result<QList<KTVCard>> parse(const QString &text);

    // The same parse over text given in pieces cut anywhere: each card goes
    // to the receiver at its END line; a receiver answering false stops the
    // parse (stopped() is then true). No limit on the number of cards unless
    // maxCards is given; the limit on a card's properties holds.
    class Incremental {
    public:
        using Receiver = std::function<bool(KTVCard &card)>;
        explicit Incremental(Receiver receiver, int maxCards = -1);
        ~Incremental();
        Incremental(const Incremental &) = delete;
        Incremental &operator=(const Incremental &) = delete;

        // False once the parse stopped, by the receiver or by a fault (failed()).
        bool feed(QStringView text);
        // The end of the text: an open card or a text without cards is a fault.
        bool finish();

        bool failed() const;
        bool stopped() const;
        const vp::Error &error() const;
        qsizetype cardCount() const;

    private:
        struct State;
        std::unique_ptr<State> d;
    };

    enum class Version { V21, V30 };
    // The cards as vCard text of the version, each line ended by lineEnd. A
    // 2.1 value that is not ASCII declares the charset of the encoding the
    // caller writes the text in.
    static QString write(const QList<KTVCard> &cards, Version version = Version::V30,
                         const QString &lineEnd = QStringLiteral("\r\n"),
                         vp::Encoding encoding = vp::Encoding::UTF8);
    // The CHARSET name of an encoding ("UTF-8", "SHIFT_JIS", "EUC-JP"), and
    // back (Invalid for a name this program cannot read).
    static QString charsetName(vp::Encoding encoding);
    static vp::Encoding encodingForCharset(const QString &name);

    static QString escapeText(const QString &value);
    static QString unescapeText(const QString &value);
    // Splits a structured value at unescaped separators, unescaping each part.
    static QStringList splitStructured(const QString &value, QChar separator = QLatin1Char(';'));
};
