// Where the print service lives: its addresses are settings of the
// installation (user defaults keys named after them). The shipped values
// are placeholders under ".invalid", a name that never resolves, so nothing
// leaves the machine until a user configures a service.
//
// Every address the service is reached at must be https on the configured
// service's host; an upload address the service names is checked the same
// way, so the certificate key goes nowhere else.
#pragma once

#include "Platform/Net/HttpSession.h"

#include <QString>
#include <QUrl>

class KTNetPrintConfig {
public:
    static constexpr const char *APIDomainKey = "KTNetPrintAPIDomain";
    static constexpr const char *AuthApiKey = "KTNetPrintAuthApi";
    static constexpr const char *ConvenienceAPIDomainKey = "KTConveniencePrintAPIDomain";
    static constexpr const char *ConvenienceAuthApiKey = "KTConveniencePrintAuthApi";
    static constexpr const char *LoginCheckApiKey = "KTRuvaskLoginCheckApi";
    static constexpr const char *CreateNewAccountPageKey = "KTCreateNewAccountPage";
    // The paper step's page (its full address) and the folder of the dark
    // pictures its dark appearance shows.
    static constexpr const char *PaperSelectPageKey = "KTNetPrintPaperSelectPage";
    static constexpr const char *PaperSelectDarkImageBaseKey = "KTNetPrintPaperSelectDarkImageBase";
    // Seconds without progress before a call fails, and for a whole upload.
    static constexpr const char *RequestTimeoutKey = "KTNetPrintRequestTimeout";
    static constexpr const char *UploadTimeoutKey = "KTNetPrintUploadTimeout";

    // The shipped placeholders are registered on first use.
    static QString stringValue(const char *key);

    // "base/path" with one "/" between them.
    static QUrl joinedURL(const QString &base, const QString &path);
    static QUrl loginURL();
    static QUrl authURL(bool isNetPrint);
    static QUrl createNewAccountPage();

    // A service is configured when the order service's address is no
    // longer the placeholder and is an https address.
    static bool isServiceConfigured();
    // https with the host (and port) of the service's base address.
    static bool isAllowedServiceURL(const QUrl &url, bool isNetPrint);

    static vp::HttpSessionConfiguration callConfiguration();
    static vp::HttpSessionConfiguration uploadConfiguration();
};
