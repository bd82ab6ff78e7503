// The layout templates shipped with the collage ("PhotoCollageTemplateList"):
// an array of templates, each an array of frames, each an array of points
// {"x", "y"} in percent of the paper with y measured upward. Read into
// frames that carry the rate polygons (y downward), grouped by frame count.
#pragma once

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"

#include <QMap>
#include <QString>

inline constexpr double KTCollageInspectorArrangementTemplateCoordinateMinValue = 0;
inline constexpr double KTCollageInspectorArrangementTemplateCoordinateMaxValue = 100;

using KTCollageTemplate = KTCollageCollageFrameList;

class KTCollageTemplateList {
public:
    // Reads the file (the shipped one when path is empty). Templates with a
    // bad point or fewer than 2 frames are left out; collinear points are
    // dropped from their frames.
    static KTCollageTemplateList read(const QString &path = {});
    static QString URLOfCollageTemplatePlist();
    static bool validateTemplateCoordinate(QPointF point);

    // "ALL", then "2" to "10" (10 and more frames under "10").
    const QMap<QString, QList<KTCollageTemplate>> &templateDictionarySeparatedByFrameCount() const { return m_groups; }
    QList<KTCollageTemplate> group(const QString &key) const { return m_groups.value(key); }
    bool templateExistsInPlistFile() const { return !m_groups.value(QStringLiteral("ALL")).isEmpty(); }

private:
    void addTemplateWithFrameCountKey(const KTCollageTemplate &t, const QString &key) { m_groups[key].append(t); }
    QMap<QString, QList<KTCollageTemplate>> m_groups;
};
