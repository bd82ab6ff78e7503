// The one alert that tells the files of one hand-off (a start's arguments, a
// desktop's Open of many files) that could not be opened: for one file its
// whole reason, broken into lines of the alert's width, with only a long name
// or path elided in its middle; for several a list of them, each line elided
// in the middle to the alert's width and the list cut after a screenful.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>

#include <utility>

class QFontMetrics;

namespace KTOpenFailureAlert {

// The most files listed by name; the rest are counted ("ほか N 件").
inline constexpr int MaximumListed = 10;

struct Texts {
    QString title;   // the alert's big line
    QString message; // the text below it
};

// The alert's texts for the failures (file path and why), each line no wider
// than width pixels in metrics.
Texts texts(const QList<std::pair<QString, vp::Error>> &failures, const QFontMetrics &metrics, int width);

// Shows that alert (one, modal) for the failures; nothing when there are none.
void show(const QList<std::pair<QString, vp::Error>> &failures);

} // namespace KTOpenFailureAlert
