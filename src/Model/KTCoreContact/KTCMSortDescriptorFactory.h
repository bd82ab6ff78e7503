// Hands out sort descriptors and keeps every one it made, so that asking
// again for the same key object and direction gives the very same descriptor.
#pragma once

#include "Platform/Store/SortDescriptor.h"

#include <QHash>
#include <QString>

#include <memory>

class KTCMSortDescriptorFactory {
public:
    // Compared with "localizedCompare:". The descriptor belongs to the factory.
    const vp::SortDescriptor *retainedDescriptorWithKeyAscending(const QString &key, bool ascending);
    const vp::SortDescriptor *retainedDescriptorWithKeyAscendingSelector(const QString &key, bool ascending,
                                                                        const QString &selector);
    // Cache keys: the identity of the key's text, the direction, the method.
    static QString prv_mapKeyAscending(const QString &key, bool ascending);
    static QString prv_mapKeyAscendingSelector(const QString &key, bool ascending, const QString &selector);

private:
    QHash<QString, std::shared_ptr<vp::SortDescriptor>> m_descriptorMap;
};
