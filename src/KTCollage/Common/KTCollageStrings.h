// The collage's texts, from the program's string table.
#pragma once

#include <QString>

QString KTCollageLocalizedString(const char *key);
