// The design store's object model (resources/Models/KTDEDesign/<version>.json):
// the current schema version, the kind sets that tell a stored item's kind,
// the release each schema version belongs to, and small typed helpers over
// the rows (the design entities have no generated classes; rows are read
// and written by key).
#pragma once
#include "Classes/DesignEditor/Document/KTDEDesignMetadataKeys.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ObjectModel.h"

#include <QList>
#include <QString>
#include <memory>

namespace KTDEDesignModel {

inline constexpr int kCurrentSchemaVersion = 17;
inline constexpr const char *kModelName = "KTDEDesign";
inline constexpr const char *kMigrationConfigName = "KTDEDesignMigration";

// One stored kind: its entity and the names of its set in DesignObjectItem
// and in GroupItem, in the order the open walk visits the sets.
struct KindSet {
    const char *entity;
    const char *indexSet;
    const char *groupSet;
};
const QList<KindSet> &kindSets();
// The kind set of an entity, or nullptr.
const KindSet *kindSetForEntity(const QString &entity);

// The current model (schema 17), or an error when its description is missing.
vp::Result<std::shared_ptr<const vp::ObjectModel>> latestModel();
std::shared_ptr<const vp::ObjectModel> modelForVersion(int version);

// "1500" ... "2900" for schema versions 2 ... 17; empty for any other number.
QString varnoVersionForSchemaVersion(qint64 version);

// Row helpers (a missing value reads as 0, false or empty).
double realValue(const vp::ManagedObject *row, const QString &key);
qint64 intValue(const vp::ManagedObject *row, const QString &key);
bool boolValue(const vp::ManagedObject *row, const QString &key);
QString stringValue(const vp::ManagedObject *row, const QString &key);

} // namespace KTDEDesignModel
