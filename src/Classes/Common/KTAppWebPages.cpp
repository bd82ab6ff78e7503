#include "Classes/Common/KTAppWebPages.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Net/HttpSession.h"

namespace {

// The commands that open a web page: the Info.plist key of its address and
// what the page is, for the reason shown when it has none.
struct WebPageCommand {
    const char *command;
    const char *infoKey;
    const char *page;
};
constexpr WebPageCommand WebPageCommands[] = {
    {"showHtmlHelp:", "KVVarnoPellikHtmlHelp", "VarnoPellik ヘルプ"},
    {"perfomeFAQ:", "KTFaqURL", "よくある質問"},
    {"openVarnoPellikHomeURL:", "KTVarnoPellikHomeURL", "VarnoPellik ホームページ"},
};

} // namespace

QUrl KTAppWebPages::infoURL(const QString &infoKey)
{
    const QUrl url(vp::Bundle::mainBundle().objectForInfoDictionaryKey(infoKey).toString());
    // Only web pages leave the program this way.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    if (url.host().isEmpty() || vp::isPlaceholderURL(url))
        return {};
    return url;
}

QString KTAppWebPages::unavailableReason(const QString &command)
{
    for (const WebPageCommand &page : WebPageCommands)
        if (command == QLatin1String(page.command) && infoURL(QString::fromLatin1(page.infoKey)).isEmpty())
            return QStringLiteral("この版には「%1」のページのアドレスが設定されていません。").arg(QString::fromUtf8(page.page));
    return {};
}
