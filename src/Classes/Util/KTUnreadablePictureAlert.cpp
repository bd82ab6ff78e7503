#include "Classes/Util/KTUnreadablePictureAlert.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Platform/Foundation/Bundle.h"

#include <QMessageBox>
#include <QWidget>

void KTUnreadablePictureAlert::show(QWidget *window, const vp::Error &error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QString(),
                                vp::localizedString(QStringLiteral("KTDEUnreadablePicture")), QMessageBox::Ok,
                                window ? window->window() : nullptr);
    box->setInformativeText(error.isNull() ? QString() : vp::presentableDescription(error));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("KTDEUnreadablePictureAlert"));
    box->open();
}
