// The sync result's values, joined values and change rows (see KTSyncResult.h).
#include "KTSyncResult.h"

#include "Accessors/ContactXMLItem.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/Bundle.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <mutex>

namespace {

QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// The two placeholder pictures (a company without a person name, a person
// without a picture) in their TIFF form, as a card shows them; made once,
// since every item's change rows compare with them.
const QList<QByteArray> &placeholderPictures()
{
    static const QList<QByteArray> pictures = [] {
        QList<QByteArray> out;
        for (const char *name : {"Office", "User"}) {
            const QString path = vp::Bundle::mainBundle().pathForResource(QString::fromLatin1(name),
                                                                          QStringLiteral("png"), QStringLiteral("images"));
            QImage image(path);
            if (image.isNull())
                continue;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "tiff");
            if (writer.write(image))
                out.append(bytes);
        }
        return out;
    }();
    return pictures;
}

bool isRealPicture(const QByteArray &picture, const QList<QByteArray> &placeholders)
{
    return !picture.isNull() && !placeholders.contains(picture);
}

QString joinNames(const QString &last, const QString &first)
{
    if (!last.isEmpty() && !first.isEmpty())
        return last + u' ' + first;
    return !last.isEmpty() ? last : (!first.isEmpty() ? first : QStringLiteral(""));
}

} // namespace

const QStringList &KTSyncResult::textKeys()
{
    static const QStringList keys = [] {
        QStringList k{"firstName", "firstNamePronunciation", "lastName", "lastNamePronunciation", "middleName",
                      "middleNamePronunciation", "nickName", "formerName", "defaultPrintTargetLocation",
                      "organizationName", "departmentLine1", "departmentLine2", "jobTitle", "appendixInf1",
                      "honorificName", "postCode", "addressLine1", "addressLine2", "addressLine3"};
        for (const char *loc : {"home", "office", "etc"}) {
            k << QString::fromLatin1(loc) + QStringLiteral("PostCode");
            for (int i = 1; i <= 3; ++i)
                k << QString::fromLatin1(loc) + QStringLiteral("AddressLine%1").arg(i);
        }
        return k;
    }();
    return keys;
}

const QStringList &KTSyncResult::dictionaryKeys()
{
    static const QStringList keys = [] {
        QStringList k{QStringLiteral("jointNameItem")};
        for (const char *family : {"PhoneItems", "EMailItems", "UrlItems", "InstantMessageItems", "SocialItems"})
            for (const char *loc : {"home", "office", "etc"})
                k << QString::fromLatin1(loc) + QString::fromLatin1(family);
        return k;
    }();
    return keys;
}

const QStringList &KTSyncResult::multiValueKeys()
{
    static const QStringList keys{"jointNameItemAddressBook", "phoneItemAddressBook", "emailAddressBook",
                                  "UrlItemsAddressBook",      "instantMessageAddressBook", "socialAddressBook"};
    return keys;
}

const QStringList &KTSyncResult::pairKeys()
{
    static const QStringList keys{"jointNamePair", "phoneItemPair", "emailPair",
                                  "urlItemPairs",  "instantMessageItemPair", "socialItemPair"};
    return keys;
}

const QStringList &KTSyncResult::overflowKeys()
{
    static const QStringList keys{"overflowedJointNameAddressBook", "overflowedPhoneNameAddressBook",
                                  "overflowedEmailAddressBook",     "OverflowedUrlItemsAddressBook",
                                  "overflowedMessageAddressBook",   "OverflowedSocialAddressBook"};
    return keys;
}

KTSyncResult::KTSyncResult()
{
    for (const QString &k : dictionaryKeys())
        m_dictionaries.insert(k, QVariantMap());
    for (const QString &k : overflowKeys())
        m_overflows.insert(k, QSet<QString>());
}

QString KTSyncResult::archivedAbUniqueId() const
{
    if (!m_abUniqueId.isEmpty())
        return m_abUniqueId;
    return m_contact ? m_contact->abUniqueId() : QString();
}

void KTSyncResult::setValue(const QString &key, const QString &value)
{
    if (value.isNull())
        m_after.remove(key);
    else
        m_after.insert(key, value);
}

void KTSyncResult::setBeforeValue(const QString &key, const QString &value)
{
    if (value.isNull())
        m_before.remove(key);
    else
        m_before.insert(key, value);
}

std::optional<vp::contacts::MultiValue> KTSyncResult::multiValue(const QString &key) const
{
    auto it = m_multiValues.find(key);
    if (it == m_multiValues.end())
        return std::nullopt;
    return it->second;
}

std::optional<QList<KTSyncItemPair>> KTSyncResult::pairs(const QString &key) const
{
    auto it = m_pairs.find(key);
    if (it == m_pairs.end())
        return std::nullopt;
    return it->second;
}

QString KTSyncResult::comparisonForm(const QString &text)
{
    using C = KTTextConversion;
    const QString s = text.isNull() ? QStringLiteral("") : text;
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(C::ktTrimWhiteSpaces(s.toUpper())))));
}

namespace {

// The two rows of a changed field: the texts as passed, not their folded forms.
void appendChangeRows(QList<QStringList> &list, const QString &before, const QString &after, const QString &label)
{
    list.append({label, QStringLiteral("(%1)%2").arg(t("更新前"), before)});
    list.append({QStringLiteral(""), QStringLiteral("(%1)%2").arg(t("更新後"), after)});
}

} // namespace

void KTSyncResult::updateUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                    const QString &label)
{
    if (comparisonForm(before) != comparisonForm(after))
        appendChangeRows(list, before, after, label);
}

void KTSyncResult::updateNumericUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                           const QString &label)
{
    if (removeHyphenCharacters(comparisonForm(before)) != removeHyphenCharacters(comparisonForm(after)))
        appendChangeRows(list, before, after, label);
}

QString KTSyncResult::removeHyphenCharacters(const QString &text)
{
    static const QString hyphens = QString::fromUtf8(u8"-\u00ad\u2010\u2011\u2012\u2013\u2014\u2015\u2043\u2212\uff0d");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!hyphens.contains(c))
            out.append(c);
    return out;
}

QString KTSyncResult::zenkakuNumericCharacters(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            out.append(c);
    return out;
}

QString KTSyncResult::birthdayText(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("");
    // The calendar year ("yyyy"), not the week-based year, and the day as the
    // book keeps it in the user's time zone.
    QString text = date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    text.remove(QStringLiteral("1604-"));
    text.remove(QStringLiteral("1605-"));
    return text;
}

void KTSyncResult::buildUpdateList(const ItemLabels &labels)
{
    m_updateList.clear();
    auto row = [&](const char *key, const QString &label) {
        const QString k = QString::fromLatin1(key);
        updateUpdateList(m_updateList, beforeValue(k), value(k), label);
    };
    row("lastName", t("姓"));
    row("firstName", t("名"));
    row("lastNamePronunciation", labels.lastNamePronunciationLabel);
    row("firstNamePronunciation", labels.firstNamePronunciationLabel);
    row("middleName", t("ミドルネーム"));
    row("middleNamePronunciation", labels.middleNamePronunciationLabel);
    row("honorificName", t("敬称"));
    const QList<QByteArray> &placeholders = placeholderPictures();
    if ((isRealPicture(m_beforeImage, placeholders) || isRealPicture(m_image, placeholders)) &&
        (m_beforeImage != m_image || m_beforeImage.isNull() != m_image.isNull()))
        m_updateList.append({t("写真"), QStringLiteral("")});
    row("nickName", t("ニックネーム"));
    row("formerName", t("旧姓"));
    updateUpdateList(m_updateList, birthdayText(m_beforeDateOfBirth), birthdayText(m_dateOfBirth), t("誕生日"));
    updateNumericUpdateList(m_updateList, beforeValue(QStringLiteral("homePostCode")), value(QStringLiteral("homePostCode")),
                            t("自宅〒"));
    updateUpdateList(m_updateList, beforeHomeAddressLine(), homeAddressLine(), t("自宅住所"));
    updateNumericUpdateList(m_updateList, beforeValue(QStringLiteral("officePostCode")),
                            value(QStringLiteral("officePostCode")), t("会社〒"));
    updateUpdateList(m_updateList, beforeOfficeAddressLine(), officeAddressLine(), t("会社住所"));
    updateNumericUpdateList(m_updateList, beforeValue(QStringLiteral("etcPostCode")), value(QStringLiteral("etcPostCode")),
                            t("その他〒"));
    updateUpdateList(m_updateList, beforeEtcAddressLine(), etcAddressLine(), t("その他住所"));
    row("organizationName", t("会社名"));
    updateUpdateList(m_updateList, beforeDepartmentLine(), departmentLine(), labels.departmentLabel);
    row("jobTitle", labels.jobTitleLable);
    row("appendixInf1", labels.appendixInf1Label);
}

QString KTSyncResult::compName() const
{
    return joinNames(value(QStringLiteral("lastName")), value(QStringLiteral("firstName")));
}

QString KTSyncResult::compNamePronunciation() const
{
    return joinNames(value(QStringLiteral("lastNamePronunciation")), value(QStringLiteral("firstNamePronunciation")));
}

QString KTSyncResult::beforeCompName() const
{
    return joinNames(beforeValue(QStringLiteral("lastName")), beforeValue(QStringLiteral("firstName")));
}

QString KTSyncResult::beforeCompNamePronunciation() const
{
    return joinNames(beforeValue(QStringLiteral("lastNamePronunciation")),
                     beforeValue(QStringLiteral("firstNamePronunciation")));
}

QString KTSyncResult::departmentLine() const
{
    QString line = value(QStringLiteral("departmentLine1"));
    const QString second = value(QStringLiteral("departmentLine2"));
    if (!second.isEmpty())
        line += u' ' + second;
    return line;
}

QString KTSyncResult::beforeDepartmentLine() const
{
    QString line = beforeValue(QStringLiteral("departmentLine1"));
    const QString second = beforeValue(QStringLiteral("departmentLine2"));
    if (!second.isNull())
        line += u' ' + second;
    return line;
}

QString KTSyncResult::addressLine(const QMap<QString, QString> &values, const QString &location)
{
    QString out = QStringLiteral("");
    for (int i = 1; i <= 3; ++i)
        out += values.value(location + QStringLiteral("AddressLine%1").arg(i));
    return out;
}

QString KTSyncItemPair::description() const
{
    return QStringLiteral("varnoID : %1 addressbookID : %2").arg(m_varnoID).arg(m_addressbookID);
}
