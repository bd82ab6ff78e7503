// The cache key holds the key text's storage address (not its content), the
// direction and the comparison, so equal texts in different objects get
// descriptors of their own, as callers rely on.

#include "KTCMSortDescriptorFactory.h"

QString KTCMSortDescriptorFactory::prv_mapKeyAscending(const QString &key, bool ascending)
{
    return QStringLiteral("%1:%2:").arg(quintptr(key.constData()), 0, 16).arg(ascending ? 1 : 0);
}

QString KTCMSortDescriptorFactory::prv_mapKeyAscendingSelector(const QString &key, bool ascending,
                                                               const QString &selector)
{
    return prv_mapKeyAscending(key, ascending) + selector;
}

const vp::SortDescriptor *KTCMSortDescriptorFactory::retainedDescriptorWithKeyAscending(const QString &key,
                                                                                        bool ascending)
{
    auto &slot = m_descriptorMap[prv_mapKeyAscending(key, ascending)];
    if (!slot)
        slot = std::make_shared<vp::SortDescriptor>(
            vp::SortDescriptor::withSelector(key, ascending, QStringLiteral("localizedCompare:")));
    return slot.get();
}

const vp::SortDescriptor *KTCMSortDescriptorFactory::retainedDescriptorWithKeyAscendingSelector(
    const QString &key, bool ascending, const QString &selector)
{
    auto &slot = m_descriptorMap[prv_mapKeyAscendingSelector(key, ascending, selector)];
    if (!slot)
        slot = std::make_shared<vp::SortDescriptor>(vp::SortDescriptor::withSelector(key, ascending, selector));
    return slot.get();
}
