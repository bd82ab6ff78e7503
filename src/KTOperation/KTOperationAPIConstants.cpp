// The report numbers and the endpoint setting.
#include "KTOperation/KTOperationAPIConstants.h"

#include "Platform/Foundation/Bundle.h"

#include <QUrl>

QString kOperationAPIURL()
{
    const QString text = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTOperationAPIURL")).toString();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.hasQuery() || url.hasFragment())
        return QString();
    return text;
}

const QString kClickActionID = QStringLiteral("0001");
const QString kLaunchActionID = QStringLiteral("1000");
const QString kFinishActionID = QStringLiteral("1100");
const QString kErrorActionID = QStringLiteral("9999");

const QString kOperationAPIActiveWindowAddressBook = QStringLiteral("001");
const QString kOperationAPIActiveWindowDesign = QStringLiteral("002");
const QString kOperationAPIActiveWindowOther = QStringLiteral("003");
const QString kOperationAPIActiveCardView = QStringLiteral("001");
const QString kOperationAPIActiveListView = QStringLiteral("002");

const QString kTemplateSelectorWhitePaperOption1 = QStringLiteral("白紙デザイン");

#define KT_DEFINE_FUNCTION_NUMBER(name, value) const QString name = QStringLiteral(value);
KT_OPERATION_FUNCTION_NUMBERS(KT_DEFINE_FUNCTION_NUMBER)
#undef KT_DEFINE_FUNCTION_NUMBER
