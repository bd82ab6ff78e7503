// The design clipboard payload: the input is read as pasted items; no more
// items than the payload limit may come out of it.
#include "FuzzSupport.h"

#include "Classes/DesignEditor/Document/KTDEPasteboard.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "designpaste_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QList<KTDEObjectRef> items = KTDEPasteboard::graphicsFromData(fuzz::bytes(data, size));
    if (items.size() > KTDEPasteboard::kMaxItems)
        fuzz::failed(QStringLiteral("more items pasted than the limit"));
    for (const KTDEObjectRef &item : items)
        (void)item->propertyListRepresentation();
    return 0;
}
