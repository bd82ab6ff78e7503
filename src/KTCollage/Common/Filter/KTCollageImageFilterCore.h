// The eleven collage filters: None, nine looks read from the table
// "CollageFilter.plist" (a chain of picture filters and an optional overlay
// picture with its compositing filter), and AutoCorrection, the automatic
// enhancement. Bad table entries (missing keys, wrong types, NaN, unknown
// filter names, wrong vector lengths) are left out with a log line.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

enum KTCollageFrameImageFilter : int {
    KTCollageFrameImageFilterNone = 0,
    KTCollageFrameImageFilterBeauty,
    KTCollageFrameImageFilterWarm,
    KTCollageFrameImageFilterSweet,
    KTCollageFrameImageFilterCool,
    KTCollageFrameImageFilterRose,
    KTCollageFrameImageFilterRetro,
    KTCollageFrameImageFilterGrayScale,
    KTCollageFrameImageFilterSepia,
    KTCollageFrameImageFilterPaper,
    KTCollageFrameImageFilterAutoCorrection,
};

inline const QString KTCollageFilterPlistName = QStringLiteral("CollageFilter.plist");
inline const QString KTCollageFilterPlistFiltersKeyName = QStringLiteral("filters");
inline const QString KTCollageFilterPlistTypeKeyName = QStringLiteral("type");
inline const QString KTCollageFilterPlistParamsKeyName = QStringLiteral("params");
inline const QString KTCollageFilterPlistCompositingFilterKeyName = QStringLiteral("compositingFilter");
inline const QString KTCollageFilterPlistCompositingFilterImageKeyName = QStringLiteral("compositingFilterImage");

const QStringList &collageImageFilterStringValues();
// The kind's name; "" outside 0...10.
QString KTCollageFrameImageFilterStringValue(int kind);

// One filter of a chain: its registered name and its converted parameters.
struct KTCollageFilter {
    QString type;
    QVariantMap params;
};

class KTCollageImageFilterCore {
public:
    // The table, from the collage resources (or the file set for tests).
    static QVariantMap loadCollageFilterPlist();
    static void setCollageFilterPlistPath(const QString &path);

    // One filter per chain element that could be made; none without entry.
    static std::optional<QList<KTCollageFilter>> collageImageFilters(int kind);
    static std::optional<KTCollageFilter> compositingFilter(int kind);
    static QImage compositingFilterImage(int kind);
    static std::optional<KTCollageFilter> createCIFilterWithTypeParams(const QString &type, const QVariantMap &params);
    // Converts value by the class the filter declares for key and stores it,
    // unless it cannot be converted.
    static void applyParameterForCIFilterKeyValue(KTCollageFilter &filter, const QString &key, const QVariant &value);

    // Runs a chain on a picture.
    static QImage applyFilters(const QList<KTCollageFilter> &filters, const QImage &image);
    // The look of a kind at full strength, overlay included; AutoCorrection
    // and None give the picture back (the slot holds the corrected copy).
    static QImage applyLook(int kind, const QImage &image);
    // The automatic enhancement of a picture.
    static QImage autoAdjustImage(const QImage &image);
    // A picture of the collage resources by name (overlays).
    static QImage resourceImage(const QString &name);
};
