// Helpers shared by the store tests: the test model's versions and a fresh
// context on it.
#pragma once

#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"
#include "VPTestBookModelClasses.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

// Loads a model version on first use and shares it between later callers. The version indexes an
// array of three, so it must lie between 0 and 2. A failed load is reported, leaves the slot null
// and is tried again on the next call.
inline std::shared_ptr<const vp::ObjectModel> testModel(int version = 2)
{
    static std::shared_ptr<const vp::ObjectModel> models[3];
    registerVPTestBookModelClasses();
    if (!models[version]) {
        auto m = vp::ObjectModel::fromFile(QStringLiteral(VP_STORE_TEST_DATA "/VPTestBook/%1.json").arg(version));
        EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error().localizedDescription().toStdString());
        if (m.ok())
            models[version] = *m;
    }
    return models[version];
}

inline std::unique_ptr<vp::ManagedObjectContext> newContext(int version = 2)
{
    return std::make_unique<vp::ManagedObjectContext>(testModel(version));
}
