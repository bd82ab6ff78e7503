// The computer's identifier for feedback, derived from the machine id.
#include "Voxulon/VoxulonSystemInfoUtil.h"

#include "KTOperation/KTOperationAPIUtil.h"

QString VoxulonSystemInfoUtil::hardwareUUIDFromFiles(const QStringList &paths)
{
    return KTOperationAPIUtil::hardwareUUIDFromFiles(paths);
}

QString VoxulonSystemInfoUtil::hardwareUUID()
{
    return KTOperationAPIUtil::hardwareUUID();
}
