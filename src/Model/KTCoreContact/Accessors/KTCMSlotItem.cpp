// The slot behaviour is driven by each class's layout (slot count, key
// names, length, title): values and labels are stored by numbered key, and
// every change stamps the owning contact.

#include "KTCMSlotItem.h"

#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "KTCMTextUtil.h"

#include <QHash>

QString KTCMOtherLabel()
{
    return QStringLiteral("_$!<Other>!$_");
}

namespace KTCMSlot {

namespace {
QString text(const vp::ManagedObject *o, const QString &key)
{
    const QVariant v = o->primitiveValueForKey(key);
    return v.isValid() ? v.toString() : QString();
}
bool present(const vp::ManagedObject *o, const QString &key)
{
    return !text(o, key).isEmpty();
}
QVariant boxed(const QString &s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}
} // namespace

namespace {
// "id" and 3 -> "id3", made once per thread for the layouts' key names (the
// slot texts are read for every contact of a list, an import or a print).
QString numberedKey(const char *base, int slot)
{
    constexpr int kCached = 32;
    if (slot < 0 || slot >= kCached)
        return QString::fromLatin1(base) + QString::number(slot);
    thread_local QHash<const char *, QList<QString>> cache;
    QList<QString> &keys = cache[base];
    if (keys.isEmpty())
        for (int i = 0; i < kCached; ++i)
            keys << QString::fromLatin1(base) + QString::number(i);
    return keys.at(slot);
}
} // namespace

QString valueKey(const KTCMSlotLayout &s, int slot)
{
    return numberedKey(s.valueKey, slot);
}

QString labelKey(const KTCMSlotLayout &s, int slot)
{
    return numberedKey(s.labelKey, slot);
}

void stampOwners(vp::ManagedObject *o)
{
    if (!KTCMModel::enableUpdateLastUpdate())
        return;
    for (const char *k : {"contactXMLItemHome", "contactXMLItemOffice", "contactXMLItemEtc"})
        if (auto *c = dynamic_cast<ContactXMLItem *>(o->toOne(QString::fromLatin1(k))))
            c->updateLastUpdate();
}

QString search(const vp::ManagedObject *o, const KTCMSlotLayout &s, const QString &value, bool *found)
{
    for (int i = 1; i <= s.slotCount; ++i) {
        const QVariant v = o->primitiveValueForKey(valueKey(s, i));
        if (v.isValid() && !value.isNull() && v.toString() == value) {
            if (found)
                *found = true;
            return text(o, labelKey(s, i));
        }
    }
    if (found)
        *found = false;
    return {};
}

bool addValue(vp::ManagedObject *o, const KTCMSlotLayout &s, const QString &value, const QString &label)
{
    bool found = false;
    const QString existing = search(o, s, value, &found);
    if (found && existing == label)
        return false;
    for (int i = 1; i <= s.slotCount; ++i) {
        if (present(o, valueKey(s, i)) || present(o, labelKey(s, i)))
            continue;
        o->setValueForKey(boxed(value), valueKey(s, i));
        o->setValueForKey(boxed(label), labelKey(s, i));
        return true;
    }
    return false;
}

void setMultiValue(vp::ManagedObject *o, const KTCMSlotLayout &s, const KTCMMultiValue &mv)
{
    for (int i = 0; i < mv.count() && i < s.slotCount; ++i) {
        const QVariant v = mv.valueAtIndex(i);
        o->setValueForKey(v.isValid() ? QVariant(v.toString()) : QVariant(), valueKey(s, i + 1));
        o->setValueForKey(boxed(mv.labelAtIndex(i)), labelKey(s, i + 1));
    }
}

KTCMMultiValue getMultiValue(const vp::ManagedObject *o, const KTCMSlotLayout &s)
{
    KTCMMultiValue mv;
    for (int i = 1; i <= s.slotCount; ++i) {
        const QString v = text(o, valueKey(s, i));
        if (v.isEmpty())
            break;
        mv.addValueWithLabel(v, text(o, labelKey(s, i)));
    }
    return mv;
}

QString checkLength(vp::ManagedObject *o, const KTCMSlotLayout &s)
{
    QString report;
    for (int i = 1; i <= s.slotCount; ++i) {
        const QString v = text(o, valueKey(s, i));
        if (KTCMTextUtil::numOfChars(v) > s.valueLimit) {
            if (report.isEmpty())
                report = QString::fromUtf8(s.reportName);
            o->setValueForKey(KTCMTextUtil::substringWithNumOfChars(v, s.valueLimit), valueKey(s, i));
        }
    }
    return report;
}

bool isAllBlank(const vp::ManagedObject *o, const KTCMSlotLayout &s)
{
    for (int i = 1; i <= s.slotCount; ++i)
        if (present(o, valueKey(s, i)))
            return false;
    return true;
}

int numberOfNonBlankField(const vp::ManagedObject *o, const KTCMSlotLayout &s)
{
    int n = 0;
    for (int i = 1; i <= s.slotCount; ++i)
        if (present(o, s.countLabels ? labelKey(s, i) : valueKey(s, i)))
            ++n;
    return n;
}

QString itemString(const vp::ManagedObject *o, const KTCMSlotLayout &s, int index, bool suffixForm, bool withSuffix)
{
    if (index < 0 || index >= s.slotCount)
        return QString(QLatin1String(""));
    const QVariant v = o->primitiveValueForKey(valueKey(s, index + 1));
    if (!v.isValid())
        return QString(QLatin1String(""));
    const QString label = text(o, labelKey(s, index + 1));
    const QString lab = label.isNull() ? QString(QLatin1String("")) : label;
    if (!suffixForm)
        return QStringLiteral("%1(%2)").arg(v.toString(), lab);
    if (!withSuffix)
        return v.toString();
    return QStringLiteral("%1 (%2)").arg(v.toString(), lab);
}

} // namespace KTCMSlot
