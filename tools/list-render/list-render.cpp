// list-render: prints the contact list of an address book into a PDF file,
// with the stored print options and print setting of the user and the book,
// through the same layout and print run as the print preview, without a
// window.
//
//   list-render BOOK OUT.pdf [--preset N] [--group NAME] [--orientation portrait|landscape]
//
// --preset takes the 0-based index of a print preset, --group a group's name
// in the sidebar (all contacts by default). Exit status 0 on success, 1 for a file that cannot be read
// or written or a layout that fails, 2 for wrong arguments.
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const kUsage =
    "usage: list-render BOOK OUT.pdf [--preset N] [--group NAME] [--orientation portrait|landscape]\n";

int usage(const QString &why)
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << "list-render: " << why << "\n";
    err << kUsage;
    return 2;
}

int failure(const QString &message)
{
    QTextStream(stderr) << "list-render: " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::initializeFonts();
    QApplication app(argc, argv);
    vp::PrintPauses::setCurrent(vp::PrintPauses::none());
    // Greeting columns read the greeting history as the window's list does.
    registerContactListPane();

    QStringList positional;
    QString group, orientation = QStringLiteral("portrait");
    qint64 preset = -1;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            QTextStream(stdout) << kUsage
                                << "Prints the contact list of the address book into a PDF file with the stored\n"
                                   "print options. --preset takes a preset's 0-based index, --group a group name.\n";
            return 0;
        }
        if (a == QLatin1String("--preset") || a == QLatin1String("--group") || a == QLatin1String("--orientation")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 needs a value").arg(a));
            const QString value = args.at(++i);
            if (a == QLatin1String("--group")) {
                group = value;
            } else if (a == QLatin1String("--orientation")) {
                if (value != QLatin1String("portrait") && value != QLatin1String("landscape"))
                    return usage(QStringLiteral("--orientation is portrait or landscape, not \"%1\"").arg(value));
                orientation = value;
            } else {
                bool ok = false;
                preset = value.toLongLong(&ok);
                if (!ok || preset < 0)
                    return usage(QStringLiteral("--preset needs a number of 0 or more, not \"%1\"").arg(value));
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return usage(QString());
    const QString bookPath = positional.at(0), outputPath = positional.at(1);
    if (!QFileInfo(bookPath).isFile())
        return failure(QStringLiteral("the address book %1 does not exist").arg(bookPath));

    KTCMAddressBook book;
    vp::Error error;
    if (!book.readFromFile(bookPath, QStringLiteral("VarnoPellik 住所録"), &error))
        return failure(QStringLiteral("cannot open the address book %1: %2").arg(bookPath, error.localizedDescription()));
    book.setupAfterLoad();

    KTCMContactListPrintSetting setting = KTCMListPrintSetup::printSettingForBook(&book);
    if (preset >= 0) {
        if (preset >= setting.presets().size() || !setting.presets().at(preset).isSelectable())
            return usage(QStringLiteral("there is no preset %1 (the setting has %2)").arg(preset).arg(setting.presets().size()));
        KTCMListPrintSetup::selectPreset(setting, qsizetype(preset));
    }
    // All contacts unless a group is named (not the group the book was last showing).
    GroupInfItem *target =
        KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, book.managedObjectContext());
    if (!group.isEmpty()) {
        target = KTCMListPrintSetup::groupNamed(&book, group);
        if (!target)
            return failure(QStringLiteral("the address book has no group named \"%1\"").arg(group));
    }
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(
        orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
    KTCMPrintOption option;
    option.load(vp::UserDefaults::standard());
    option.updatePaperInfo(info);
    auto document = KTCMListPrintSetup::prepareDocument(&book, option, setting, target, info, &error);
    if (!document)
        return failure(QStringLiteral("cannot lay out the list: %1").arg(error.localizedDescription()));
    int pages = 0;
    if (!KTCMListPrintSetup::printToPdf(document, outputPath, &error, &pages))
        return failure(QStringLiteral("cannot print to %1: %2").arg(outputPath, error.localizedDescription()));
    QTextStream(stdout) << pages << " pages for " << document->contactsToPrint().size() << " contacts written to "
                        << outputPath << "\n";
    return 0;
}
