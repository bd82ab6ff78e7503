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

QStringList syllabaryItems()
{
    QStringList names;
    for (QChar c : KTCMSectioningUtil::syllabaryCharacters())
        names << QString(c);
    names << QStringLiteral("その他");
    return names;
}

} // namespace

namespace {

std::optional<KTCMSectionFilter> sectionFilterOf(KTCMFilter &filter, const QList<ContactXMLItem *> &contacts)
{
    std::optional<KTCMFilterSections::Sections> sections = KTCMFilterSections::sections(filter, contacts);
    if (!sections)
        return std::nullopt;
    KTCMSectionFilter f;
    f.itemNames = std::move(sections->itemNames);
    f.blankItem = sections->blankItem;
    f.classify = [placed = std::move(sections->itemOfContact)](const KTCMListNode &n) {
        return n.contact ? placed.value(n.contact, -1) : -1;
    };
    return f;
}

} // namespace

std::optional<KTCMSectionFilter> KTCMSectionFilter::fromFilter(KTCMFilter &filter,
                                                               const std::vector<ContactXMLItem *> &contacts)
{
    return sectionFilterOf(filter, QList<ContactXMLItem *>(contacts.begin(), contacts.end()));
}

std::optional<KTCMSectionFilter> KTCMSectionFilter::syllabaryPreset(const QString &dataSource)
{
    KTCMSectionFilter f;
    f.itemNames = syllabaryItems();
    if (dataSource == QLatin1String("JapaneseSyllabary")) {
        // The filter form is worked out from the reading when the contact
        // keeps none: a printout sectioned on another thread writes nothing
        // on the contacts.
        f.classify = [](const KTCMListNode &n) {
            return n.contact ? syllabaryItemOfReading(KTCMContactSearchKeys::lastNamePronunciationFilter(n.contact)) : -1;
        };
        return f;
    }
    if (dataSource == QLatin1String("JapaneseSyllabaryCompany")) {
        f.classify = [](const KTCMListNode &n) {
            if (n.kind == KTCMListNode::Organization)
                return syllabaryItemOfReading(
                    KTCMSectioningUtil::organizationReadingWithoutCompanyTitle(n.organizationNamePronunciation));
            return n.contact ? syllabaryItemOfReading(KTCMContactSearchKeys::lastNamePronunciationFilter(n.contact)) : -1;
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

std::optional<KTCMSectionFilter> KTCMSectionFilter::filterForID(qint64 id, const std::vector<ContactXMLItem *> &contacts)
{
    // Every numbered section filter is a filter of the definitions list: the
    // kana-row presets, distinct organizations, prefectures and districts by
    // the address's first line, and date buckets.
    const std::optional<KTCMFilterConf> conf = KTCMFilterFactory::filterConfForID(id);
    if (!conf)
        return std::nullopt;
    return filterForConf(*conf, contacts);
}

std::optional<KTCMSectionFilter> KTCMSectionFilter::filterForConf(const KTCMFilterConf &conf,
                                                                  const std::vector<ContactXMLItem *> &contacts)
{
    const QList<ContactXMLItem *> list(contacts.begin(), contacts.end());
    const std::shared_ptr<KTCMFilter> filter = KTCMFilterFactory::filterWithConf(conf, list);
    if (!filter)
        return std::nullopt;
    return sectionFilterOf(*filter, list);
}
