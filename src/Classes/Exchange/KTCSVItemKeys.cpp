#include "KTCSVItemKeys.h"

#include <QHash>

namespace {

struct Item {
    const char *key;
    const char *title;
};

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
    static const Tables t;
    return t;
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

QString KTCSVItemKeys::keyForTitle(const QString &title)
{
    return tables().keyOfTitle.value(title.trimmed());
}
