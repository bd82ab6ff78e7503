// Label-layout XML files: the input is read as a label sheet; a sheet read
// must pass the sheet limits.
#include "FuzzSupport.h"

#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KTDELabelXMLLoader loader;
    if (loader.loadLabelXMLData(fuzz::bytes(data, size))) {
        if (!loader.labelProperties() || !KTDELabelXMLLoader::validateLabelProperties(*loader.labelProperties()))
            fuzz::failed(QStringLiteral("a label sheet was read outside the limits"));
    } else if (loader.errMsg().isEmpty() && loader.labelProperties()) {
        fuzz::failed(QStringLiteral("a refused sheet kept its properties"));
    }
    return 0;
}
