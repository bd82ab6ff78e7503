// Composition of the single-field item's text.
#include "Classes/DesignEditor/Layout/KTDESubitemText.h"

#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"
#include "Platform/Foundation/Bundle.h"
#include "ContactXMLItem.h"
#include "JointNameItem.h"
#include "Platform/Foundation/Clock.h"

#include <QTimeZone>

namespace KTDESubitemText {

namespace {

const QChar kIdeographicSpace(0x3000);

QString text(const vp::ManagedObject *o, const QString &key)
{
    return o ? KTDELayoutText::stripSeparators(o->valueForKey(key).toString()) : QString();
}

// Joins the parts that have at least one character with U+3000.
QString join(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &p : parts) {
        if (p.isEmpty())
            continue;
        if (!out.isEmpty())
            out += kIdeographicSpace;
        out += p;
    }
    return out;
}

QString digitKanji(QChar c)
{
    return QString(KTDELayoutText::digitToKanji(c));
}

bool isDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
}

// A birthday stored without its year carries one of the placeholder years
// of the bundle's "OmitYears" (1604 when the list is absent).
bool hasOmitYear(const QDateTime &date)
{
    static const QList<qint64> years = [] {
        const QVariant v = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("OmitYears"));
        if (!v.isValid())
            return QList<qint64>{1604};
        QList<qint64> out;
        for (const QVariant &e : v.toList())
            out.append(e.toLongLong());
        return out;
    }();
    return date.isValid() && years.contains(date.toLocalTime().date().year());
}

QString birthdayText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = date.toLocalTime().date();
    if (hasOmitYear(date))
        return QString::asprintf("%02d.%02d", d.month(), d.day());
    return QString::asprintf("%04d.%02d.%02d", d.year(), d.month(), d.day());
}

QString ageText(const QDateTime &date)
{
    if (!date.isValid() || hasOmitYear(date))
        return {};
    const QTimeZone jst("Asia/Tokyo");
    const QDate born = date.toTimeZone(jst).date();
    const QDate today = vp::Clock::now().toTimeZone(jst).date();
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    return years < 0 ? QString() : QString::number(years);
}

QString dateText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = date.toTimeZone(QTimeZone("Asia/Tokyo")).date();
    return QStringLiteral("%1.%2.%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString postalFormatted(const QString &stored)
{
    QString copy = stored;
    copy.remove(QLatin1Char('-'));
    if (copy.size() >= 8)
        return copy.left(3) + QLatin1Char('-') + copy.mid(3, 4);
    return stored;
}

QString postalTail(const QString &stored)
{
    QString copy = stored;
    copy.remove(QLatin1Char('-'));
    return copy.size() >= 9 ? copy.mid(7) : QString();
}

QString lastLine(const ContactXMLItem *c, const KTDESubitemNotations *n, const Honorifics *h)
{
    const QString name = join({text(c, QStringLiteral("lastName")), text(c, QStringLiteral("middleName")),
                               text(c, QStringLiteral("firstName"))});
    auto withHon = [&](const QString &s, const QString &hon) {
        return (n && !s.isEmpty() && !hon.isEmpty()) ? s + kIdeographicSpace + hon : s;
    };
    const bool autoHon = n && n->isAutoHonorific;
    QString personHon = text(c, QStringLiteral("honorificName"));
    if (personHon.isEmpty() && autoHon)
        personHon = h->name;
    const QString candidates[] = {
        withHon(text(c, QStringLiteral("organizationName")), autoHon ? h->company : QString()),
        withHon(text(c, QStringLiteral("departmentLine1")), autoHon ? h->company : QString()),
        withHon(text(c, QStringLiteral("departmentLine2")), autoHon ? h->company : QString()),
        withHon(text(c, QStringLiteral("jobTitle")), autoHon ? h->jobTitle : QString()),
        withHon(name, n ? personHon : QString()),
    };
    QString last;
    for (const QString &s : candidates)
        if (!s.isEmpty())
            last = s;
    return last;
}

QString slot(const ContactXMLItem *c, const char *relationship, const char *keyFormat, qint64 n)
{
    const QVariant v = c->valueForKey(QString::fromLatin1(relationship));
    const auto *o = v.value<vp::ManagedObject *>();
    return text(o, QString::fromLatin1(keyFormat).arg(n));
}

bool inRange(qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; }

} // namespace

bool isAutoHonorificID(qint64 id)
{
    return inRange(id, 1010, 1014) || inRange(id, 2021, 2060) || id == 3007 || id == 3008 || id == 3009 ||
           id == 3010 || id == 3012 || id == 3015 || id == 3016 || id == 4001;
}

QString convertKansuji(const QString &t)
{
    QString out;
    for (QChar c : t)
        out += isDigit(c) ? digitKanji(c) : QString(c);
    return out;
}

QString convertKansuji2(const QString &t)
{
    QString out;
    for (qsizetype i = 0; i < t.size();) {
        if (!isDigit(t.at(i))) {
            out += t.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && isDigit(t.at(j)))
            ++j;
        if (j - i == 2) {
            auto tensDigit = [&](QChar c) {
                const QString k = digitKanji(c);
                return k == QStringLiteral("〇") ? QStringLiteral("十") : k;
            };
            QString a = tensDigit(t.at(i)), b = tensDigit(t.at(i + 1));
            QString r;
            if (a == QStringLiteral("十"))
                r = QStringLiteral("〇") + b;
            else if (b != QStringLiteral("十"))
                r = a + QStringLiteral("十") + b;
            else
                r = a + b;
            if (r.startsWith(QStringLiteral("一")) && r.size() > 1)
                r.remove(0, 1);
            out += r;
        } else {
            for (qsizetype k = i; k < j; ++k)
                out += digitKanji(t.at(k));
        }
        i = j;
    }
    return out;
}

QString convertHyphen(const QString &t, qint64 notation)
{
    static const char16_t marks[] = {u'の', u'ノ', 0x301C};
    if (notation < 0 || notation > 2)
        return t;
    static const char16_t hyphens[] = {0x002D, 0x00AD, 0x2010, 0x2011, 0x2012, 0x2013,
                                       0x2014, 0x2015, 0x2043, 0x2212, 0xFF0D};
    QString out = t;
    for (QChar &c : out)
        for (char16_t h : hyphens)
            if (c.unicode() == h)
                c = QChar(marks[notation]);
    return out;
}

// The same company-type table as the layout engine's (and the text layer's).
QString convertCompanyName(const QString &t) { return KTDENameText::changeRyakugo(t); }

QString compose(qint64 id, const ContactXMLItem *c, const KTDESubitemNotations &n, const Honorifics &h, bool addName,
                const QString &subitemName)
{
    const int L = KTDEContactFields::printLocationOf(c);
    if (L < 0)
        return {};
    auto f = [&](const char *key) { return text(c, QString::fromLatin1(key)); };
    static const char *const prefixes[3] = {"home", "office", "etc"};
    auto loc = [&](int l, const char *suffix) { return text(c, QString::fromLatin1(prefixes[l]) + QLatin1String(suffix)); };
    QString personHon = f("honorificName");
    if (personHon.isEmpty() && n.isAutoHonorific)
        personHon = h.name;
    const QString companyHon = n.isAutoHonorific ? h.company : QString();
    const QString titleHon = n.isAutoHonorific ? h.jobTitle : QString();
    const JointNameItem *joint = c->jointNameItems();

    QString s;
    switch (id) {
    case 1000: s = join({f("lastName"), f("middleName"), f("firstName")}); break;
    case 1001: s = join({f("lastName"), f("firstName")}); break;
    case 1002: s = f("lastName"); break;
    case 1003: s = f("firstName"); break;
    case 1004: s = f("middleName"); break;
    case 1005: s = join({f("lastNamePronunciation"), f("firstNamePronunciation")}); break;
    case 1006: s = join({f("lastNamePronunciation"), f("middleNamePronunciation"), f("firstNamePronunciation")}); break;
    case 1007: s = f("lastNamePronunciation"); break;
    case 1008: s = f("firstNamePronunciation"); break;
    case 1009: s = f("middleNamePronunciation"); break;
    case 1010: s = join({f("lastName"), f("firstName"), personHon}); break;
    case 1011: s = join({f("lastName"), personHon}); break;
    case 1012: s = join({f("firstName"), personHon}); break;
    case 1013: {
        const QVariant v = c->valueForKey(QStringLiteral("honorificName"));
        s = v.isValid() && !v.isNull() ? f("honorificName") : (n.isAutoHonorific ? h.name : QString());
        break;
    }
    case 1014: s = join({f("lastName"), f("middleName"), f("firstName"), personHon}); break;
    case 3000: s = f("organizationName"); break;
    case 3001: s = f("organizationNamePronunciation"); break;
    case 3002: s = join({f("departmentLine1"), f("departmentLine2")}); break;
    case 3003: s = f("departmentLine1"); break;
    case 3004: s = f("departmentLine2"); break;
    case 3005: s = join({f("organizationName"), f("departmentLine1")}); break;
    case 3006: s = join({f("organizationName"), f("departmentLine1"), f("departmentLine2")}); break;
    case 3007: s = f("organizationName").isEmpty() ? QString() : join({f("organizationName"), companyHon}); break;
    case 3008: s = join({f("departmentLine1"), f("departmentLine2"), companyHon}); break;
    case 3009: s = join({f("organizationName"), f("departmentLine1"), companyHon}); break;
    case 3010: s = join({f("organizationName"), f("departmentLine1"), f("departmentLine2"), companyHon}); break;
    case 3011: s = f("jobTitle"); break;
    case 3012: s = f("jobTitle").isEmpty() ? QString() : join({f("jobTitle"), titleHon}); break;
    case 3013: s = join({f("jobTitle"), f("lastName")}); break;
    case 3014: s = join({f("jobTitle"), f("lastName"), f("firstName")}); break;
    case 3015: s = join({f("jobTitle"), f("lastName"), titleHon}); break;
    case 3016: s = join({f("jobTitle"), f("lastName"), f("firstName"), titleHon}); break;
    case 4000: s = lastLine(c, nullptr, &h); break;
    case 4001: s = lastLine(c, &n, &h); break;
    case 5000: s = postalFormatted(loc(L, "PostCode")); break;
    case 5001: s = postalTail(loc(L, "PostCode")); break;
    case 5002: s = loc(L, "PostCode"); break;
    case 5003: s = join({loc(L, "AddressLine1"), loc(L, "AddressLine2"), loc(L, "AddressLine3")}); break;
    case 5004: s = loc(L, "AddressLine1"); break;
    case 5005: s = loc(L, "AddressLine2"); break;
    case 5006: s = loc(L, "AddressLine3"); break;
    case 7005: s = f("hobby"); break;
    case 7006: s = f("personality"); break;
    case 7007: s = f("appendixInf1"); break;
    case 7008: s = f("appendixInf2"); break;
    case 7009: s = f("appendixInf3"); break;
    case 7010: s = birthdayText(c->dateOfBirth()); break;
    case 7011: s = ageText(c->dateOfBirth()); break;
    case 7012: s = f("sex"); break;
    case 7014: s = dateText(c->lastUpdate()); break;
    case 7015: s = dateText(c->dateOfCreation()); break;
    default:
        if (inRange(id, 2001, 2100) && joint) {
            const qint64 k = (id - 2001) % 20 + 1;
            const QString name = text(joint, QStringLiteral("name%1").arg(k));
            QString hon = text(joint, QStringLiteral("honorificName%1").arg(k));
            if (hon.isEmpty() && n.isAutoHonorific)
                hon = h.name;
            if (id <= 2020)
                s = name;
            else if (id <= 2040)
                s = join({name, hon});
            else if (id <= 2060)
                s = hon;
            else if (id <= 2080)
                s = birthdayText(joint->dateOfBirthAtIndex(int(k)));
            else
                s = ageText(joint->dateOfBirthAtIndex(int(k)));
        } else if (inRange(id, 5007, 5027)) {
            const int l = int((id - 5007) / 7), k = int((id - 5007) % 7);
            switch (k) {
            case 0: s = postalFormatted(loc(l, "PostCode")); break;
            case 1: s = postalTail(loc(l, "PostCode")); break;
            case 2: s = loc(l, "PostCode"); break;
            case 3: s = join({loc(l, "AddressLine1"), loc(l, "AddressLine2"), loc(l, "AddressLine3")}); break;
            default: s = loc(l, k == 4 ? "AddressLine1" : k == 5 ? "AddressLine2" : "AddressLine3"); break;
            }
        } else if (inRange(id, 6000, 6119)) {
            // Blocks of 30: phones (10), instant messages (10), e-mail (5), URLs (5);
            // first the print location's, then home, office and other.
            const qint64 block = (id - 6000) / 30, r = (id - 6000) % 30;
            const int l = block == 0 ? L : int(block - 1);
            static const char *const kinds[4] = {"PhoneItems", "InstantMessageItems", "EMailItems", "UrlItems"};
            const int kind = r < 10 ? 0 : r < 20 ? 1 : r < 25 ? 2 : 3;
            const qint64 index = r < 10 ? r + 1 : r < 20 ? r - 9 : r < 25 ? r - 19 : r - 24;
            const QByteArray rel = QByteArray(prefixes[l]) + kinds[kind];
            s = slot(c, rel.constData(), kind == 3 ? "url%1" : "id%1", index);
        } else if (inRange(id, 7000, 7004)) {
            s = f(QStringLiteral("memoLine%1").arg(id - 6999).toLatin1().constData());
        }
        break;
    }

    if (inRange(id, 3000, 3999) && n.isOnlyCompany && L != 1)
        s.clear();
    const bool lastLineCheck = id == 1001 || id == 1002 || id == 1003 || id == 1004 || id == 1010 || id == 1011 ||
                               id == 1012 || id == 1014 || id == 3000 || inRange(id, 3002, 3016);
    if (lastLineCheck && n.isDisableLastLine && !s.isEmpty() &&
        (s == lastLine(c, nullptr, &h) || s == lastLine(c, &n, &h)))
        s.clear();
    if (inRange(id, 3000, 3999) && n.isOrganizationNameConvert)
        s = convertCompanyName(s);
    const bool numbered = inRange(id, 5003, 5006) || inRange(id, 5010, 5013) || inRange(id, 5017, 5020) ||
                          inRange(id, 5024, 5027) || inRange(id, 6000, 6999);
    if (numbered) {
        if (n.numberConvertType == 0)
            s = convertKansuji2(s);
        else if (n.numberConvertType == 2)
            s = convertKansuji(s);
        if (n.hyphenConvertType != 3)
            s = convertHyphen(s, n.hyphenConvertType);
    }
    s.replace(kIdeographicSpace, QLatin1Char(' '));
    if (addName) {
        if (id == 5000 || id == 5002 || id == 5007 || id == 5009 || id == 5014 || id == 5016 || id == 5021 ||
            id == 5023)
            s = subitemName + s;
        else if (id == 4000 || id == 4001 || id == 7013)
            s = QLatin1Char(' ') + s;
        else
            s = subitemName + QLatin1Char(' ') + s;
    }
    return s;
}

} // namespace KTDESubitemText
