// Shared set-up of the printing tests: an offscreen widget application with
// the fonts, a generated address book bound through a book source, and a
// design with an item that shows its addressee (name and postal code), so
// each printed page can be read back with pdftotext.
#pragma once
#include "AddressBookFixture.h"
#include "PdfReadBack.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace printtest {

inline QApplication *application()
{
    static int argc = 1;
    static char name[] = "print_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return app;
}

// A text item that writes its addressee's name and postal code into itself
// when bound (undoably, as the automatic items lay themselves out), and
// "NOBODY" without one.
class AddresseeText : public KTDETextArea {
public:
    QString className() const override { return QStringLiteral("KTDETestAddresseeText"); }
    bool drawsTheSameForEveryAddressee() const override { return false; }
    AddresseeText()
    {
        state().addPassOnHook([this](KTDEPassedState what, std::optional<double>) {
            if (what != KTDEPassedState::Contact)
                return;
            auto *c = static_cast<ContactXMLItem *>(state().contactXMLItem());
            setContents(c ? QStringLiteral("%1 %2").arg(c->names().compNameNonSpace(), c->printLocation().postCode())
                          : QStringLiteral("NOBODY"));
            if (c)
                setBounds(QRectF(bounds().topLeft(), bounds().size() * 1.5)); // grows, as long addresses do
        });
    }
    static void registerOnce()
    {
        static const bool done = [] {
            KTDEItemRegistry::registerClass(QStringLiteral("KTDETestAddresseeText"),
                                      [] { return std::make_shared<AddresseeText>(); });
            return true;
        }();
        (void)done;
    }
};

inline std::shared_ptr<vp::ManagedObjectContext> makeBook(int contacts)
{
    auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(18);
    auto context = std::make_shared<vp::ManagedObjectContext>(model);
    AddressBookFixture::Options options;
    options.contacts = contacts;
    AddressBookFixture::fill(*context, options);
    return context;
}

// A 100 x 148 mm postcard with one addressee item near the top left.
inline std::unique_ptr<KTDEDocument> makePostcard()
{
    AddresseeText::registerOnce();
    auto d = std::make_unique<KTDEDocument>();
    d->setLayoutSize(QSizeF(100, 148));
    d->printSettings().setDocumentSize(QSizeF(283.46, 419.53));
    auto item = std::make_shared<AddresseeText>();
    item->setDocument(d.get());
    item->setBounds(QRectF(20, 30, 240, 40));
    item->setContents(QStringLiteral("DESIGN"));
    d->insertGraphicAtIndex(item, 0);
    d->undoManager()->removeAllActions();
    d->changes().updateChangeCount(KTDEDocumentChanges::ChangeCleared);
    return d;
}

// The items' property lists: equal texts mean an unchanged design.
inline QString describeDesign(const KTDEDocument &d)
{
    QVariantList items;
    for (const KTDEObjectRef &g : d.graphics())
        items.append(g->propertyListRepresentation());
    const auto bytes = vp::PropertyList::write(items);
    return bytes ? QString::fromUtf8(*bytes) : QStringLiteral("unwritable");
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        application();
        vp::PrintPauses::setCurrent(vp::PrintPauses::none());
    }
};
inline const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new Environment);
    return true;
}();

} // namespace printtest
