// The command tool's service: one update check per run, from the product
// information through the update server's answers and the local window to
// the hand-off of the installer address to the updater.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

class KVMTService {
public:
    explicit KVMTService(QString updateServerUrl = {}) : m_updateServerUrl(std::move(updateServerUrl)) {}

    // *updateStarted becomes true once an installer address was obtained.
    vp::Error checkAndUpdate(bool *updateStarted);
    vp::Error getProductInfo();
    // Leaves the address for the updater and starts it without waiting.
    vp::Error downloadUpdater(const QString &updateUrl);

    const QString &updateServerUrl() const { return m_updateServerUrl; }
    const QString &suite() const { return m_suite; }
    const QString &productCode() const { return m_productCode; }
    const QString &displayVersion() const { return m_displayVersion; }

private:
    QString m_updateServerUrl;
    QString m_suite;
    QString m_productCode;
    QString m_displayVersion;
};
