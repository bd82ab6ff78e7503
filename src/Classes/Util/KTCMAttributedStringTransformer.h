// The value transformer that lets bindings show plain text in rich-text views.
#pragma once

#include "Classes/Util/KTAttributedText.h"

class KTCMAttributedStringTransformer {
public:
    // The registration name used by the application at start-up.
    static QString name() { return QStringLiteral("KTCMAttributedStringTransformer"); }
    static int transformedValueClass() { return qMetaTypeId<KTAttributedText>(); }
    static bool allowsReverseTransformation() { return true; }

    // Text to attributed text without attributes.
    QVariant transformedValue(const QVariant &value) const;
    // Attributed text to its plain text.
    QVariant reverseTransformedValue(const QVariant &value) const;
};
