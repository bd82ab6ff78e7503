// Writing and reading the message window's result.
#include "Common/KVMTHtmlViewOutputFile.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

vp::Error save(const QVariantMap &values)
{
    QString text;
    vp::Error error = KVMTCommon::composeJson(&text, values);
    if (error.isNull())
        error = KVMTCommon::saveFile(KVMTHtmlViewOutputFile::filePath(), text);
    return error;
}

int integerOf(const QJsonValue &value)
{
    return value.isString() ? value.toString().trimmed().toInt() : value.toInt();
}

} // namespace

QString KVMTHtmlViewOutputFile::filePath()
{
    return KVMTHandOff::path(QStringLiteral("kvmthtmlview-out"));
}

vp::Error KVMTHtmlViewOutputFile::saveHtmlViewResultFile(int resultCode, bool noReviewCheck)
{
    return save({{QStringLiteral("KVMTHtmlViewResultCode"), QString::number(resultCode)},
                 {QStringLiteral("NoReviewCheck"), QString::number(int(noReviewCheck))}});
}

vp::Error KVMTHtmlViewOutputFile::saveHtmlViewResultFile(const KVMTHtmlViewResult &result)
{
    return save({{QStringLiteral("KVMTHtmlViewResultCode"), QString::number(result.resultCode)},
                 {QStringLiteral("KVMTHtmlViewButtonCode"), QString::number(result.buttonCode)},
                 {QStringLiteral("NoReviewCheck"), QString::number(int(result.noReviewCheck))}});
}

KVMTHtmlViewResult KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(bool deleting)
{
    KVMTLogInfo(QStringLiteral("deletingFlag=%1").arg(int(deleting)));
    const QString path = filePath();
    QString text;
    const vp::Error error = path.isNull() ? vp::Error(QStringLiteral("KVMTErrorDomain"), 7) : KVMTCommon::loadFile(&text, path, deleting);
    if (!error.isNull()) {
        KVMTSystemLog(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
        KVMTHtmlViewResult none;
        none.resultCode = 3;
        return none;
    }
    return parseJson(text);
}

KVMTHtmlViewResult KVMTHtmlViewOutputFile::parseJson(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    KVMTHtmlViewResult result;
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        KVMTSystemLog(QStringLiteral("Error : result file code : %1").arg(int(parseError.error)));
        result.resultCode = 3;
        return result;
    }
    const QJsonObject object = document.object();
    result.resultCode = integerOf(object.value(QStringLiteral("KVMTHtmlViewResultCode")));
    result.buttonCode = integerOf(object.value(QStringLiteral("KVMTHtmlViewButtonCode")));
    result.noReviewCheck = integerOf(object.value(QStringLiteral("NoReviewCheck"))) != 0;
    KVMTLogInfo(QStringLiteral("ResultCode=%1,NoReviewCheck=%2").arg(result.resultCode).arg(int(result.noReviewCheck)));
    return result;
}
