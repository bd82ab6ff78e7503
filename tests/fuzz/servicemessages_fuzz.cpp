// The service-message file of a message run ("pvqdata.xml" from the
// server's archive): the messages read from it, their dates and page
// addresses checked and the condition of each message's target evaluated.
#include "FuzzSupport.h"

#include "KVMT/KVHtmlViewManager.h"
#include "KVMT/PVQMessages.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static KVHtmlViewManager manager(QVariantMap{{QStringLiteral("edition"), QStringLiteral("standard")}});
    const QString path = fuzz::scratchFile(data, size, "-pvqdata.xml");
    const QUrl archive(QStringLiteral("https://messages.example/list.zip"));
    for (const PVQXmlNode &message : PVQMessageXmlParser(path).fetchAllMessages()) {
        (void)KVHtmlViewManager::checkDate(message);
        (void)KVHtmlViewManager::isMessageSourceFromServer(QUrl(message.attribute(QStringLiteral("source"))), archive);
        for (const PVQXmlNode &child : message.children)
            if (child.kind == PVQXmlNode::Element && child.name == QLatin1String("target"))
                (void)manager.checkCondition(child);
    }
    return 0;
}
