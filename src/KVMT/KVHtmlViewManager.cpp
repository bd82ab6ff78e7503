// The service-message run of the command tool.
#include "KVMT/KVHtmlViewManager.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTDATFile.h"
#include "Common/KVMTError.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/KVMTProgram.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "pvqcondition/PVQConditionManager.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The text carries no offset and is read as Japan time whatever the machine's zone: 09:00:00 there
// is 00:00:00 UTC.
std::optional<QDateTime> japanTime(const QString &text)
{
    const vp::DateFormatter formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), QStringLiteral("ja_JP"),
                                      vp::TimeZone::japan());
    return formatter.dateFromString(text);
}

// Null means the load failed, which has then been logged; the callers only need to test the
// pointer.
std::unique_ptr<KVMTDATFile> loadfile()
{
    auto file = std::make_unique<KVMTDATFile>();
    const vp::Error error = file->load();
    if (!error.isNull()) {
        KVMTLogError(QStringLiteral("file load error: %1").arg(KVMTError::message(error)));
        return nullptr;
    }
    return file;
}

} // namespace

// A constructor cannot return an error: when the configuration does not load or its AppID is
// refused, m_defaults stays null, and processItem reports it for each item.
KVHtmlViewManager::KVHtmlViewManager(std::optional<QVariantMap> variables) : m_variables(std::move(variables))
{
    if (const auto configuration = loadfile()) {
        const QString suite = stateSuiteName(configuration->appId());
        if (!suite.isNull())
            m_defaults = std::make_unique<vp::UserDefaults>(suite);
    }
}

// Defined here because the header only forward-declares vp::UserDefaults, and the unique_ptr needs
// the complete type to delete it.
KVHtmlViewManager::~KVHtmlViewManager() = default;

QString KVHtmlViewManager::stateSuiteName(const QString &appId)
{
    // "abc-1.x" passes; ".abc", "a/b" and the empty id fail the pattern, and "a..b" fails the
    // second test.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!safe.match(appId).hasMatch() || appId.contains(QLatin1String("..")))
        return {};
    return QStringLiteral("jp.co.tessaro.kvmt.") + appId;
}

// Returns the last error of the whole run, so an early failure is still reported when later items
// went well.
vp::Error KVHtmlViewManager::showPVQViewProc(const std::vector<PVQList> &list, bool *abort,
                                             std::optional<QVariantMap> variables)
{
    if (abort)
        *abort = false;
    KVHtmlViewManager manager(std::move(variables));
    manager.pvqListProc(list, abort);
    const vp::Error error = manager.error();
    if (!error.isNull())
        KVMTLogError(QStringLiteral("Error : %1 code : %2").arg(error.domain()).arg(error.code()));
    return error;
}

// A null error clears m_error alone; m_lastError keeps the earlier failure for the end of the run.
void KVHtmlViewManager::noteError(const vp::Error &error)
{
    m_error = error;
    if (!error.isNull())
        m_lastError = error;
}

// A failed item does not stop the list; only an abort asked for in the message window does.
void KVHtmlViewManager::pvqListProc(const std::vector<PVQList> &list, bool *abort)
{
    bool aborted = false;
    for (const PVQList &item : list) {
        KVMTLogDebug(QStringLiteral("pvqType=%1 pvqUrl=%2").arg(item.pvqType, item.pvqUrl));
        const vp::Error error = processItem(item, &aborted);
        if (error.isNull() && aborted)
            break;
    }
    if (abort)
        *abort = aborted;
}

vp::Error KVHtmlViewManager::processItem(const PVQList &item, bool *abort)
{
    m_error = vp::Error();
    // Without the state suite the counts, last views and no-more flags could be neither read nor
    // kept, so the item ends before anything is downloaded.
    if (!m_defaults) {
        noteError(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("File not found.")));
        return m_error;
    }
    // A private folder of its own (0700), removed when the item is done,
    // made only inside the user's own private folder (as the hand-off files):
    // in another user's runtime folder, or one reached through a link, the
    // downloaded messages could be swapped before they are read.
    const QString base = KVMTHandOff::directory();
    QTemporaryDir folder(base.isNull() ? QString() : base + QStringLiteral("/pvq-XXXXXX"));
    if (base.isNull() || !folder.isValid()) {
        noteError(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Failed writeToFile")));
        return m_error;
    }
    const QString folderPath = folder.path() + QLatin1Char('/');
    int status = 0;
    // The parser below reads what this program leaves in the folder, so it has to run to its end
    // first.
    const vp::Error started = KVMTProgram::run(QStringLiteral("PVQDownload"), {item.pvqUrl, folderPath}, true, &status);
    if (!started.isNull()) {
        noteError(started);
        return m_error;
    }
    const std::vector<PVQXmlNode> messages = PVQMessageXmlParser(folderPath + QStringLiteral("pvqdata.xml")).fetchAllMessages();
    for (const PVQXmlNode &message : messages) {
        m_error = vp::Error(); // an earlier message's error does not hold back this one
        // False covers both a message that is not due and one that failed; only a failure sets
        // m_error. As m_error is reset for each message, the value returned after the loop is the
        // last message's, while earlier errors survive in m_lastError.
        if (!showMessage(message, QUrl(item.pvqUrl))) {
            KVMTLogInfo(QStringLiteral("Fild process Message element"));
            continue;
        }
        m_htmlViewResult = KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true);
        // Code 3 stands for a missing result: the item ends with an error and nothing is saved, so
        // this message's count and last view stay as they were.
        if (m_htmlViewResult.resultCode == 3) {
            noteError(KVMTError::initError(KVMTErrorNoOutput, QStringLiteral("Outputfile is not found")));
            return m_error;
        }
        // Saved before the abort test, so a message whose window ended the run still counts as
        // shown.
        saveUserDefault(message);
        // Code 1 skips the remaining messages of this item and, through abort, the remaining items
        // of the list.
        if (m_htmlViewResult.resultCode == 1) {
            if (abort)
                *abort = true;
            return m_error;
        }
    }
    return m_error;
}

// Only scheme, host and port are compared, not the path. The default of 443 makes an address
// without a port equal to one that writes :443, while :8443 on the same host is another server.
bool KVHtmlViewManager::isMessageSourceFromServer(const QUrl &source, const QUrl &archive)
{
    const auto https = [](const QUrl &url) {
        return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
    };
    return https(source) && https(archive) && source.host().compare(archive.host(), Qt::CaseInsensitive) == 0
        && source.port(443) == archive.port(443);
}

bool KVHtmlViewManager::showMessage(const PVQXmlNode &message, const QUrl &archive)
{
    // The stored state and dates come first: a message that is not due leaves here without an
    // error being noted.
    if (!checkMessage(message))
        return false;
    // A message page runs with the buttons that start programs and downloads:
    // only pages of the message server itself, over https, are shown.
    if (!isMessageSourceFromServer(QUrl(message.attribute(QStringLiteral("source"))), archive)) {
        KVMTSystemLog(QStringLiteral("Message source is not on the message server: %1").arg(message.attribute(QStringLiteral("source"))));
        noteError(KVMTError::initError(KVMTErrorInvalidData, QStringLiteral("Invalid message source")));
        return false;
    }
    // Only the first "target" element counts, and a message without one is shown unconditionally.
    for (const PVQXmlNode &child : message.children) {
        if (child.kind == PVQXmlNode::Element && child.name == QLatin1String("target")) {
            if (!checkCondition(child))
                return false;
            break;
        }
    }
    if (!loadfile())
        return false;
    // The window receives these by position, so their order must match what KVMTHtmlView reads.
    const QStringList arguments = {message.attribute(QStringLiteral("id")),        message.attribute(QStringLiteral("source")),
                                   message.attribute(QStringLiteral("placement")), message.attribute(QStringLiteral("animation")),
                                   message.attribute(QStringLiteral("width")),     message.attribute(QStringLiteral("height")),
                                   message.attribute(QStringLiteral("hasWindowTitle"))};
    // A result an earlier window left behind is not this window's answer:
    // when it cannot be removed, the window does not open, since its answer
    // could not be told from the old one.
    if (const vp::Error stale = KVMTCommon::deleteFile(KVMTHtmlViewOutputFile::filePath()); !stale.isNull()) {
        noteError(stale);
        return false;
    }
    // Waits for the window to end, because processItem reads its result file straight after this
    // returns true.
    const vp::Error error = KVMTProgram::run(QStringLiteral("KVMTHtmlView"), arguments, true);
    if (!error.isNull()) {
        noteError(error);
        return false;
    }
    return true;
}

// All four checks must pass. With no stored record the state is empty, so the time and no-more
// checks pass and the date window alone can hold the message back.
bool KVHtmlViewManager::checkMessage(const PVQXmlNode &message) const
{
    const QVariantMap state = m_defaults ? m_defaults->dictionaryForKey(message.attribute(QStringLiteral("id"))) : QVariantMap();
    if (!checkDate(message)) {
        KVMTLogInfo(QStringLiteral("Date Warning"));
        return false;
    }
    return checkCount(message) && checkTime(state, message) && notDisplayAfter(state);
}

bool KVHtmlViewManager::checkDate(const PVQXmlNode &message)
{
    const std::optional<QDateTime> start = japanTime(message.attribute(QStringLiteral("startDateTime")));
    const std::optional<QDateTime> end = japanTime(message.attribute(QStringLiteral("endDateTime")));
    // A message without a readable window is never due.
    if (!start || !end)
        return false;
    const QDateTime now = vp::Clock::now();
    // Both ends are exclusive: at exactly the start or the end time the message is not due.
    return *start < now && now < *end;
}

// A message never shown passes whatever repeatCount says, even when it is missing or unreadable
// (read as 0). With "3", stored counts 0, 1 and 2 pass and 3 does not, giving three showings.
bool KVHtmlViewManager::checkCount(const PVQXmlNode &message) const
{
    const qint64 count = defaultsCount(message);
    if (count == 0)
        return true;
    return count < message.attribute(QStringLiteral("repeatCount")).trimmed().toLongLong();
}

bool KVHtmlViewManager::checkTime(const QVariantMap &state, const PVQXmlNode &message)
{
    // No record yet, or a value that is not a date, counts as never viewed.
    const QVariant lastView = state.value(QStringLiteral("lastView"));
    if (lastView.typeId() != QMetaType::QDateTime)
        return true;
    const double elapsed = double(lastView.toDateTime().msecsTo(vp::Clock::now())) / 1000.0;
    // Strictly more than the span must have passed: for "0:1:0:0", 3600.0 seconds is too early and
    // 3600.5 is due. If the clock was set back, elapsed is negative and the message waits.
    return elapsed > double(PVQDateParser::repeatSpanTime(message.attribute(QStringLiteral("repeatSpan"))));
}

// A missing flag allows the display; only a stored true forbids it.
bool KVHtmlViewManager::notDisplayAfter(const QVariantMap &state)
{
    const QVariant noMore = state.value(QStringLiteral("noMore"));
    return !(noMore.isValid() && noMore.toBool());
}

// Skips comments and other non-element nodes. The pointer leads into element's own children, so it
// is valid only while element lives and its children are unchanged; null when there is no element.
const PVQXmlNode *KVHtmlViewManager::getFirstXmlElement(const PVQXmlNode &element)
{
    for (const PVQXmlNode &child : element.children) {
        if (child.kind == PVQXmlNode::Element)
            return &child;
    }
    return nullptr;
}

// A target without any element sets no condition and lets the message through. An evaluation error
// is noted and hides the message, whereas a plain mismatch hides it without an error.
bool KVHtmlViewManager::checkCondition(const PVQXmlNode &target)
{
    const PVQXmlNode *condition = getFirstXmlElement(target);
    if (!condition) {
        KVMTLogInfo(QStringLiteral("target element empty or comment only"));
        return true;
    }
    // The first condition alone, under a root of its own as the evaluator reads it.
    PVQXmlNode root;
    root.kind = PVQXmlNode::Element;
    root.name = QStringLiteral("root");
    // Copies the condition with its subtree, leaving the parsed message untouched.
    root.children.push_back(*condition);
    const PVQConditionManager manager(m_variables);
    bool result = false;
    const std::optional<vp::Error> error = manager.checkConditionElement(&root, &result);
    // Both an absent error and a null one mean that the condition was evaluated and result can be
    // used.
    if (error && !error->isNull()) {
        noteError(*error);
        KVMTLogError(QStringLiteral("checkCondition Error : %1").arg(error->domain()));
        return false;
    }
    KVMTLogInfo(result ? QStringLiteral("checkCondition:YES") : QStringLiteral("condition does not match"));
    return result;
}

// No state suite, no record and an unreadable count all give 0, which checkCount takes as never
// shown.
qint64 KVHtmlViewManager::defaultsCount(const PVQXmlNode &message) const
{
    if (!m_defaults)
        return 0;
    return m_defaults->dictionaryForKey(message.attribute(QStringLiteral("id"))).value(QStringLiteral("count")).toLongLong();
}

// Builds a complete new record, not a change to the old one: count is the stored value plus one (1
// after the first showing), and noMore is the latest window's answer, replacing any earlier one.
QVariantMap KVHtmlViewManager::createUserDefault(const KVMTHtmlViewResult &result, const PVQXmlNode &message) const
{
    return {{QStringLiteral("lastView"), vp::Clock::now()},
            {QStringLiteral("count"), defaultsCount(message) + 1},
            {QStringLiteral("noMore"), result.noReviewCheck}};
}

void KVHtmlViewManager::saveUserDefault(const PVQXmlNode &message)
{
    if (!m_defaults)
        return;
    // The id alone is the key, so messages with the same id, even from different archives, share
    // one count, last view and no-more flag.
    m_defaults->setObject(createUserDefault(m_htmlViewResult, message), message.attribute(QStringLiteral("id")));
    m_defaults->synchronize();
}
