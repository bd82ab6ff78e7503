/*
 * Two static tables, built on first use, answer the lookups between item keys and column titles.
 * The fixed list of key and title pairs feeds both: one table keeps the keys in list order and
 * maps exact titles each way, the other maps folded titles taken from that list, from a list of
 * synonyms and from generated address-part titles. A lookup by common title folds the caller's
 * text with the same function that folded the table, so both sides meet in one spelling. Unknown
 * titles and keys give an empty string.
 */
#include "KTCSVItemKeys.h"

#include <QHash>

namespace {

// A key is plain ASCII and a title is UTF-8, so the two are converted by different functions.
// Among the common titles one key may appear many times with different titles.
struct Item {
    const char *key;
    const char *title;
};

// The order here is the order all() returns. Titles must differ from one another, both as written
// and once folded: the reverse tables are filled by title, so a repeated one would silently
// replace the earlier key.
const Item kItems[] = {
    {"lastName", "姓"}, {"firstName", "名"}, {"lastNamePronunciation", "姓かな"},
    {"firstNamePronunciation", "名かな"}, {"compName", "姓名"}, {"compNamePronunciation", "姓名かな"},
    {"middleName", "ミドルネーム"}, {"middleNamePronunciation", "ミドルネームかな"}, {"honorificName", "敬称"},
    {"nickName", "ニックネーム"}, {"formerName", "旧姓"}, {"defaultPrintTargetLocation", "宛先"},
    {"homePostCode", "自宅〒"}, {"homeAddressLine1", "自宅住所1"}, {"homeAddressLine2", "自宅住所2"},
    {"homeAddressLine3", "自宅住所3"}, {"homePhoneItems", "自宅電話"}, {"homeInstantMessageItems", "自宅IM ID"},
    {"homeEMailItems", "自宅E-mail"}, {"homeUrlItems", "自宅URL"}, {"homeSocialItems", "自宅Social"},
    {"officePostCode", "会社〒"}, {"officeAddressLine1", "会社住所1"}, {"officeAddressLine2", "会社住所2"},
    {"officeAddressLine3", "会社住所3"}, {"officePhoneItems", "会社電話"}, {"officeInstantMessageItems", "会社IM ID"},
    {"officeEMailItems", "会社E-mail"}, {"officeUrlItems", "会社URL"}, {"officeSocialItems", "会社Social"},
    {"etcPostCode", "その他〒"}, {"etcAddressLine1", "その他住所1"}, {"etcAddressLine2", "その他住所2"},
    {"etcAddressLine3", "その他住所3"}, {"etcPhoneItems", "その他電話"}, {"etcInstantMessageItems", "その他IM ID"},
    {"etcEMailItems", "その他E-mail"}, {"etcUrlItems", "その他URL"}, {"etcSocialItems", "その他Social"},
    {"organizationNamePronunciation", "会社名かな"}, {"organizationName", "会社名"}, {"departmentLine1", "部署名1"},
    {"departmentLine2", "部署名2"}, {"jobTitle", "役職名"}, {"jointNameItems", "連名"},
    {"CSV_jointNamePronunciation", "連名ふりがな"}, {"jointHonorificName", "連名敬称"},
    {"CSV_jointNameDateOfBirth", "連名誕生日"}, {"memoLine1", "メモ1"}, {"memoLine2", "メモ2"},
    {"memoLine3", "メモ3"}, {"memoLine4", "メモ4"}, {"memoLine5", "メモ5"}, {"appendixInf1", "備考1"},
    {"appendixInf2", "備考2"}, {"appendixInf3", "備考3"}, {"dateOfBirth", "誕生日"}, {"sex", "性別"},
    {"bloodType", "血液型"}, {"hobby", "趣味"}, {"personality", "性格"},
};

// One pass over kItems fills both directions, so they cannot drift apart: "lastName" gives "姓" and
// "姓" gives "lastName".
struct Tables {
    QStringList keys;
    QHash<QString, QString> titleOfKey;
    QHash<QString, QString> keyOfTitle;
    Tables()
    {
        for (const Item &i : kItems) {
            const QString key = QString::fromLatin1(i.key), title = QString::fromUtf8(i.title);
            keys << key;
            titleOfKey.insert(key, title);
            keyOfTitle.insert(title, key);
        }
    }
};

const Tables &tables()
{
    // Built at the first call. The language runs this initialisation once even when several
    // threads arrive together, and afterwards the tables are only read.
    static const Tables t;
    return t;
}

// Common titles of the items, as folded by folded(): hiragana, no blanks or
// brackets, ASCII in lower case.
const Item kCommonTitles[] = {
    {"lastName", "苗字"}, {"lastName", "名字"}, {"lastName", "氏"}, {"lastName", "lastname"},
    {"lastName", "familyname"}, {"firstName", "firstname"}, {"firstName", "givenname"},
    {"lastNamePronunciation", "せい"}, {"lastNamePronunciation", "姓ふりがな"}, {"lastNamePronunciation", "姓よみ"},
    {"lastNamePronunciation", "姓読み"}, {"lastNamePronunciation", "姓よみがな"}, {"lastNamePronunciation", "ふりがな姓"},
    {"lastNamePronunciation", "よみ姓"}, {"lastNamePronunciation", "苗字かな"}, {"lastNamePronunciation", "苗字ふりがな"},
    {"firstNamePronunciation", "めい"}, {"firstNamePronunciation", "名ふりがな"}, {"firstNamePronunciation", "名よみ"},
    {"firstNamePronunciation", "名読み"}, {"firstNamePronunciation", "名よみがな"}, {"firstNamePronunciation", "ふりがな名"},
    {"firstNamePronunciation", "よみ名"},
    {"compName", "氏名"}, {"compName", "名前"}, {"compName", "お名前"}, {"compName", "フルネーム"}, {"compName", "name"},
    {"compNamePronunciation", "ふりがな"}, {"compNamePronunciation", "よみ"}, {"compNamePronunciation", "よみがな"},
    {"compNamePronunciation", "読み"}, {"compNamePronunciation", "読みがな"}, {"compNamePronunciation", "かな"},
    {"compNamePronunciation", "氏名かな"}, {"compNamePronunciation", "氏名ふりがな"}, {"compNamePronunciation", "氏名よみ"},
    {"compNamePronunciation", "姓名ふりがな"}, {"nickName", "愛称"},
    {"homePostCode", "郵便番号"}, {"homePostCode", "〒"}, {"homePostCode", "自宅郵便番号"}, {"homePostCode", "郵便"},
    {"homePostCode", "zip"}, {"homePostCode", "zipcode"}, {"homePostCode", "postalcode"},
    {"homeAddressLine1", "住所"}, {"homeAddressLine1", "住所1"}, {"homeAddressLine1", "自宅住所"},
    {"homeAddressLine2", "住所2"}, {"homeAddressLine3", "住所3"},
    {"homePhoneItems", "電話"}, {"homePhoneItems", "電話番号"}, {"homePhoneItems", "tel"},
    {"homePhoneItems", "自宅電話番号"}, {"homePhoneItems", "携帯"}, {"homePhoneItems", "携帯電話"},
    {"homePhoneItems", "携帯番号"}, {"homePhoneItems", "携帯電話番号"},
    {"homeEMailItems", "メール"}, {"homeEMailItems", "メールアドレス"}, {"homeEMailItems", "email"},
    {"homeEMailItems", "mail"}, {"homeEMailItems", "自宅メール"}, {"homeUrlItems", "url"},
    {"homeUrlItems", "ホームページ"},
    {"officePostCode", "会社郵便番号"}, {"officePostCode", "勤務先郵便番号"}, {"officePostCode", "勤務先〒"},
    {"officeAddressLine1", "会社住所"}, {"officeAddressLine1", "勤務先住所"}, {"officeAddressLine1", "勤務先住所1"},
    {"officeAddressLine2", "勤務先住所2"}, {"officePhoneItems", "会社電話番号"}, {"officePhoneItems", "勤務先電話"},
    {"officePhoneItems", "勤務先電話番号"}, {"officeEMailItems", "会社メール"}, {"officeEMailItems", "勤務先メール"},
    {"organizationName", "会社"}, {"organizationName", "勤務先"}, {"organizationName", "勤務先名"},
    {"organizationName", "所属"}, {"organizationName", "団体名"}, {"organizationNamePronunciation", "会社名ふりがな"},
    {"organizationNamePronunciation", "会社名よみ"}, {"departmentLine1", "部署"}, {"departmentLine1", "所属部署"},
    {"jobTitle", "役職"}, {"jobTitle", "肩書"}, {"jobTitle", "肩書き"}, {"dateOfBirth", "生年月日"},
    {"memoLine1", "メモ"}, {"appendixInf1", "備考"},
};

// Titles of an address in parts. The parts up to the number make the first
// address line and the building the second, as a card prints them; each is
// also read with a home or office prefix ("自宅都道府県", "勤務先番地").
const char *const kFirstLineParts[] = {
    "都道府県", "都道府県名", "県", "県名", "市区町村", "市区町村名", "市町村", "市町村名", "区市町村", "市区郡",
    "郡市区", "町域", "町域名", "町名", "町村", "町村名", "字", "大字", "字名", "大字町丁目", "丁目", "番地",
    "丁目番地", "番地等", "住所番地", "地番",
};
// These may be written in ordinary katakana because they are folded when the table is built: "ビル名"
// is stored as "びる名".
const char *const kSecondLineParts[] = {
    "建物名", "建物", "建物名等", "ビル名", "ビル", "マンション名", "マンション", "アパート名", "建物名部屋番号",
    "部屋番号", "号室",
};
// The empty prefix makes a part without a prefix belong to the home address. A place is joined
// with a line name to form the key, "office" and "AddressLine1" giving "officeAddressLine1", so it
// must be spelled as the keys in kItems are. There is no row for "その他", so "その他番地" finds no key.
const struct {
    const char *prefix;
    const char *place;
} kPartPrefixes[] = {{"", "home"}, {"自宅", "home"}, {"勤務先", "office"}, {"会社", "office"}};

// A title as the common titles are written: compatibility forms (full-width
// letters and digits) folded, katakana as hiragana, lower case, without
// blanks, brackets and separators.
QString folded(const QString &title)
{
    QString out;
    // Normalizing has to come before the loop, which tests for its results: half-width katakana
    // must already be full-width to fall in the range below. For example "姓（カナ）" becomes "姓(カナ)",
    // loses its brackets and ends as "姓かな"; カ (0x30AB) less 0x60 is か (0x304B).
    const QString text = title.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar c : text) {
        if (c.isSpace() || QStringView(u"()[]{}「」【】〔〕<>＜＞・:_-/").contains(c))
            continue;
        // Katakana ァ..ヶ to hiragana ぁ..ゖ; the long mark and the rest stay.
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(char16_t(c.unicode() - 0x60));
        out += c;
    }
    return out;
}

const QHash<QString, QString> &commonTitles()
{
    static const QHash<QString, QString> table = [] {
        // The order of the three passes settles collisions. insert() replaces, so a title of the
        // program's own wins over a common title that folds to the same text, while the address
        // parts come last and only fill gaps.
        QHash<QString, QString> t;
        for (const Item &i : kCommonTitles)
            t.insert(folded(QString::fromUtf8(i.title)), QString::fromLatin1(i.key));
        // The program's own titles written another way ("姓（カナ）", "自宅 住所1").
        for (const Item &i : kItems)
            t.insert(folded(QString::fromUtf8(i.title)), QString::fromLatin1(i.key));
        // Generic in the list so that it takes arrays of different lengths by reference and can
        // still loop over them.
        const auto addParts = [&t](const auto &parts, const char *line) {
            for (const auto &p : kPartPrefixes)
                for (const char *part : parts) {
                    // Prefix and part are folded as one text, as a column title would be: "会社" and
                    // "ビル" give "会社びる", which leads to officeAddressLine2.
                    const QString title = folded(QString::fromUtf8(p.prefix) + QString::fromUtf8(part));
                    if (!t.contains(title))
                        t.insert(title, QString::fromLatin1(p.place) + QString::fromLatin1(line));
                }
        };
        addParts(kFirstLineParts, "AddressLine1");
        addParts(kSecondLineParts, "AddressLine2");
        return t;
    }();
    return table;
}

} // namespace

const QStringList &KTCSVItemKeys::all()
{
    return tables().keys;
}

QString KTCSVItemKeys::title(const QString &key)
{
    return tables().titleOfKey.value(key);
}

// Apart from the outer blanks the match is exact, case included: "自宅E-mail" is found here,
// "自宅e-mail" only by keyForCommonTitle.
QString KTCSVItemKeys::keyForTitle(const QString &title)
{
    return tables().keyOfTitle.value(title.trimmed());
}

// "Last Name" folds to "lastname" and gives lastName. A title made up only of blanks and brackets
// folds to an empty text, which no entry has, so it gives no key.
QString KTCSVItemKeys::keyForCommonTitle(const QString &title)
{
    return commonTitles().value(folded(title));
}

bool KTCSVItemKeys::isAddressLine(const QString &key)
{
    return key.contains(QLatin1String("AddressLine"));
}
