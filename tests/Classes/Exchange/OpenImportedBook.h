// Opens a file of another format as a new book as the program does: the
// window shows first, the contacts come in beside it under the import
// sheet. The alert of a file that cannot be read is answered with Return.
#pragma once

#include "ExchangeWaits.h"

#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The document once its contacts are in, or null when the open failed or
// its window closed again (a cancel, a file that cannot be read: *alert is
// then the text the window said).
inline vp::Document *openImportedBook(vp::DocumentController &controller, const QString &path, vp::Error *error,
                                      QString *alert = nullptr)
{
    QString said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("KTCMImportUnreadable"))
            return;
        said = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(5);
    QPointer<vp::Document> doc = controller.openDocument(path, true, error);
    waitForExchanges();
    // A window that closes again does so from the event loop, after its alert.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    answer.stop();
    if (alert)
        *alert = said;
    return doc && controller.documents().contains(doc.data()) ? doc.data() : nullptr;
}
