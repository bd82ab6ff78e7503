/*
 * Reads filter definitions from JSON files into one sorted list and runs their steps on pictures.
 * applyFilters carries two pictures through the steps: the chain, which each step replaces, and a
 * side picture, which only nested step lists change. Parameters pass through
 * adjustValueTypeWithFilter on the way, so that the pixel functions get vectors, colours and
 * pictures instead of JSON lists and strings. The previews take the same path on a small fitted
 * copy; the asynchronous form does so in a pool of its own and hands the list back through the
 * application object's event queue.
 */
#include "KTImageFilter/KTImageFilterCore.h"

#include "KTImageFilter/KTFilteringImage.h"
#include "KTImageFilterSteps.h"

#include "KTCommon/KTConvertUtil.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QVector4D>

#include <algorithm>

namespace {

// Parameters whose key begins with this steer applyFilters and are not handed to the step. The two
// keys below begin with it too, so the nested key has to be tested before the prefix.
const QString kTexturePrefix = QStringLiteral("_KT");
const QString kNestedKey = QStringLiteral("_KTFilteringImage");
const QString kSwapKey = QStringLiteral("_KTSwapImage");

QImage premultiplied(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The preview workers. A tiny preview run first makes every table the work
// reads (ours and the drawing library's), so that the pool, made after them,
// goes first at exit and waits for a run still going.
QThreadPool &previewPool();

} // namespace

QString KTImageFilterCore::filtersFolder() { return vp::Paths::findResource(QStringLiteral("KTImageFilter/Filters")); }

QString KTImageFilterCore::extractFilterNameFromFileName(const QString &name)
{
    // In "12 Warm Tone" the blank is at 2, and the text from 3 on, "Warm Tone", is the name; later
    // blanks stay in it.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString(QLatin1String("")) : name.mid(blank + 1);
}

// A file that cannot be used is logged and passed over, so one bad definition does not cost the
// others. Two files with the same id both stay in the list.
QList<KTImageFilterDefinition> KTImageFilterCore::loadFiltersFromFolder(const QString &folder)
{
    QList<KTImageFilterDefinition> list;
    if (folder.isEmpty())
        return list;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // The relative path is tested as well as the file name, because a file in a hidden folder
        // can have an ordinary name: ".old/x.json" fails the first test, "sub/.x.json" the second.
        if (relative.startsWith(QLatin1Char('.')) || it.fileName().startsWith(QLatin1Char('.')) ||
            !relative.endsWith(QLatin1String(".json")))
            continue;
        // Names the conversion table lacks stand for themselves.
        QString converted = KTConvertUtil::convertFileNameByPlist(relative);
        if (converted.isNull())
            converted = relative;
        // The folder part stays in: a file "sub/02 Blue.json" that the table does not convert is
        // sorted as "sub/02 Blue" and shown as "Blue".
        const QString sortname = QString(converted).remove(QStringLiteral(".json"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            KTLogError(QStringLiteral("cannot read filter definition %1").arg(path));
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            KTLogError(QStringLiteral("json parse error: %1").arg(error.errorString()));
            continue;
        }
        const QVariantMap root = doc.toVariant().toMap();
        const QString id = root.value(QStringLiteral("id")).toString();
        if (!doc.isObject() || id.isEmpty()) {
            // A definition without an id cannot be chosen or stored.
            KTLogError(QStringLiteral("filter definition without id: %1").arg(relative));
            continue;
        }
        const QVariant steps = root.value(QStringLiteral("filters"));
        // A missing "filters" is accepted without a log and gives an empty list, a filter that
        // runs no step. A value of another type is logged, yet the definition is still listed.
        if (steps.isValid() && steps.typeId() != QMetaType::QVariantList)
            KTLogError(QStringLiteral("filter definition %1: \"filters\" is not a list").arg(relative));
        list.append({id, extractFilterNameFromFileName(sortname), steps.toList(), sortname});
    }
    // The iterator promises no order, so the list is sorted here. Names compare character by
    // character, not as numbers: "10 A" comes before "9 A", while "09 A" comes before "10 A".
    std::sort(list.begin(), list.end(),
              [](const KTImageFilterDefinition &a, const KTImageFilterDefinition &b) { return a.sortname < b.sortname; });
    return list;
}

const QList<KTImageFilterDefinition> &KTImageFilterCore::loadFilters()
{
    // Thread-safe static: made once, on the first call of any thread.
    static const QList<KTImageFilterDefinition> list = loadFiltersFromFolder(filtersFolder());
    return list;
}

// If two definitions share an id, the first in sort order wins. The pointer leads into the static
// list, which does not change after loading, so it may be kept.
const KTImageFilterDefinition *KTImageFilterCore::findFilterItemByID(const QString &id)
{
    for (const KTImageFilterDefinition &d : loadFilters())
        if (d.id == id)
            return &d;
    return nullptr;
}

// A value with an unknown type or key, or of the wrong shape, comes back unchanged; the readers in
// the steps then fall back to their defaults. An invalid QVariant comes back only for a texture
// that cannot be used.
QVariant KTImageFilterCore::adjustValueTypeWithFilter(const QString &type, const QVariant &value, const QString &key,
                                                      const QImage &srcImage, const QString &textureFolder)
{
    using KTImageFilterSteps::ParamClass;
    const KTImageFilterSteps::Kind *kind = KTImageFilterSteps::kind(type);
    if (!kind || !kind->params.contains(key))
        return value;
    const QVariantList list = value.toList();
    switch (kind->params.value(key)) {
    case ParamClass::Vector:
        if (value.typeId() != QMetaType::QVariantList)
            return value;
        // Short lists are filled up with zeros: [0.2, 0.5] becomes (0.2, 0.5, 0, 0). A list of any
        // other length stays a list, which the steps do not take as a vector.
        if (list.size() == 4)
            return QVector4D(list[0].toFloat(), list[1].toFloat(), list[2].toFloat(), list[3].toFloat());
        if (list.size() == 3)
            return QVector4D(list[0].toFloat(), list[1].toFloat(), list[2].toFloat(), 0);
        if (list.size() == 2)
            return QVector4D(list[0].toFloat(), list[1].toFloat(), 0, 0);
        return value;
    case ParamClass::Color:
        if (value.typeId() != QMetaType::QVariantList || list.size() != 3)
            return value;
        // Definitions give colours as 0..255: [255, 128, 0] becomes red 1, green about 0.502, blue
        // 0, fully opaque.
        return QColor::fromRgbF(list[0].toFloat() / 255.f, list[1].toFloat() / 255.f, list[2].toFloat() / 255.f);
    case ParamClass::Image: {
        if (value.typeId() != QMetaType::QString)
            return value;
        const QString folder = textureFolder.isEmpty() ? filtersFolder() : textureFolder;
        const QString name = value.toString();
        // Texture names stay inside the filters folder.
        const QString path = QDir(folder).filePath(name);
        // The added slash keeps a sibling folder from matching as a prefix: from "/res/Filters",
        // the name "../Filters2/a.png" cleans to "/res/Filters2/a.png", which does not start with
        // "/res/Filters/". filePath() returns an absolute name as it is, so that meets the same
        // test.
        if (name.isEmpty() || folder.isEmpty() ||
            !QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'))) {
            KTLogError(QStringLiteral("filter texture outside its folder: %1").arg(name));
            return QVariant();
        }
        const QImage texture(path);
        if (texture.isNull()) {
            KTLogError(QStringLiteral("cannot read filter texture %1").arg(name));
            return QVariant();
        }
        // Stretched to the size of the picture being filtered, whatever the texture's own
        // proportions, so that the two cover each other exactly.
        return premultiplied(texture.scaled(srcImage.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    case ParamClass::Number:
        break;
    }
    return value;
}

std::optional<QImage> KTImageFilterCore::applyFilters(const QVariantList &steps, const QImage &image,
                                                      const QString &filterId, const QString &textureFolder)
{
    const QSize size = image.size();
    QImage chain = premultiplied(image);
    // Each nested list continues from the result of the one before it, not from the chain. The
    // variable lives outside the loop, so this also holds from one step to the next.
    QImage side = chain;
    for (const QVariant &entry : steps) {
        // An entry that is not an object becomes an empty map; its type is then empty, no kind is
        // found, and the whole list gives nothing.
        const QVariantMap step = entry.toMap();
        const QString type = step.value(QStringLiteral("type")).toString();
        // The kind table has no entry for this type, so it must be caught before the lookup. Its
        // parameters are not read.
        if (type == QLatin1String("AutoAdjust")) {
            KTFilteringImage adjust(chain);
            adjust.setAutoAdjust(true);
            chain = premultiplied(adjust.generateImage());
            continue;
        }
        const KTImageFilterSteps::Kind *kind = KTImageFilterSteps::kind(type);
        if (!kind) {
            KTLogError(QStringLiteral("Unknown filter:%1").arg(type));
            return std::nullopt;
        }
        const QVariantMap params = step.value(QStringLiteral("params")).toMap();
        QVariantMap values;
        // The map runs in key order, and "_" sorts before the small letters. A nested list is
        // therefore run before the "input..." parameters, and one of those with the name in
        // setParamName replaces the nested result.
        for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
            if (it.key() == kNestedKey) {
                const QVariantMap nested = it.value().toMap();
                const std::optional<QImage> result =
                    applyFilters(nested.value(QStringLiteral("filters")).toList(), side, filterId, textureFolder);
                if (!result)
                    return std::nullopt;
                side = *result;
                // Without a target name the nested result reaches no parameter of this step, but
                // it stays in side for later nested lists.
                const QString target = nested.value(QStringLiteral("setParamName")).toString();
                if (!target.isEmpty())
                    values.insert(target, side);
            } else if (!it.key().startsWith(kTexturePrefix)) {
                values.insert(it.key(), adjustValueTypeWithFilter(type, it.value(), it.key(), chain, textureFolder));
            }
        }
        // A swap exchanges the roles of the chain and a named parameter. With
        // "inputBackgroundImage" holding texture T, the step gets T as its input and the chain as
        // background, so T is drawn over the picture. The parameter must be read before the chain
        // overwrites it.
        const QString swap = params.value(kSwapKey).toString();
        if (!swap.isEmpty()) {
            values.insert(QStringLiteral("inputImage"), values.value(swap));
            values.insert(swap, chain);
        } else {
            values.insert(QStringLiteral("inputImage"), chain);
        }
        const QVariant input = values.value(QStringLiteral("inputImage"));
        // Reached when a swap names a parameter that is absent or whose texture could not be
        // loaded.
        if (input.typeId() != QMetaType::QImage) {
            KTLogError(QStringLiteral("filter %1: step %2 has no input picture").arg(filterId, type));
            return std::nullopt;
        }
        chain = premultiplied(kind->apply(input.value<QImage>(), values));
    }
    return croppingImage(chain, size);
}

std::optional<QImage> KTImageFilterCore::applyFilter(const QString &id, const QImage &image)
{
    const KTImageFilterDefinition *definition = findFilterItemByID(id);
    return applyFilters(definition ? definition->filters : QVariantList(), image, id);
}

// The result has the size of back, and front is stretched to it. An opaque front at alpha 0.25 is
// laid on with alpha 64 of 255.
QImage KTImageFilterCore::alphablendCompositionWithBack(const QImage &back, const QImage &front, double alpha)
{
    return KTImageFilterSteps::sourceOver(back, KTImageFilterSteps::fade(front, alpha));
}

QImage KTImageFilterCore::resizeAspectFitImage(const QImage &image, QSize size)
{
    if (image.isNull() || image.size() == size)
        return image;
    // The smaller ratio wins, so that both sides fit: 800 × 400 into 320 × 240 takes min(0.4, 0.6)
    // and gives 320 × 160. The lower bound of 1 keeps very long pictures from vanishing: 4000 × 4
    // would otherwise round to a height of 0.
    const double ratio = std::min(double(size.width()) / image.width(), double(size.height()) / image.height());
    const QSize scaled(std::max(1, qRound(image.width() * ratio)), std::max(1, qRound(image.height() * ratio)));
    return image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage KTImageFilterCore::croppingImage(const QImage &image, QSize size)
{
    // One larger side is enough to go on: 100 × 50 cropped to 80 × 60 gives 80 × 50.
    if (size.width() >= image.width() && size.height() >= image.height())
        return image;
    // Only what the picture has: no transparent margin is added.
    return image.copy(QRect(QPoint(0, 0), size) & image.rect());
}

QList<KTImageFilterThumbnail> KTImageFilterCore::createThumbnailByImage(const QImage &image)
{
    QList<KTImageFilterThumbnail> list;
    if (image.isNull())
        return list;
    // Fitted once, before the filters, so that each of them works on at most 76,800 pixels.
    const QImage fitted = premultiplied(resizeAspectFitImage(image, QSize(kThumbnailWidth, kThumbnailHeight)));
    for (const KTImageFilterDefinition &d : loadFilters()) {
        const std::optional<QImage> result = applyFilters(d.filters, fitted, d.id);
        list.append({d.id, d.name, d.filters, result ? *result : fitted});
    }
    return list;
}

void KTImageFilterCore::createThumbnailAsyncByImage(const QImage &image, QObject *receiver,
                                                    std::function<void(const QList<KTImageFilterThumbnail> &)> callback)
{
    QPointer<QObject> guard(receiver);
    // The lambda holds its own copy of the picture, so the caller may change or drop its own. The
    // first call also pays for the pool's trial run, in the caller's thread.
    previewPool().start([image, guard, callback = std::move(callback)] {
        QList<KTImageFilterThumbnail> list = createThumbnailByImage(image);
        // The receiver is looked at on the main thread only, where it lives.
        QCoreApplication *app = QCoreApplication::instance();
        // At exit the application object may be gone before a run ends; its previews are then
        // dropped.
        if (!app)
            return;
        // Queued, so the inner function runs later in the application's thread. For a receiver
        // living there, nothing can delete it between the test of guard and the callback.
        QMetaObject::invokeMethod(
            app,
            [guard, callback, list = std::move(list)] {
                if (guard)
                    callback(list);
            },
            Qt::QueuedConnection);
    });
}

namespace {

QThreadPool &previewPool()
{
    static QThreadPool &pool = []() -> QThreadPool & {
        QImage tiny(4, 4, QImage::Format_ARGB32_Premultiplied);
        tiny.fill(Qt::gray);
        // Must stay ahead of the pool below: statics are destroyed in reverse order of their
        // making. Fitting enlarges the picture to 240 × 240, and every definition is run on it.
        KTImageFilterCore::createThumbnailByImage(tiny);
        static QThreadPool made;
        return made;
    }();
    return pool;
}

} // namespace
