// design-render: prints a design once per addressee of an address book (or
// label sheets for a label design) into one PDF, through the same rendering
// and print run as the design window, without a window.
//
//   design-render DESIGN BOOK OUTPUT.pdf [--group NAME] [--limit N]
//
// The addressees are the contacts of the group (all contacts by default) in
// the group's list order, at most N of them; a smart or search group is
// refused. Exit status 0 on success, 1 for a file that cannot be read or
// written or a group that cannot be listed, 2 for wrong arguments.
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

int usage(const QString &why)
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << "design-render: " << why << "\n";
    err << "usage: design-render DESIGN BOOK OUTPUT.pdf [--group NAME] [--limit N]\n";
    return 2;
}

int failure(const QString &message)
{
    QTextStream(stderr) << "design-render: " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Headless by default: the tool draws into files only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::initializeFonts();
    QApplication app(argc, argv);
    // No person waits on a batch run: no page pauses.
    vp::PrintPauses::setCurrent(vp::PrintPauses::none());

    QStringList positional;
    QString group;
    qint64 limit = -1;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            QTextStream(stdout) << "usage: design-render DESIGN BOOK OUTPUT.pdf [--group NAME] [--limit N]\n"
                                   "Prints the design once per addressee of the address book (label sheets for a\n"
                                   "label design) into one PDF. --group takes a tag, a folder or a system group.\n";
            return 0;
        }
        if (a == QLatin1String("--group") || a == QLatin1String("--limit")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 needs a value").arg(a));
            const QString value = args.at(++i);
            if (a == QLatin1String("--group")) {
                group = value;
            } else {
                bool ok = false;
                limit = value.toLongLong(&ok);
                if (!ok || limit < 0)
                    return usage(QStringLiteral("--limit needs a number of 0 or more, not \"%1\"").arg(value));
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            positional.append(a);
        }
    }
    if (positional.size() != 3)
        return usage(QString());
    const QString designPath = positional.at(0), bookPath = positional.at(1), outputPath = positional.at(2);

    if (!QFileInfo(designPath).isFile())
        return failure(QStringLiteral("the design %1 does not exist").arg(designPath));
    KTDEDocument design;
    vp::Error error;
    if (!design.readFromURL(designPath, QStringLiteral("KTDEDocument"), &error))
        return failure(QStringLiteral("cannot open the design %1: %2").arg(designPath, error.localizedDescription()));

    std::unique_ptr<KTDEBookContactListSource> book = KTDEBookContactListSource::open(bookPath, &error);
    if (!book)
        return failure(error.localizedDescription());
    if (!group.isEmpty()) {
        GroupInfItem *g = book->groupNamed(group);
        if (!g)
            return failure(QStringLiteral("the address book has no group named \"%1\"").arg(group));
        // A smart or search group's members come from the address-book
        // window's search, which a batch run does not have: printing it would
        // print the design once without an addressee.
        if (!KTDEBookContactListSource::listsMembersOf(*g))
            return failure(QStringLiteral("the group \"%1\" is a smart, search or duplicates group, whose members only "
                                          "the address-book window can find; choose a tag, a folder or all contacts")
                               .arg(group));
        book->selectGroupID(g->groupID());
    }
    QList<ContactXMLItem *> addressees = book->arrangedContacts();
    if (limit >= 0 && addressees.size() > limit)
        addressees = addressees.mid(0, limit);

    int pages = 0;
    if (!KTDEPrintSetup::printToPdf(design, addressees, outputPath, &error, &pages))
        return failure(QStringLiteral("cannot print to %1: %2").arg(outputPath, error.localizedDescription()));
    QTextStream(stdout) << pages << " pages for " << addressees.size() << " addressees written to " << outputPath
                        << "\n";
    return 0;
}
