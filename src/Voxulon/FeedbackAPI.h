// Sends one feedback message to the feedback service: a single multipart
// form-data POST with the message, an optional PNG screenshot and the
// identifying data of user, product and computer. The service addresses are
// settings (user defaults); the shipped ones are placeholders under
// ".invalid", so nothing leaves the machine until a service is configured,
// and only https addresses are used. While the staging marker
// "__VoxulonDebug__" lies beside the program, the staging service is used
// and a local copy of the message and picture is kept.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Voxulon {

// User-defaults keys of the two service bases.
inline constexpr const char *ProductionDomainKey = "VoxulonProductionDomain";
inline constexpr const char *StagingDomainKey = "VoxulonStagingDomain";
// Keys of the framework's information property list.
inline constexpr const char *FeedbackAPIURLKeyName = "FeedbackAPIURL";
inline constexpr const char *PrivacyPolicyPageURLKeyName = "PrivacyPolicyPage";
// Seconds without progress, and for the whole post.
inline constexpr const char *RequestTimeoutKey = "VoxulonRequestTimeout";
inline constexpr const char *ResourceTimeoutKey = "VoxulonResourceTimeout";

inline constexpr const char *ProductIdParamaterName = "productid";
inline constexpr const char *FeedbackParameterName = "feedback";
inline constexpr const char *ScreenShotParameterName = "screenshot";
inline constexpr const char *SerialNumberParameterName = "serialnumber";
inline constexpr const char *SendDateParameterName = "senddate";
inline constexpr const char *KvIdParameterName = "kvid";
inline constexpr const char *EmailParameterName = "email";
inline constexpr const char *UIdParameterName = "uid";
inline constexpr const char *OptionParameterName = "option";
inline constexpr const char *StagingMarkerName = "__VoxulonDebug__";
inline constexpr int MaximumOptionCount = 10;

} // namespace Voxulon

class FeedbackAPI {
public:
    // Builds and starts the post and returns at once; the answer is not read.
    // False when nothing was sent: no https service address.
    static bool callFeedbackAPI(const QString &productId, const QString &feedback, const QImage &screenShot,
                                const QString &serialNumber, const QString &kvId, const QString &email,
                                const QString &uid, const QStringList &options);

    // The body: the parts in their order, each left out when empty (the
    // picture when null), at most ten non-empty options, the closing line.
    static QByteArray createBody(const QString &productId, const QString &feedback, const QImage &screenShot,
                                 const QString &serialNumber, const QString &sendDate, const QString &kvId,
                                 const QString &email, const QString &uid, const QStringList &options,
                                 const QString &boundary);
    static QByteArray multipartFormDataBodyWithValue(const QString &value, const QString &parameterName,
                                                     const QString &boundary);
    static QByteArray multipartFormDataPNGImageBody(const QImage &image, const QString &parameterName,
                                                    const QString &boundary, const QString &fileName);

    // The staging or production base joined with the framework's path; an
    // invalid URL when the result is not an https address.
    static QUrl feedbackAPIURL();
    // The privacy-policy address of the framework's information list.
    static QUrl privacyPolicyPageURL();
    static bool existFeedbackAPIDebugFileWithAppDir(const QString &folder);
    // The folder that holds the program (tests may set another; empty resets).
    static QString applicationDirectory();
    static void setApplicationDirectory(const QString &folder);

    // Now in Japan time: "yyyy/MM/dd HH:mm:ss", and "yyyy-MM-dd HH-mm-ss".
    static QString requestSendDate();
    static QString sendDataTempFileName();
    static QString currentJSTTimeWithFormat(const QString &format);

    // The local copy of the staging mode: the message as .txt and the
    // picture as .png, in the folder of localCopyDirectory().
    static void saveSendData(const QString &feedback, const QImage &screenShot);
    static QString localCopyDirectory();
    static QByteArray convertDataFromImage(const QImage &image);
};
