// "ProductInfo.plist" beside the kit's programs: the product suite, product
// code and display version sent with the update query.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

class ProductInfoFile {
public:
    vp::Error loadFile();
    vp::Error loadFileFromBundle();
    vp::Error loadProc(const QString &path);

    // Null when the key is absent.
    const QString &suite() const { return m_suite; }
    const QString &productCode() const { return m_productCode; }
    const QString &displayVersion() const { return m_displayVersion; }

private:
    QString m_suite;
    QString m_productCode;
    QString m_displayVersion;
};
