// The radical dictionary of the rare-kanji panel: radical stroke counts to
// radical codes ("BushuKakusuuNoTaiou") and radical codes to characters
// ("BushuNoTaiou"), with the image list of the radicals of one stroke count.
#pragma once

#include "Classes/JapaneseText/GaijiDicParser.h"

#include <memory>

class GaimgDataSource;

class GaijiBusyuParser : public GaijiDicParser {
public:
    GaijiBusyuParser();
    ~GaijiBusyuParser() override;

    // 2: the radical dictionaries; any other number as GaijiDicParser.
    int loadDic(long long dicNo) override;
    // Shows the radical codes of a stroke-count key; answers their number.
    int selectKakusu(const QString &strokeCountKey);
    GaimgDataSource *gaijiDataSource() const { return m_GaimgDS.get(); }
    // The radical code shown in a row; empty outside the rows.
    QString busyuCode(int row) const;
    int loadDicBusyuSubDic(const QString &, const QString &) { return 0; }

private:
    QHash<QString, QStringList> m_Busyu;
    std::unique_ptr<GaimgDataSource> m_GaimgDS;
};
