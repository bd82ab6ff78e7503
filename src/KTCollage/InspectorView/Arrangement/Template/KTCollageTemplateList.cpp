// Reader of the layout template list.
#include "KTCollage/InspectorView/Arrangement/Template/KTCollageTemplateList.h"

#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <cmath>

namespace {

// Reads layout templates from a property list: an array of templates, each an array of frames,
// each an array of points with x and y. read() checks every point, turns y over, and files each
// usable template under its frame count and under "ALL". One bad point drops its whole template,
// while the others are still read. Failures are logged, and the caller gets a list that may be
// empty.
std::optional<double> coordinate(const QVariantMap &point, const QString &key)
{
    const QVariant v = point.value(key);
    bool ok = false;
    // Passing through float rounds the value: 33.3 becomes about 33.2999992.
    const double d = static_cast<double>(v.toFloat(&ok));
    // Strings are refused by type because QVariant would convert the text "12" to a number and
    // report success.
    if (!v.isValid() || !ok || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QVariantList
        || v.typeId() == QMetaType::QVariantMap || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

QString KTCollageTemplateList::URLOfCollageTemplatePlist()
{
    const QString path = vp::Paths::findResource(QStringLiteral("KTCollage/PhotoCollageTemplateList.plist"));
    if (path.isEmpty())
        KTLogError(QStringLiteral("Not Found Collage Template Plist File"));
    return path;
}

// Both ends of the range are allowed, so points may lie on the paper's edge.
bool KTCollageTemplateList::validateTemplateCoordinate(QPointF p)
{
    return p.x() >= KTCollageInspectorArrangementTemplateCoordinateMinValue
        && p.x() <= KTCollageInspectorArrangementTemplateCoordinateMaxValue
        && p.y() >= KTCollageInspectorArrangementTemplateCoordinateMinValue
        && p.y() <= KTCollageInspectorArrangementTemplateCoordinateMaxValue;
}

KTCollageTemplateList KTCollageTemplateList::read(const QString &givenPath)
{
    KTCollageTemplateList list;
    const QString path = givenPath.isEmpty() ? URLOfCollageTemplatePlist() : givenPath;
    QVariantList templates;
    if (!path.isEmpty()) {
        const auto root = vp::PropertyList::readFile(path);
        if (root && root->typeId() == QMetaType::QVariantList)
            templates = root->toList();
    }
    // Reached for a missing or unreadable file, a root that is no array, and an empty array.
    if (templates.isEmpty()) {
        KTLogError(QStringLiteral("Cannot Open Collage Template Plist File"));
        return list;
    }
    for (qsizetype t = 0; t < templates.size(); ++t) {
        KTCollageTemplate frames;
        bool valid = templates[t].typeId() == QMetaType::QVariantList;
        for (const QVariant &frameValue : templates[t].toList()) {
            if (frameValue.typeId() != QMetaType::QVariantList) {
                valid = false;
                break;
            }
            QList<QPointF> points;
            for (const QVariant &pointValue : frameValue.toList()) {
                // A value that is no dictionary gives an empty map, so both coordinates are
                // missing and the template is refused.
                const QVariantMap point = pointValue.toMap();
                const auto x = coordinate(point, QStringLiteral("x"));
                const auto y = coordinate(point, QStringLiteral("y"));
                // The missing values are tested first, because the optionals are dereferenced
                // after them.
                if (!x || !y || !validateTemplateCoordinate(QPointF(*x, 100 - *y))) {
                    valid = false;
                    break;
                }
                // y runs the other way from the file: 0 becomes the maximum and the maximum
                // becomes 0.
                points.append(QPointF(*x, KTCollageInspectorArrangementTemplateCoordinateMaxValue - *y));
            }
            // The break above left only the loop over points; this one leaves the loop over
            // frames.
            if (!valid)
                break;
            auto frame = std::make_shared<KTCollageCollageFrame>();
            frame->setRatePointsNoUndoAndNotification(KTCollageEditAreaCollageFrameGeometry::withoutCollinearPoints(points));
            frames.append(frame);
        }
        if (!valid) {
            // t counts from 0, so the second template of the file is logged as 1.
            KTLogWarn(QStringLiteral("layout template %1 has a bad point and is left out").arg(t));
            continue;
        }
        // Single-frame and empty templates are passed over without a log entry; the panel's filter
        // starts at 2.
        if (frames.size() < 2)
            continue;
        // Counts above 10 share the key "10": 4 frames go under "4", 13 under "10".
        list.addTemplateWithFrameCountKey(frames, QString::number(std::min<qsizetype>(frames.size(), 10)));
        // The same frames are filed a second time, so a template picked under one filter can be
        // found under the other.
        list.addTemplateWithFrameCountKey(frames, QStringLiteral("ALL"));
    }
    // The file may have entries and still yield nothing usable, which the check before the loop
    // cannot see.
    if (!list.templateExistsInPlistFile())
        KTLogError(QStringLiteral("Not Exist Readable Template"));
    return list;
}
