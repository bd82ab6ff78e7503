// The value transformer between plain and attributed text.
#include "Classes/Util/KTCMAttributedStringTransformer.h"

// Both directions go through KTText::plainText: forward wraps the result in a KTAttributedText,
// reverse returns it bare. An invalid or null value comes back as an invalid QVariant either way.
QVariant KTCMAttributedStringTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    return QVariant::fromValue(KTAttributedText(KTText::plainText(value)));
}

QVariant KTCMAttributedStringTransformer::reverseTransformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    return KTText::plainText(value);
}
