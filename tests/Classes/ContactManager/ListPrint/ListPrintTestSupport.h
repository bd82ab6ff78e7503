// Books for the list-printing tests: an empty book set up as the window has
// it, contacts added with names and readings, and a print document over it
// with a given paper and option.
#pragma once

#include "BookTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"
#include "ContactXMLItem.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>

// The static initializer runs on the first call, so repeated calls from any test share one
// application. argc, name and argv are static because QApplication keeps referring to them for its
// whole life.
inline QApplication *listPrintApp()
{
    static int argc = 1;
    static char name[] = "listprint_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        vp::initializeFonts();
        auto *app = new QApplication(argc, argv);
        registerContactListPane();
        return app;
    }();
    return a;
}

class ListPrintBook {
public:
    // Both members are already built when this body runs. The book is emptied before
    // setupAfterLoad works on it.
    ListPrintBook()
    {
        listPrintApp();
        book.makeEmpty();
        book.setupAfterLoad();
    }
    ContactXMLItem *add(const QString &last, const QString &reading, const QString &first = u"太郎"_qs)
    {
        ContactXMLItem *c = book.addRecord();
        c->setValueForKey(last, QStringLiteral("lastName"));
        c->setValueForKey(first, QStringLiteral("firstName"));
        c->setValueForKey(reading, QStringLiteral("lastNamePronunciation"));
        return c;
    }
    // The number is padded to four digits, so 7 gives 山田0007 and text order equals numeric order.
    // The reading is the same for all of them, so a section by reading holds them together.
    void addNumbered(int n)
    {
        for (int i = 0; i < n; ++i)
            add(QStringLiteral("山田%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("やまだ"));
    }
    GroupInfItem *allContacts()
    {
        return KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, book.managedObjectContext());
    }
    // A setting that prints exactly these columns.
    KTCMContactListPrintSetting settingWith(const QStringList &identifiers)
    {
        KTCMContactListPrintSetting s(&book);
        s.setDisplayItems(s.dispItemsFromIdentifiersForUserPreset(identifiers));
        return s;
    }
    // Option, setting and group are set before prepare, which lays out from them. The document is
    // returned even when prepare fails, so a caller that passes no error has to notice the failure
    // from the pages.
    std::shared_ptr<KTCMPrintDocument> document(const KTCMPrintOption &option,
                                                const KTCMContactListPrintSetting &setting, QSizeF paper,
                                                vp::Error *error = nullptr)
    {
        vp::PrintInfo info;
        info.paperSize = paper;
        auto d = std::make_shared<KTCMPrintDocument>(&book, info);
        d->setPrintOption(option);
        d->setPrintSetting(setting);
        d->setTargetGroup(allContacts());
        if (auto e = d->prepare()) {
            if (error)
                *error = *e;
        }
        return d;
    }

    // Declared before the book, so it is set up first and torn down last.
    BookEnvironment environment;
    KTCMAddressBook book;
};
