// Design items from property lists (files and the clipboard of other
// programs): the input is read as a property list and made into an item.
#include "FuzzSupport.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/PropertyList.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "designitems_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const auto v = vp::PropertyList::read(fuzz::bytes(data, size));
    if (!v.ok() || v->metaType().id() != QMetaType::QVariantMap)
        return 0;
    auto item = KTDEObjectPlist::itemFromPropertyList(v->toMap());
    if (item)
        (void)item->propertyListRepresentation();
    return 0;
}
