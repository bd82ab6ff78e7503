/*
 * Turns a Latin-1 key into its text through the platform layer's lookup.
 */
#include "KTCollage/Common/KTCollageStrings.h"

#include "Platform/Foundation/Bundle.h"

QString KTCollageLocalizedString(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key));
}
