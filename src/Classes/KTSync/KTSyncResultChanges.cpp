// The change rows of a sync result (see KTSyncResultChanges.h).
#include "KTSyncResultChanges.h"
#include "KTSyncResult.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Util/KTDateUtil.h"
#include "Platform/Foundation/Bundle.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace {

// The labels in this file are Japanese literals in UTF-8, so they must be decoded as such;
// fromLatin1 is used only for the ASCII key and file names.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// The two placeholder pictures (a company without a person name, a person
// without a picture) in their TIFF form, as a card shows them; made once,
// since every item's change rows compare with them.
const QList<QByteArray> &placeholderPictures()
{
    // The initializer runs at the first call and its outcome lasts for the process. A picture that
    // cannot be loaded or written is left out, so the list holds zero to two entries.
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
            // The comparison in isRealPicture is byte for byte, so the encoding matters: the same
            // image stored in another format or with other writer settings does not count as a
            // placeholder.
            QImageWriter writer(&buffer, "tiff");
            if (writer.write(image))
                out.append(bytes);
        }
        return out;
    }();
    return pictures;
}

// A null picture is not real, but an empty one that is not null passes as real.
bool isRealPicture(const QByteArray &picture, const QList<QByteArray> &placeholders)
{
    return !picture.isNull() && !placeholders.contains(picture);
}

} // namespace

QString KTSyncResultChanges::comparisonForm(const QString &text)
{
    using C = KTTextConversion;
    // Null and empty fold to the same text, so a field going from missing to empty produces no
    // change row.
    const QString s = text.isNull() ? QStringLiteral("") : text;
    // The calls run from the inside out: upper case first, then trimming, and ktSeionValue last.
    // Each step works on the output of the one before, so moving one can change which texts count
    // as equal.
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(C::ktTrimWhiteSpaces(s.toUpper())))));
}

QString KTSyncResultChanges::addressComparisonForm(const QString &address)
{
    if (address.isNull())
        return address;
    QString out;
    // Besides hyphens and dashes the set holds U+30FC and U+FF70, the kana long-vowel marks, so
    // these also vanish from kana words. The form is for comparing only and is not fit for
    // display.
    for (QChar c : address)
        if (!c.isSpace() && !QStringView(u"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212\uFF0D\u30FC\uFF70").contains(c))
            out += c;
    return comparisonForm(out);
}

namespace {

// The two rows of a changed field: the texts as passed, not their folded forms.
void appendChangeRows(QList<QStringList> &list, const QString &before, const QString &after, const QString &label)
{
    // A change always takes two consecutive rows, and the second has an empty label to show that
    // it belongs to the first. Passing both texts to one arg call matters: they are inserted in a
    // single pass, so a "%1" inside a user's text is not replaced.
    list.append({label, QStringLiteral("(%1)%2").arg(t("更新前"), before)});
    list.append({QStringLiteral(""), QStringLiteral("(%1)%2").arg(t("更新後"), after)});
}

} // namespace

void KTSyncResultChanges::updateUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                    const QString &label)
{
    // Only the decision uses the folded forms. "abc" against "ABC" gives no rows, because both
    // become upper case; "abc" against "abd" gives two rows with the texts as entered.
    if (comparisonForm(before) != comparisonForm(after))
        appendChangeRows(list, before, after, label);
}

void KTSyncResultChanges::updateNumericUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                           const QString &label)
{
    // Hyphens are removed after folding, so "03-12" and "0312" compare as equal while the rows
    // still show the hyphen.
    if (removeHyphenCharacters(comparisonForm(before)) != removeHyphenCharacters(comparisonForm(after)))
        appendChangeRows(list, before, after, label);
}

void KTSyncResultChanges::updateAddressUpdateList(QList<QStringList> &list, const QString &before, const QString &after,
                                                  const QString &label)
{
    if (addressComparisonForm(before) != addressComparisonForm(after))
        appendChangeRows(list, before, after, label);
}

QString KTSyncResultChanges::removeHyphenCharacters(const QString &text)
{
    // This set is wider than the one in addressComparisonForm: it also has the soft hyphen U+00AD
    // and the hyphen bullet U+2043.
    static const QString hyphens =
        QString::fromUtf8(u8"-\u00ad\u2010\u2011\u2012\u2013\u2014\u2015\u2043\u2212\u30fc\uff0d\uff70");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!hyphens.contains(c))
            out.append(c);
    return out;
}

QString KTSyncResultChanges::zenkakuNumericCharacters(const QString &text)
{
    QString out;
    // U+FF10 to U+FF19 are the full-width digits 0 to 9. Half-width digits are dropped like any
    // other character, so a text must be in full width before it comes here.
    for (QChar c : text)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            out.append(c);
    return out;
}

QString KTSyncResultChanges::birthdayText(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("");
    // The calendar year ("yyyy"), not the week-based year, and the day typed.
    QString text = KTDateUtil::dayOf(date).toString(QStringLiteral("yyyy-MM-dd"));
    // 1604-05-06 becomes "05-06", and so does 1605-05-06, while 1990-05-06 stays whole. Given the
    // yyyy-MM-dd layout, the pattern with its trailing hyphen can match only the year.
    text.remove(QStringLiteral("1604-"));
    text.remove(QStringLiteral("1605-"));
    return text;
}

int KTSyncResultChanges::receivedCount(Side side) const
{
    // The third element of an add row names the side that receives the value. With two fields
    // noted for Own and add rows marked "vrn", "vrn" and "ab", Own receives 4. value(2) yields an
    // empty text for a shorter row, which is then not counted.
    const QString marker = side == Side::Own ? QStringLiteral("vrn") : QStringLiteral("ab");
    int count = side == Side::Own ? m_fieldsToOwn : m_fieldsToContacts;
    for (const QStringList &row : m_addList)
        if (row.value(2) == marker)
            ++count;
    return count;
}

void KTSyncResultChanges::buildUpdateList(const KTSyncResult &result, const ItemLabels &labels)
{
    // Clearing first lets the method be called again without doubling rows. The add and remove
    // lists are left alone, and the calls below fix the order in which the rows appear.
    m_updateList.clear();
    auto row = [&](const char *key, const QString &label) {
        const QString k = QString::fromLatin1(key);
        updateUpdateList(m_updateList, result.beforeValue(k), result.value(k), label);
    };
    row("lastName", t("姓"));
    row("firstName", t("名"));
    row("lastNamePronunciation", labels.lastNamePronunciationLabel);
    row("firstNamePronunciation", labels.firstNamePronunciationLabel);
    row("middleName", t("ミドルネーム"));
    row("middleNamePronunciation", labels.middleNamePronunciationLabel);
    row("honorificName", t("敬称"));
    const QList<QByteArray> &placeholders = placeholderPictures();
    // A row needs a real picture on at least one side, so a switch between a placeholder and no
    // picture stays silent. The isNull comparison is needed because QByteArray treats null and
    // empty as equal. The pictures themselves are not shown, hence one row with an empty text.
    if ((isRealPicture(result.beforeImage(), placeholders) || isRealPicture(result.image(), placeholders)) &&
        (result.beforeImage() != result.image() || result.beforeImage().isNull() != result.image().isNull()))
        m_updateList.append({t("写真"), QStringLiteral("")});
    row("nickName", t("ニックネーム"));
    row("formerName", t("旧姓"));
    // Comparing the formatted texts ignores the time of day and treats the years 1604 and 1605
    // alike.
    updateUpdateList(m_updateList, birthdayText(result.beforeDateOfBirth()), birthdayText(result.dateOfBirth()),
                     t("誕生日"));
    updateNumericUpdateList(m_updateList, result.beforeValue(QStringLiteral("homePostCode")),
                            result.value(QStringLiteral("homePostCode")), t("自宅〒"));
    // The joined lines are compared, so text that merely moves from one address line to the next
    // is not reported as a change.
    updateAddressUpdateList(m_updateList, result.beforeHomeAddressLine(), result.homeAddressLine(),
                            t("自宅住所"));
    updateNumericUpdateList(m_updateList, result.beforeValue(QStringLiteral("officePostCode")),
                            result.value(QStringLiteral("officePostCode")), t("会社〒"));
    updateAddressUpdateList(m_updateList, result.beforeOfficeAddressLine(), result.officeAddressLine(),
                            t("会社住所"));
    updateNumericUpdateList(m_updateList, result.beforeValue(QStringLiteral("etcPostCode")),
                            result.value(QStringLiteral("etcPostCode")), t("その他〒"));
    updateAddressUpdateList(m_updateList, result.beforeEtcAddressLine(), result.etcAddressLine(),
                            t("その他住所"));
    row("organizationName", t("会社名"));
    updateUpdateList(m_updateList, result.beforeDepartmentLine(), result.departmentLine(), labels.departmentLabel);
    row("jobTitle", labels.jobTitleLable);
    row("appendixInf1", labels.appendixInf1Label);
}
