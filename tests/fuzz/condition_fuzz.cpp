// Message conditions as a server sends them: parsing the XML and evaluating
// the tree (plist conditions read only files that exist on every machine).
#include "FuzzSupport.h"

#include "pvqcondition/PVQConditionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QVariantMap variables{{QStringLiteral("edition"), QStringLiteral("standard")}};
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    bool result = false;
    (void)PVQConditionManager(variables).checkCondition(text, &result);
    return 0;
}
