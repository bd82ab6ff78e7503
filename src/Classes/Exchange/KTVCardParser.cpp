// vCard content lines: unfolding, splitting, escaping and folding.
#include "KTVCardParser.h"

namespace {

vp::Error parseError(int line, const QString &what)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 1,
                     QStringLiteral("vCard の読み込みに失敗しました（%1 行目）: %2").arg(line).arg(what));
}

// Position of the first ":" outside a quoted parameter value, or -1.
qsizetype valueSeparator(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u':' && !quoted)
            return i;
    }
    return -1;
}

// Splits at separators outside quotes.
QStringList splitOutsideQuotes(const QString &text, QChar separator)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (c == separator && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isTextValued(const QString &name)
{
    return name != QLatin1String("PHOTO") && name != QLatin1String("LOGO") && name != QLatin1String("SOUND")
        && name != QLatin1String("KEY");
}

// Folds a line at 75 octets of UTF-8 without splitting a character.
QString fold(const QString &line)
{
    QString out;
    int octets = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        int n = c.unicode() < 0x80 ? 1 : (c.unicode() < 0x800 ? 2 : 3);
        if (c.isHighSurrogate())
            n = 4;
        if (c.isLowSurrogate())
            n = 0;
        if (octets + n > 75 && n > 0) {
            out += QStringLiteral("\r\n ");
            octets = 1;
        }
        out += c;
        octets += n;
    }
    return out;
}

} // namespace

const KTVCardLine *KTVCard::first(const QString &name) const
{
    for (const KTVCardLine &l : lines) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

QList<const KTVCardLine *> KTVCard::all(const QString &name) const
{
    QList<const KTVCardLine *> out;
    for (const KTVCardLine &l : lines) {
        if (l.name == name)
            out << &l;
    }
    return out;
}

QString KTVCardParser::escapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u';': out += QStringLiteral("\\;"); break;
        case u',': out += QStringLiteral("\\,"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': break;
        default: out += c;
        }
    }
    return out;
}

QString KTVCardParser::unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList KTVCardParser::splitStructured(const QString &value, QChar separator)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            cur += c;
            cur += value.at(++i);
        } else if (c == separator) {
            parts << unescapeText(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << unescapeText(cur);
    return parts;
}

vp::Result<QList<KTVCard>> KTVCardParser::parse(const QString &text)
{
    if (text.size() > MaxTextLength)
        return parseError(0, QStringLiteral("ファイルが大きすぎます"));
    // Unfold: a line break followed by a space or tab continues the line.
    QStringList physical = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               .replace(u'\r', u'\n')
                               .split(u'\n');
    struct Logical {
        QString text;
        int line;
    };
    QList<Logical> logical;
    for (int i = 0; i < physical.size(); ++i) {
        const QString &p = physical[i];
        if (!p.isEmpty() && (p.at(0) == u' ' || p.at(0) == u'\t') && !logical.isEmpty())
            logical.last().text += p.mid(1);
        else if (!p.trimmed().isEmpty())
            logical.append({p, i + 1});
    }
    QList<KTVCard> cards;
    KTVCard *current = nullptr;
    for (const Logical &l : logical) {
        const qsizetype colon = valueSeparator(l.text);
        if (colon < 0)
            return parseError(l.line, QStringLiteral("「:」のない行があります"));
        KTVCardLine line;
        const QStringList head = splitOutsideQuotes(l.text.left(colon), u';');
        QString name = head.first().trimmed();
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0) {
            line.group = name.left(dot);
            name = name.mid(dot + 1);
        }
        line.name = name.toUpper();
        if (line.name.isEmpty())
            return parseError(l.line, QStringLiteral("項目名がありません"));
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QString p = head[i];
            const qsizetype eq = p.indexOf(u'=');
            // vCard 2.1 writes bare types ("TEL;HOME:").
            const QString key = eq < 0 ? QStringLiteral("TYPE") : p.left(eq).trimmed().toUpper();
            QStringList values = eq < 0 ? QStringList {p} : p.mid(eq + 1).split(u',');
            if (key == QLatin1String("TYPE")) {
                for (QString &v : values)
                    v = v.trimmed().toUpper();
            }
            line.params[key] << values;
        }
        const QString raw = l.text.mid(colon + 1);
        if (line.name == QLatin1String("BEGIN")) {
            if (raw.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) != 0)
                return parseError(l.line, QStringLiteral("BEGIN:VCARD ではありません"));
            if (current)
                return parseError(l.line, QStringLiteral("END:VCARD の前に次の BEGIN:VCARD があります"));
            if (cards.size() >= MaxCards)
                return parseError(l.line, QStringLiteral("連絡先が多すぎます"));
            cards.append(KTVCard {});
            current = &cards.last();
            current->version = QStringLiteral("3.0");
            continue;
        }
        if (!current)
            return parseError(l.line, QStringLiteral("BEGIN:VCARD の外に項目があります"));
        if (line.name == QLatin1String("END")) {
            current = nullptr;
            continue;
        }
        if (line.name == QLatin1String("VERSION")) {
            current->version = raw.trimmed();
            continue;
        }
        if (current->lines.size() >= MaxPropertiesPerCard)
            return parseError(l.line, QStringLiteral("項目が多すぎる連絡先があります"));
        line.m_components = splitStructured(raw);
        line.value = isTextValued(line.name) ? unescapeText(raw) : raw;
        current->lines.append(line);
    }
    if (current)
        return parseError(int(physical.size()), QStringLiteral("END:VCARD がありません"));
    if (cards.isEmpty())
        return parseError(1, QStringLiteral("連絡先がありません"));
    return cards;
}

QString KTVCardParser::write(const QList<KTVCard> &cards)
{
    QString out;
    for (const KTVCard &card : cards) {
        out += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        for (const KTVCardLine &l : card.lines) {
            QString head = l.group.isEmpty() ? l.name : l.group + u'.' + l.name;
            for (auto it = l.params.begin(); it != l.params.end(); ++it)
                head += u';' + it.key() + u'=' + it.value().join(u',');
            QString value;
            if (!l.components().isEmpty()) {
                QStringList escaped;
                for (const QString &c : l.components())
                    escaped << escapeText(c);
                value = escaped.join(u';');
            } else {
                value = isTextValued(l.name) ? escapeText(l.value) : l.value;
            }
            out += fold(head + u':' + value) + QStringLiteral("\r\n");
        }
        out += QStringLiteral("END:VCARD\r\n");
    }
    return out;
}
