// What the kit's servers and windows hand back: the update server's XML
// answers, the message window's JSON result, the digest list of a download
// and the kit configuration's property list.
#include "FuzzSupport.h"

#include "Common/KVMTDATFile.h"
#include "Common/KVMTHtmlViewOutputFile.h"
#include "Common/KVUpdateLib.h"
#include "KVMTDownload/KVMTChecksumList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    QString value;
    bool found = false;
    (void)KVUpdateLib::valueAtPath(bytes, QStringLiteral("root"), QStringLiteral("String"), &value, &found);
    (void)KVMTHtmlViewOutputFile::parseJson(QString::fromUtf8(bytes));
    (void)KVMTChecksumList::digestFor(bytes, QStringLiteral("varno.deb"));
    KVMTDATFile configuration;
    (void)configuration.loadProc(bytes);
    return 0;
}
