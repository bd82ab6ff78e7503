// The section filters: item lists and the classifiers that place a list
// item in one of them.
#include "KTCMSectionFilter.h"

#include "KTCMSectioningUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/SortDescriptor.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/SearchCore/KTCMFilter.h"
#include "Classes/SearchCore/KTCMFilterSections.h"

#include <QHash>

namespace {

// Position of a reading's first character in the preset's character list:
// katakana as hiragana, voiced marks dropped, Latin letters by their capital
// (case and width ignored); 74 ("その他") when the list lacks it.
int syllabaryItemOfReading(const QString &reading)
{
    const QString &chars = KTCMSectioningUtil::syllabaryCharacters();
    const int other = int(chars.size());
    if (reading.isEmpty())
        return other;
    QChar c = reading.at(0);
    const QString base = QString(c).normalized(QString::NormalizationForm_KD);
    if (!base.isEmpty())
        c = base.at(0);
    const char16_t u = c.unicode();
    if (u >= 0x30A1 && u <= 0x30F6)
        c = QChar(char16_t(u - 0x60));
    else
        c = c.toUpper();
    const qsizetype i = chars.indexOf(c);
    return i < 0 ? other : int(i);
}

QString surnameFilterReading(ContactXMLItem *contact)
{
    if (KTCMContactSearchKeys::lastNamePronunciationFilter(contact).isNull() && !contact->lastNamePronunciation().isNull())
        KTCMContactSearchKeys::updateFilterFieldValue(contact);
    return KTCMContactSearchKeys::lastNamePronunciationFilter(contact);
}

QStringList syllabaryItems()
{
    QStringList names;
    for (QChar c : KTCMSectioningUtil::syllabaryCharacters())
        names << QString(c);
    names << QStringLiteral("その他");
    return names;
}

// A filter whose items are fixed names, the bucket of a contact given by fn.
KTCMSectionFilter bucketFilter(const QStringList &names, int blank, std::function<int(ContactXMLItem *)> fn)
{
    KTCMSectionFilter f;
    f.itemNames = names;
    f.blankItem = blank;
    f.classify = [fn = std::move(fn)](const KTCMListNode &n) { return n.contact ? fn(n.contact) : -1; };
    return f;
}

// The sections of a filter of the definitions list: its items but "すべて",
// each contact in the first item that takes it.
std::optional<KTCMSectionFilter> definedFilter(qint64 id, const std::vector<ContactXMLItem *> &contacts)
{
    const std::optional<KTCMFilterConf> conf = KTCMFilterFactory::filterConfForID(id);
    if (!conf)
        return std::nullopt;
    const QList<ContactXMLItem *> list(contacts.begin(), contacts.end());
    const std::shared_ptr<KTCMFilter> filter = KTCMFilterFactory::filterWithConf(*conf, list);
    if (!filter)
        return std::nullopt;
    filter->updateFilter();
    const QList<KTCMFilterItemRef> items = filter->filterItems();
    if (items.isEmpty())
        return std::nullopt;
    KTCMSectionFilter f;
    for (int i = 1; i < items.size(); ++i) {
        if (items[i]->itemID().isValid() && items[i]->itemID().toInt() == 2)
            f.blankItem = int(f.itemNames.size());
        f.itemNames << items[i]->itemName();
    }
    QHash<const ContactXMLItem *, int> sections = KTCMFilterSections::itemIndexes(*filter, items, list);
    for (auto it = sections.begin(); it != sections.end(); ++it)
        --it.value();
    f.classify = [sections = std::move(sections)](const KTCMListNode &n) {
        return n.contact ? sections.value(n.contact, -1) : -1;
    };
    return f;
}

} // namespace

std::optional<KTCMSectionFilter> KTCMSectionFilter::syllabaryPreset(const QString &dataSource)
{
    KTCMSectionFilter f;
    f.itemNames = syllabaryItems();
    if (dataSource == QLatin1String("JapaneseSyllabary")) {
        f.classify = [](const KTCMListNode &n) {
            return n.contact ? syllabaryItemOfReading(surnameFilterReading(n.contact)) : -1;
        };
        return f;
    }
    if (dataSource == QLatin1String("JapaneseSyllabaryCompany")) {
        f.classify = [](const KTCMListNode &n) {
            if (n.kind == KTCMListNode::Organization)
                return syllabaryItemOfReading(
                    KTCMSectioningUtil::organizationReadingWithoutCompanyTitle(n.organizationNamePronunciation));
            return n.contact ? syllabaryItemOfReading(surnameFilterReading(n.contact)) : -1;
        };
        return f;
    }
    return std::nullopt;
}

QStringList KTCMSectionFilter::syllabaryPresetItemNames(const QString &dataSource)
{
    QStringList names {QStringLiteral("すべて")};
    if (syllabaryPreset(dataSource))
        names << syllabaryItems();
    return names;
}

const QStringList &KTCMSectionFilter::prefectures()
{
    static const QStringList list = {
        u"北海道"_qs, u"青森県"_qs, u"岩手県"_qs, u"宮城県"_qs, u"秋田県"_qs, u"山形県"_qs, u"福島県"_qs,
        u"茨城県"_qs, u"栃木県"_qs, u"群馬県"_qs, u"埼玉県"_qs, u"千葉県"_qs, u"東京都"_qs, u"神奈川県"_qs,
        u"新潟県"_qs, u"富山県"_qs, u"石川県"_qs, u"福井県"_qs, u"山梨県"_qs, u"長野県"_qs, u"岐阜県"_qs,
        u"静岡県"_qs, u"愛知県"_qs, u"三重県"_qs, u"滋賀県"_qs, u"京都府"_qs, u"大阪府"_qs, u"兵庫県"_qs,
        u"奈良県"_qs, u"和歌山県"_qs, u"鳥取県"_qs, u"島根県"_qs, u"岡山県"_qs, u"広島県"_qs, u"山口県"_qs,
        u"徳島県"_qs, u"香川県"_qs, u"愛媛県"_qs, u"高知県"_qs, u"福岡県"_qs, u"佐賀県"_qs, u"長崎県"_qs,
        u"熊本県"_qs, u"大分県"_qs, u"宮崎県"_qs, u"鹿児島県"_qs, u"沖縄県"_qs};
    return list;
}

int KTCMSectionFilter::prefectureIndexOfAddress(const QString &address)
{
    const QString a = address.trimmed();
    const QStringList &p = prefectures();
    for (int i = 0; i < p.size(); ++i) {
        if (a.startsWith(p[i]))
            return i;
    }
    return -1;
}

const QStringList &KTCMSectionFilter::districts()
{
    static const QStringList list = {u"北海道"_qs, u"東北"_qs, u"関東"_qs, u"中部"_qs, u"近畿"_qs,
                                     u"中国"_qs,   u"四国"_qs, u"九州・沖縄"_qs};
    return list;
}

int KTCMSectionFilter::districtOfPrefecture(int p)
{
    if (p < 0)
        return -1;
    if (p == 0)
        return 0;
    if (p <= 6)
        return 1;
    if (p <= 13)
        return 2;
    if (p <= 22)
        return 3;
    if (p <= 29)
        return 4;
    if (p <= 34)
        return 5;
    if (p <= 38)
        return 6;
    return p <= 46 ? 7 : -1;
}


std::optional<KTCMSectionFilter> KTCMSectionFilter::filterForID(qint64 id, const std::vector<ContactXMLItem *> &contacts)
{
    // Distinct organizations and date buckets are the filters of the definitions list.
    if (id == 13 || id == 16 || id == 17)
        return definedFilter(id, contacts);
    const QString blank = QStringLiteral("未設定");
    const QString other = QStringLiteral("その他");
    switch (id) {
    case 14: {
        QStringList names = prefectures();
        names << other << blank;
        return bucketFilter(names, int(names.size()) - 1, [](ContactXMLItem *c) {
            const QString a = c->addressLine1();
            if (a.trimmed().isEmpty())
                return 48;
            const int p = prefectureIndexOfAddress(a);
            return p < 0 ? 47 : p;
        });
    }
    case 15: {
        QStringList names = districts();
        names << other << blank;
        return bucketFilter(names, int(names.size()) - 1, [](ContactXMLItem *c) {
            const QString a = c->addressLine1();
            if (a.trimmed().isEmpty())
                return 9;
            const int d = districtOfPrefecture(prefectureIndexOfAddress(a));
            return d < 0 ? 8 : d;
        });
    }
    default:
        return std::nullopt;
    }
}
