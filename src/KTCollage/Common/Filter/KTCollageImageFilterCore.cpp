// The collage filter table reader and its filter factory.
#include "KTCollage/Common/Filter/KTCollageImageFilterCore.h"

#include "KTCollage/Common/Filter/KTCollageFilterRegistry.h"
#include "KTImageFilter/KTImageFilterCore.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QVector4D>

#include <cmath>

namespace {

// Holds the path set by setCollageFilterPlistPath; while it is empty, the table is looked up among
// the program's resources.
QString &plistPathOverride()
{
    static QString path;
    return path;
}

// Checks the stored type rather than asking QVariant to convert, so a boolean or a string such as
// "1" does not pass as a number. Infinity and NaN are refused as well, before they can reach pixel
// arithmetic.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return std::isfinite(v.toDouble());
    default:
        return false;
    }
}

// An empty list passes, so callers check the length themselves.
bool allNumbers(const QVariantList &list)
{
    for (const QVariant &v : list)
        if (!isNumber(v))
            return false;
    return true;
}

// Finds a look's dictionary in the table through the look's name. An unknown kind, a missing entry
// and an entry of another type all give an empty map, so callers can read keys from the result
// without a check of their own.
QVariantMap lookEntry(int kind)
{
    const QVariantMap table = KTCollageImageFilterCore::loadCollageFilterPlist();
    const QString name = KTCollageFrameImageFilterStringValue(kind);
    const QVariant entry = table.value(name);
    if (name.isEmpty() || entry.typeId() != QMetaType::QVariantMap) {
        KTLogError(QStringLiteral("Not Support Filter"));
        return {};
    }
    return entry.toMap();
}

} // namespace

// The position in this list is the kind number, and the text is the key in the filter table. The
// order must therefore follow the numbering of the kinds: index 2 is Warm and index 10 is
// AutoCorrection.
const QStringList &collageImageFilterStringValues()
{
    static const QStringList names = {
        QStringLiteral("KTCollageFrameImageFilterNone"),      QStringLiteral("KTCollageFrameImageFilterBeauty"),
        QStringLiteral("KTCollageFrameImageFilterWarm"),      QStringLiteral("KTCollageFrameImageFilterSweet"),
        QStringLiteral("KTCollageFrameImageFilterCool"),      QStringLiteral("KTCollageFrameImageFilterRose"),
        QStringLiteral("KTCollageFrameImageFilterRetro"),     QStringLiteral("KTCollageFrameImageFilterGrayScale"),
        QStringLiteral("KTCollageFrameImageFilterSepia"),     QStringLiteral("KTCollageFrameImageFilterPaper"),
        QStringLiteral("KTCollageFrameImageFilterAutoCorrection"),
    };
    return names;
}

QString KTCollageFrameImageFilterStringValue(int kind)
{
    // With eleven names, kinds 0 to 10 are valid; -1 or 11 gives an empty string, which lookEntry
    // treats as unsupported.
    if (kind < 0 || kind >= collageImageFilterStringValues().size())
        return QString();
    return collageImageFilterStringValues().at(kind);
}

void KTCollageImageFilterCore::setCollageFilterPlistPath(const QString &path)
{
    plistPathOverride() = path;
}

QVariantMap KTCollageImageFilterCore::loadCollageFilterPlist()
{
    // The table is small and cached by path and modification time.
    static QString cachedPath;
    static QVariantMap cached;
    // A path set by the caller wins over the bundled resource.
    const QString path = plistPathOverride().isEmpty()
        ? vp::Paths::findResource(QStringLiteral("KTCollage/") + KTCollageFilterPlistName)
        : plistPathOverride();
    if (path.isEmpty()) {
        KTLogError(QStringLiteral("Not Found Collage Filter Plist File"));
        return {};
    }
    if (path == cachedPath)
        return cached;
    const auto read = vp::PropertyList::readFile(path);
    if (!read || read->typeId() != QMetaType::QVariantMap) {
        KTLogError(QStringLiteral("Cannot Open Collage Filter Plist File %1").arg(path));
        // The failed path is remembered with an empty table, so further calls with it return that
        // table instead of parsing and logging again.
        cachedPath = path;
        cached = {};
        return {};
    }
    cachedPath = path;
    cached = read->toMap();
    return cached;
}

// Checks one raw table value against the class the registry declares for that input and stores it
// as the matching Qt type. A value that does not fit is logged and left out, so the filter runs
// without that parameter rather than with a wrong one.
void KTCollageImageFilterCore::applyParameterForCIFilterKeyValue(KTCollageFilter &filter, const QString &key,
                                                                 const QVariant &value)
{
    using KTCollageFilterRegistry::InputClass;
    const KTCollageFilterRegistry::FilterKind *kind = KTCollageFilterRegistry::kind(filter.type);
    if (!kind || !kind->inputs.contains(key)) {
        KTLogError(QStringLiteral("filter %1 has no input %2").arg(filter.type, key));
        return;
    }
    // Converted once for the vector and colour cases; both check the value's real type before they
    // use the list.
    const QVariantList list = value.toList();
    switch (kind->inputs.value(key)) {
    case InputClass::Vector:
        if (value.typeId() != QMetaType::QVariantList || list.size() < 2 || list.size() > 4 || !allNumbers(list)) {
            KTLogError(QStringLiteral("filter %1: %2 is not a vector of 2 to 4 numbers").arg(filter.type, key));
            return;
        }
        // Missing components become 0, so [0.25, 0.3] is stored as (0.25, 0.3, 0, 0). Tone curve
        // points can be given as such pairs.
        filter.params.insert(key, QVector4D(list.value(0).toFloat(), list.value(1).toFloat(),
                                            list.size() > 2 ? list[2].toFloat() : 0.f,
                                            list.size() > 3 ? list[3].toFloat() : 0.f));
        return;
    case InputClass::Color:
        if (value.typeId() != QMetaType::QVariantList || list.size() != 3 || !allNumbers(list)) {
            KTLogError(QStringLiteral("filter %1: %2 is not a colour of 3 numbers").arg(filter.type, key));
            return;
        }
        // The table gives channels as 0...255: [255, 51, 0] becomes (1, 0.2, 0), and a channel of
        // 300 is clamped to 1.
        filter.params.insert(key, QColor::fromRgbF(std::clamp(list[0].toFloat() / 255.f, 0.f, 1.f),
                                                   std::clamp(list[1].toFloat() / 255.f, 0.f, 1.f),
                                                   std::clamp(list[2].toFloat() / 255.f, 0.f, 1.f)));
        return;
    case InputClass::Image: {
        if (value.typeId() != QMetaType::QString) {
            KTLogError(QStringLiteral("filter %1: %2 is not a picture name").arg(filter.type, key));
            return;
        }
        // The table names a picture and the filter gets its pixels. One that cannot be loaded is
        // left out, and resourceImage has already logged why.
        const QImage image = resourceImage(value.toString());
        if (!image.isNull())
            filter.params.insert(key, image);
        return;
    }
    case InputClass::Number:
        if (!isNumber(value)) {
            KTLogError(QStringLiteral("filter %1: %2 is not a number").arg(filter.type, key));
            return;
        }
        filter.params.insert(key, value.toDouble());
        return;
    }
}

// An unknown type gives no filter at all, while a bad parameter only costs that parameter, so a
// returned filter always has a kind in the registry.
std::optional<KTCollageFilter> KTCollageImageFilterCore::createCIFilterWithTypeParams(const QString &type,
                                                                                      const QVariantMap &params)
{
    if (!KTCollageFilterRegistry::kind(type)) {
        KTLogError(QStringLiteral("Not Support Filter %1").arg(type));
        return std::nullopt;
    }
    KTCollageFilter filter{type, {}};
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        applyParameterForCIFilterKeyValue(filter, it.key(), it.value());
    return filter;
}

// Turns a look's table entry into a ready chain. No value means the look has no usable entry; an
// empty list means the entry is there but yields no filters, which applyLook treats as a chain
// that changes nothing.
std::optional<QList<KTCollageFilter>> KTCollageImageFilterCore::collageImageFilters(int kind)
{
    const QVariantMap entry = lookEntry(kind);
    if (entry.isEmpty())
        return std::nullopt;
    QList<KTCollageFilter> result;
    const QVariant chain = entry.value(KTCollageFilterPlistFiltersKeyName);
    // A missing chain is accepted silently, as a look may consist of an overlay alone; only a
    // chain of the wrong type is logged.
    if (chain.isValid() && chain.typeId() != QMetaType::QVariantList)
        KTLogError(QStringLiteral("filter chain of %1 is not a list").arg(KTCollageFrameImageFilterStringValue(kind)));
    for (const QVariant &element : chain.toList()) {
        if (element.typeId() != QMetaType::QVariantMap) {
            KTLogError(QStringLiteral("filter chain element is not a dictionary"));
            // A bad element is skipped and the others keep their order: of three elements with a
            // broken second, the first and third still run.
            continue;
        }
        const QVariantMap m = element.toMap();
        const QVariant type = m.value(KTCollageFilterPlistTypeKeyName);
        if (type.typeId() != QMetaType::QString) {
            KTLogError(QStringLiteral("filter chain element without a type"));
            continue;
        }
        // Missing params read as an empty map, which suits filters without inputs.
        if (auto filter = createCIFilterWithTypeParams(type.toString(), m.value(KTCollageFilterPlistParamsKeyName).toMap()))
            result.append(*filter);
    }
    return result;
}

std::optional<KTCollageFilter> KTCollageImageFilterCore::compositingFilter(int kind)
{
    const QVariantMap entry = lookEntry(kind);
    const QVariantMap compositing = entry.value(KTCollageFilterPlistCompositingFilterKeyName).toMap();
    const QVariant type = compositing.value(KTCollageFilterPlistTypeKeyName);
    // A look without a compositing entry ends here, because reading a key from an empty map gives
    // an invalid value.
    if (type.typeId() != QMetaType::QString)
        return std::nullopt;
    // Made without parameters: the background is the filtered photo, which applyLook adds once it
    // exists.
    return createCIFilterWithTypeParams(type.toString(), {});
}

// The picture that goes with compositingFilter, read from the same dictionary. The two are fetched
// separately, and applyLook draws an overlay only when both are there.
QImage KTCollageImageFilterCore::compositingFilterImage(int kind)
{
    const QVariantMap entry = lookEntry(kind);
    const QVariantMap compositing = entry.value(KTCollageFilterPlistCompositingFilterKeyName).toMap();
    const QVariant name = compositing.value(KTCollageFilterPlistCompositingFilterImageKeyName);
    if (name.typeId() != QMetaType::QString)
        return {};
    return resourceImage(name.toString());
}

// Loads a picture by its bare name and keeps it for later calls. Callers get a null image for a
// refused name as well as for a missing file.
QImage KTCollageImageFilterCore::resourceImage(const QString &name)
{
    // Names stay inside the collage's picture folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.'))) {
        KTLogError(QStringLiteral("collage picture name refused: %1").arg(name));
        return {};
    }
    static QHash<QString, QImage> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QString path = vp::Paths::findResource(QStringLiteral("KTCollage/images/") + name);
    // The name is tried as given first and then with the extension added, so "paper" finds
    // "paper.png" if there is no file called just "paper".
    if (path.isEmpty())
        path = vp::Paths::findResource(QStringLiteral("KTCollage/images/") + name + QStringLiteral(".png"));
    QImage image = path.isEmpty() ? QImage() : QImage(path);
    if (image.isNull())
        KTLogError(QStringLiteral("collage picture not found: %1").arg(name));
    // A null image is stored too, so a missing picture is searched for and logged once.
    cache.insert(name, image);
    return image;
}

// Each filter gets the previous one's output, so the order of the list matters. A type without a
// registry entry is passed over and the picture goes on unchanged.
QImage KTCollageImageFilterCore::applyFilters(const QList<KTCollageFilter> &filters, const QImage &image)
{
    QImage current = image;
    for (const KTCollageFilter &f : filters)
        if (const KTCollageFilterRegistry::FilterKind *kind = KTCollageFilterRegistry::kind(f.type))
            current = kind->apply(current, f.params);
    return current;
}

// Runs the look's chain on the photo first and then lays the overlay, if the look has one, over
// the result. The original image comes back when the look cannot be found.
QImage KTCollageImageFilterCore::applyLook(int kind, const QImage &image)
{
    // These two kinds have no chain to run here, so they return before the table is read and
    // nothing is logged for them; autoAdjustImage does the automatic correction.
    if (kind == KTCollageFrameImageFilterNone || kind == KTCollageFrameImageFilterAutoCorrection || image.isNull())
        return image;
    const std::optional<QList<KTCollageFilter>> chain = collageImageFilters(kind);
    if (!chain)
        return image;
    QImage filtered = applyFilters(*chain, image);
    const std::optional<KTCollageFilter> compositing = compositingFilter(kind);
    const QImage overlay = compositingFilterImage(kind);
    if (compositing && !overlay.isNull()) {
        // The overlay covers the photo and shows only where the photo does.
        QImage over = overlay.scaled(filtered.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .copy(QRect(QPoint(0, 0), filtered.size()));
        {
            QPainter mask(&over);
            // DestinationIn keeps the overlay's pixels but multiplies their alpha by the photo's,
            // so transparent parts of the photo stay free of overlay. The inner block ends the
            // painter before the image is used again.
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mask.drawImage(0, 0, filtered);
        }
        KTCollageFilter f = *compositing;
        // The photo goes in as the background and the overlay as the input, because the blend
        // filters draw their input on top.
        f.params.insert(QStringLiteral("inputBackgroundImage"), filtered);
        filtered = applyFilters({f}, over);
    }
    return filtered;
}

// Runs a single AutoAdjust step through the shared runner, without the collage's filter table. If
// the step fails, the image is returned as it came.
QImage KTCollageImageFilterCore::autoAdjustImage(const QImage &image)
{
    if (image.isNull())
        return image;
    const QVariantList steps{QVariantMap{{QStringLiteral("type"), QStringLiteral("AutoAdjust")}}};
    const std::optional<QImage> out = KTImageFilterCore::applyFilters(steps, image, QStringLiteral("autocorrection"));
    return out ? *out : image;
}
