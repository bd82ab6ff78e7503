// The filters whose items make a list's sections: the syllabary presets over
// the surname reading (and over organization readings for organized lists)
// and the application's numbered section filters: 13 distinct organization
// names, 14 prefectures, 15 districts, 16 creation dates, 17 last updates.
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

    // The prefecture an address begins with (0..46), or -1.
    static int prefectureIndexOfAddress(const QString &address);
    static const QStringList &prefectures();
    // The district (region) names of filter 15 and the district of a prefecture.
    static const QStringList &districts();
    static int districtOfPrefecture(int prefecture);
};
