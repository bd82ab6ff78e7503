// Texts and pictures the sync wizard's steps share: change dates, the
// placeholder pictures and the year that marks an omitted birth year.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QDateTime>
#include <QPixmap>
#include <QString>

namespace KTSyncFormat {

// "yyyy年MM月dd日 HH:mm:ss" in the local time zone (calendar year); "--" without a date.
QString dateText(const QDateTime &date);
// The picture from its bytes, else the company or the person placeholder.
QPixmap picture(const QByteArray &data, bool company);
QPixmap picture(const QImage &image, bool company);
int omitYear();
// Asks whether to stop the sync ("Stop sync Alert msg", はい / いいえ); true for yes.
bool confirmStopSync();

} // namespace KTSyncFormat
