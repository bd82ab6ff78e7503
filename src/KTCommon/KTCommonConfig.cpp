// The shared configuration instance.
#include "KTCommon/KTCommonConfig.h"

KTCommonConfig *KTCommonConfig::sharedKTCommonConfig()
{
    // A function-local static is made once even when threads race to it.
    static KTCommonConfig *instance = new KTCommonConfig; // lives until the process ends
    return instance;
}
