// Design files: the input is opened as a design document, through the
// migration of older versions when its stored version says so.
#include "FuzzSupport.h"

#include "Classes/DesignEditor/KTDEDocument.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "designdocument_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QString path = fuzz::scratchFile(data, size, ".vrd29");
    KTDEDocument document;
    vp::Error error;
    if (document.store().readFromURL(path, QStringLiteral("KTDEDocument"), &error)) {
        for (const KTDEObjectRef &item : document.graphics())
            (void)item->propertyListRepresentation();
    } else if (error.isNull()) {
        fuzz::failed(QStringLiteral("a refused design gave no error"));
    }
    return 0;
}
