// Black for enabled, grey for disabled: the colour of a label bound to an
// enabled state. The design window registers one under the name
// "BlackOrGrayTransformer".
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>

class KTDEEnabledColorTransformer {
public:
    KTDEEnabledColorTransformer();
    KTDEEnabledColorTransformer(const QColor &enabledColor, const QColor &disabledColor);

    // Registered transformers by name (none for an unknown name).
    static void setValueTransformerForName(const std::shared_ptr<KTDEEnabledColorTransformer> &t, const QString &name);
    static std::shared_ptr<KTDEEnabledColorTransformer> valueTransformerForName(const QString &name);

    static bool allowsReverseTransformation() { return false; }
    // No value: disabled; a value with an integer value: enabled unless it is
    // 0; any other value: enabled.
    QColor transformedValue(const QVariant &value) const;

    QColor enabledColor() const { return m_enabledColor; }
    void setEnabledColor(const QColor &c) { m_enabledColor = c; }
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor &c) { m_disabledColor = c; }

private:
    QColor m_enabledColor, m_disabledColor;
};
