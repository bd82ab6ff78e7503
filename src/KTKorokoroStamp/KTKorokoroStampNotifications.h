// The panel's notifications on the default centre. Their user info holds
// the design window ("window", a quintptr) so that the panels of other
// windows leave them alone.
#pragma once

#include <QString>

// Object: the page controller; posted when a page transition has ended.
inline const QString kKTKorokoroStampDidChangePage = QStringLiteral("KTKorokoroStampDidChangePage");
// Object: the grid where the user chose a stamp.
inline const QString kKTKorokoroStampDidSelectChange = QStringLiteral("KTKorokoroStampDidSelectChange");
inline const QString kKTKorokoroStampWindowKey = QStringLiteral("window");
