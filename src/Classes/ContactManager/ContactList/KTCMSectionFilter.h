// The filters whose items make a list's sections: the syllabary presets over
// the surname reading (and over organization readings for organized lists)
// and the application's numbered section filters: 11 and 12 the kana rows,
// 13 distinct organization names, 14 prefectures, 15 districts, 16 creation
// dates, 17 last updates.
//
// A filter is its item names in order and a classifier that names the item a
// list item falls in (-1 for none). Items are matched first to last and a
// contact belongs to the first item that takes it, so one classifier per
// filter answers what running the items one after the other would.
#pragma once

#include "KTCMListNode.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ContactXMLItem;
class KTCMFilter;
class KTCMFilterConf;

struct KTCMSectionFilter {
    QStringList itemNames;
    int blankItem = -1; // the "未設定" item of distinct-value filters
    std::function<int(const KTCMListNode &)> classify;

    // Items of the syllabary preset over a data source: "JapaneseSyllabary"
    // (surname readings) or "JapaneseSyllabaryCompany" (organization items by
    // their reading without company words, loose contacts by surname);
    // nullopt for any other data source.
    static std::optional<KTCMSectionFilter> syllabaryPreset(const QString &dataSource);
    // The names of the preset's items as the filter lists them: "すべて", the
    // 74 characters and "その他" (only "すべて" for an unknown data source).
    static QStringList syllabaryPresetItemNames(const QString &dataSource);
    // The numbered section filter over these contacts; nullopt for a number
    // the application does not define.
    static std::optional<KTCMSectionFilter> filterForID(qint64 id, const std::vector<ContactXMLItem *> &contacts);
    // The same for a definition already read (callers that sort many groups
    // of contacts by one filter read its definition once).
    static std::optional<KTCMSectionFilter> filterForConf(const KTCMFilterConf &conf,
                                                          const std::vector<ContactXMLItem *> &contacts);
    // The sections of a filter over these contacts: its items but the first
    // ("すべて"), each contact in the first item that takes it. The filter's
    // items are rebuilt first; nullopt when it has none.
    static std::optional<KTCMSectionFilter> fromFilter(KTCMFilter &filter, const std::vector<ContactXMLItem *> &contacts);
};
