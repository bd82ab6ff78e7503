// The service-message run: each list item's archive is fetched and unpacked
// by PVQDownload into a private temporary folder; each message of its
// "pvqdata.xml" is checked (dates in Japan time, repeat count and span, the
// no-more flag, its condition) and, when due, shown by the message window,
// whose result updates the message's stored state.
#pragma once

#include "Common/KVMTHtmlViewOutputFile.h"
#include "KVMT/PVQMessages.h"
#include "Platform/Foundation/Error.h"

#include <QDateTime>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace vp {
class UserDefaults;
}

class KVHtmlViewManager {
public:
    // Loads the kit configuration and opens the state suite named by its AppID.
    explicit KVHtmlViewManager(std::optional<QVariantMap> variables = std::nullopt);
    ~KVHtmlViewManager();

    // The tool's message run. Returns the last error met (null when none).
    static vp::Error showPVQViewProc(const std::vector<PVQList> &list, bool *abort,
                                     std::optional<QVariantMap> variables = std::nullopt);

    void pvqListProc(const std::vector<PVQList> &list, bool *abort);

    bool checkMessage(const PVQXmlNode &message) const;
    static bool checkDate(const PVQXmlNode &message);
    bool checkCount(const PVQXmlNode &message) const;
    static bool checkTime(const QVariantMap &state, const PVQXmlNode &message);
    static bool notDisplayAfter(const QVariantMap &state);
    bool checkCondition(const PVQXmlNode &target);
    static const PVQXmlNode *getFirstXmlElement(const PVQXmlNode &element);
    qint64 defaultsCount(const PVQXmlNode &message) const;
    QVariantMap createUserDefault(const KVMTHtmlViewResult &result, const PVQXmlNode &message) const;
    void saveUserDefault(const PVQXmlNode &message);

    // The state suite's name for an AppID: "jp.co.tessaro.kvmt.<AppID>";
    // null for an AppID that could name another file.
    static QString stateSuiteName(const QString &appId);
    // The page is an https address of the archive's own server (host and port).
    static bool isMessageSourceFromServer(const QUrl &source, const QUrl &archive);

    const vp::Error &error() const { return m_lastError; }
    KVMTHtmlViewResult getHtmlViewResult() const { return m_htmlViewResult; }
    vp::UserDefaults *defaults() const { return m_defaults.get(); }

private:
    vp::Error processItem(const PVQList &item, bool *abort);
    bool showMessage(const PVQXmlNode &message, const QUrl &archive);
    void noteError(const vp::Error &error);

    std::unique_ptr<vp::UserDefaults> m_defaults;
    std::optional<QVariantMap> m_variables;
    vp::Error m_error;     // of the message or item in hand, reset for each
    vp::Error m_lastError; // the last error of the run
    KVMTHtmlViewResult m_htmlViewResult;
};
