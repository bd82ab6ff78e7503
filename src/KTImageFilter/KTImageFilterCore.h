// The named picture filters. Each filter is a JSON definition file in the
// "Filters" resource folder ({"id": ..., "filters": [steps]}); a step names
// a step kind ("AutoAdjust" or one of the colour, blur and compositing kinds
// of the runner) and its parameters. This loads the definitions once, runs
// their steps on pictures, blends and fits pictures, and makes the previews
// of the filter picker. Every function is thread-safe once the list is loaded.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

struct KTImageFilterDefinition {
    QString id;
    QString name;     // the display name: the sort name after its first blank
    QVariantList filters;
    QString sortname; // the converted file name without ".json"
};

struct KTImageFilterThumbnail {
    QString id;
    QString name;
    QVariantList filters;
    QImage image;
};

class KTImageFilterCore {
public:
    // The definitions, sorted by sort name, loaded on the first call.
    static const QList<KTImageFilterDefinition> &loadFilters();
    // The definitions of another folder (tests, or a folder given at start).
    static QList<KTImageFilterDefinition> loadFiltersFromFolder(const QString &folder);
    // Where the definitions are read from; empty when the folder is missing.
    static QString filtersFolder();
    static const KTImageFilterDefinition *findFilterItemByID(const QString &id);
    // The text after the first blank; "" without one.
    static QString extractFilterNameFromFileName(const QString &name);

    // Runs the steps; nothing when a step names a kind the runner lacks or is
    // not a step at all (logged). textureFolder holds the picture files that
    // image parameters name (the filters folder when empty).
    static std::optional<QImage> applyFilters(const QVariantList &steps, const QImage &image,
                                              const QString &filterId, const QString &textureFolder = {});
    // The steps of the definition with this id; an unknown id runs no step.
    static std::optional<QImage> applyFilter(const QString &id, const QImage &image);

    // front faded to alpha and laid over back.
    static QImage alphablendCompositionWithBack(const QImage &back, const QImage &front, double alpha);
    // Scaled uniformly to fit size (enlarged too) unless already that size.
    static QImage resizeAspectFitImage(const QImage &image, QSize size);
    // Cropped to (0, 0, size) when larger than size in either direction.
    static QImage croppingImage(const QImage &image, QSize size);
    // A JSON parameter value converted by the class the step kind declares.
    static QVariant adjustValueTypeWithFilter(const QString &type, const QVariant &value, const QString &key,
                                              const QImage &srcImage, const QString &textureFolder = {});

    // One preview per definition, on the picture fitted to 320 × 240; a step
    // list that gives no picture previews as the fitted picture itself.
    static QList<KTImageFilterThumbnail> createThumbnailByImage(const QImage &image);
    // The same on a worker thread; callback runs on the main thread, and
    // not at all when the receiver is gone by then.
    static void createThumbnailAsyncByImage(const QImage &image, QObject *receiver,
                                            std::function<void(const QList<KTImageFilterThumbnail> &)> callback);

    static constexpr int kThumbnailWidth = 320;
    static constexpr int kThumbnailHeight = 240;
};
