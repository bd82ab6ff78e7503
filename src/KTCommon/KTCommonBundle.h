// The resources of the shared utility framework: its string table and files,
// kept in the "KTCommon" folder of the resource folders.
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>

class KTCommonBundle {
public:
    static vp::Bundle &bundle();
    // The text of key in the framework's "Localizable" table.
    static QString localizedString(const QString &key);
};
