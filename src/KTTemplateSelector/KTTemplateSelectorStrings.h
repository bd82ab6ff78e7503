// The template selector's texts from the string tables, and the ones that
// carry one value in place of "%@".
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>

namespace KTTemplateSelectorStrings {

inline QString text(const char *key)
{
    return vp::localizedString(QLatin1String(key));
}

inline QString formatted(const char *key, const QString &value)
{
    return text(key).replace(QLatin1String("%@"), value);
}

} // namespace KTTemplateSelectorStrings
