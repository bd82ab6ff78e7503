// Shared by the archiver and the unarchiver: the class registry, the chains
// of the built-in classes and the coder error value. Not a public header.
#pragma once

#include "Platform/Foundation/KeyedArchiver.h"

#include <QHash>

namespace vp::archive {

Error coderError(const QString &reason, long code = CoderReadCorruptError);
const QHash<QString, QStringList> &builtInChains();
std::shared_ptr<const ArchiveClass> classForName(const QString &name);
std::shared_ptr<const ArchiveClass> classForType(int metaTypeId);
bool registerEntry(const ArchiveClass &entry);

} // namespace vp::archive
