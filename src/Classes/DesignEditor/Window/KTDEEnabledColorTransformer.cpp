/*
 * Maps an enabled state held in a QVariant to one of two colours, and keeps a process-wide table
 * in which transformers are shared by name. Whoever looks a name up gets the same object that was
 * registered, so a colour changed on it later shows for all its holders.
 */
#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"

#include <QHash>

namespace {
QHash<QString, std::shared_ptr<KTDEEnabledColorTransformer>> &registry()
{
    static QHash<QString, std::shared_ptr<KTDEEnabledColorTransformer>> r;
    return r;
}
} // namespace

KTDEEnabledColorTransformer::KTDEEnabledColorTransformer() : KTDEEnabledColorTransformer(Qt::black, Qt::gray) {}

KTDEEnabledColorTransformer::KTDEEnabledColorTransformer(const QColor &enabledColor, const QColor &disabledColor)
    : m_enabledColor(enabledColor), m_disabledColor(disabledColor)
{
}

void KTDEEnabledColorTransformer::setValueTransformerForName(const std::shared_ptr<KTDEEnabledColorTransformer> &t,
                                                             const QString &name)
{
    // Registering a name again replaces the earlier transformer; holders of the old one keep it
    // alive.
    registry().insert(name, t);
}

std::shared_ptr<KTDEEnabledColorTransformer> KTDEEnabledColorTransformer::valueTransformerForName(const QString &name)
{
    return registry().value(name);
}

QColor KTDEEnabledColorTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return m_disabledColor;
    // Numbers and booleans have an integer value; texts only when they read as one.
    bool isInteger = false;
    qint64 n = 0;
    // Texts are trimmed first: " 0 " reads as 0 and gives the disabled colour, "abc" does not read
    // and gives the enabled one.
    switch (value.typeId()) {
    case QMetaType::Bool: n = value.toBool(); isInteger = true; break;
    case QMetaType::QString: n = value.toString().trimmed().toLongLong(&isInteger); break;
    default: n = value.toLongLong(&isInteger); break;
    }
    if (!isInteger)
        return m_enabledColor;
    return n != 0 ? m_enabledColor : m_disabledColor;
}
