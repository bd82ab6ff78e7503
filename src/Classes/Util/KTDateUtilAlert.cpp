// The date helpers' alert for a formatting error.
#include "Classes/Util/KTDateUtilAlert.h"

#include "Classes/Util/KTUtilStrings.h"
#include "KTCommon/KTAlert.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ErrorTexts.h"

#include <QMessageBox>
#include <QPixmap>

namespace {

// The platform's generic formatting error.
constexpr long kFormattingError = 2048;

} // namespace

// The box is built and handed over as a unique pointer, so it is destroyed with the caller's
// pointer.
std::unique_ptr<QMessageBox> KTDateUtilAlert::alertWithFormattingErrorDescription(const QString &message)
{
    // This error is never returned; it only supplies the alert's headline through
    // presentableDescription, while the caller's message goes in as the informative text below it.
    // Button order matters, since callers tell the answers apart by position.
    const vp::Error formatting(QString::fromLatin1(vp::CocoaErrorDomain), kFormattingError,
                               KTUtilLocalizedString(QStringLiteral("Formatting error")));
    return KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), vp::presentableDescription(formatting), message,
        {KTUtilLocalizedString(QStringLiteral("OK")), KTUtilLocalizedString(QStringLiteral("delete Set Value"))},
        KTAlertStyleWarning);
}
