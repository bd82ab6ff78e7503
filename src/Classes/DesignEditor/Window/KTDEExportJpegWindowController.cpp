// JPEG export: settings, save dialog and atomic write.
#include "Classes/DesignEditor/Window/KTDEExportJpegWindowController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>

namespace KTDEExportJpegWindowController {

// The tag is the index in the quality pop-up. Tag 0, the first entry, has no case of its own and
// takes the default of 0.87.
double prv_quality(int tag)
{
    switch (tag) {
    case 1: return 0.8;
    case 2: return 0.7;
    default: return 0.87;
    }
}

// Tag 1 takes the default of 300. The pop-up builds its entries from this function, so texts and
// values cannot drift apart.
int prv_resolution(int tag)
{
    switch (tag) {
    case 0: return 350;
    case 2: return 72;
    default: return 300;
    }
}

QString proposedFileName(const QString &documentName)
{
    // Only the last suffix goes: "Card.v2.vrd29" gives "Card.v2.jpg". A name such as ".vrd29" has
    // an empty base, so the whole name is kept and becomes ".vrd29.jpg".
    const QString base = QFileInfo(documentName).completeBaseName();
    return (base.isEmpty() ? documentName : base) + QStringLiteral(".jpg");
}

bool saveToFile(const QByteArray &data, const QString &path, vp::Error *error)
{
    QString problem;
    // Empty data skips the path lookup, and the condition below stops at the first step that
    // fails, so the message can name that step: no image, no usable target, or a failed write.
    const QString target = data.isEmpty() ? QString() : vp::FileIO::outputTarget(path, &problem);
    if (data.isEmpty() || target.isEmpty() || !vp::FileIO::writeAtomically(target, data, &problem)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                               data.isEmpty() ? QStringLiteral("デザインに書き出す画像がありません。")
                               : target.isEmpty() ? problem
                                                  : QStringLiteral("“%1”を書き出せません: %2").arg(QFileInfo(path).fileName(), problem),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return false;
    }
    return true;
}

bool saveJpegFile(QWidget *window, const KTDEDocument &document, const QString &documentName,
                  const ContactXMLItem *contact)
{
    // The dialog lives on the stack and owns its widgets. Accepting only hides it, so the pop-ups
    // can still be read after the save dialog.
    QDialog settings(window);
    settings.setWindowTitle(vp::localizedString(QStringLiteral("JpegExportTitle")));
    auto *form = new QFormLayout(&settings);
    auto *quality = new QComboBox(&settings);
    auto *resolution = new QComboBox(&settings);
    // The order of the keys must match the tags of prv_quality, since the chosen index is passed
    // on as the tag: 0 is 0.87, 1 is 0.8, 2 is 0.7.
    for (const char *key : {"JpegQualityHigh", "JpegQualityMiddle", "JpegQualityLow"})
        quality->addItem(vp::localizedString(QString::fromLatin1(key)));
    for (int tag = 0; tag < 3; ++tag)
        resolution->addItem(QStringLiteral("%1 dpi").arg(prv_resolution(tag)));
    // Index 1 preselects 300 dpi.
    resolution->setCurrentIndex(1);
    form->addRow(vp::localizedString(QStringLiteral("JpegQuality")), quality);
    form->addRow(vp::localizedString(QStringLiteral("JpegResolution")), resolution);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &settings);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &settings, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &settings, &QDialog::reject);
    if (settings.exec() != QDialog::Accepted)
        return false;
    // Without a stored folder the bare file name is proposed, and the dialog picks where to start.
    const QString folder = vp::UserDefaults::standard().stringForKey(QStringLiteral("OPENPANEL_CURDIR"));
    const QString start = folder.isEmpty() ? proposedFileName(documentName)
                                           : folder + QLatin1Char('/') + proposedFileName(documentName);
    const QString path = QFileDialog::getSaveFileName(window, QString(), start, QStringLiteral("JPEG (*.jpg)"));
    if (path.isEmpty())
        return false;
    // Drawing waits until a path is chosen, so a cancelled dialog costs no rendering. A failed
    // rendering that yields no bytes is reported by saveToFile like a write error.
    const QByteArray data = KTDEDesignViewImageCreator::createJpegImageData(
        document, prv_quality(quality->currentIndex()), prv_resolution(resolution->currentIndex()), contact);
    vp::Error error;
    if (!saveToFile(data, path, &error)) {
        QMessageBox::warning(window, vp::localizedString(QStringLiteral("VarnoPellik")), vp::presentableDescription(error));
        return false;
    }
    return true;
}

} // namespace KTDEExportJpegWindowController
