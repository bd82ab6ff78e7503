// The description page's button codes, as the page reports them.
#pragma once

#include <QtGlobal>

inline constexpr qint64 SELECT_CONVENIENCEBUTTON = 1;
inline constexpr qint64 SELECT_ORDERBUTTON = 2;
inline constexpr qint64 SELECT_CANCELBUTTON = 3;
inline constexpr qint64 SELECT_BACKBUTTON = 4;
inline constexpr qint64 SELECT_SELFBUTTON = 5;
