// What the kit's servers and windows hand back: the update server's XML
// answers, the message window's JSON result, the digest list of a download,
// the kit configuration's property list, and the message window's launch
// arguments (the message attributes of the server's message file), one a line.
#include "FuzzSupport.h"

#include "Common/KVMTDATFile.h"
#include "Common/KVMTHtmlViewOutputFile.h"
#include "Common/KVUpdateLib.h"
#include "KVMTDownload/KVMTChecksumList.h"
#include "KVMTHtmlView/KVMTMessageElement.h"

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
    (void)KVMTMessageElement::fromArguments(QString::fromUtf8(bytes).split(QLatin1Char('\n')), QSizeF(1440, 900));
    return 0;
}
