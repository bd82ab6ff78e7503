// Writes a generated address book of a given model version:
//   make_addressbook OUTPUT --contacts N [--version V] [--seed S]
//   make_addressbook --migrate INPUT
// The file is an SQLite store with "Version" metadata V (default 18). The
// second form migrates a book in memory to the current model and prints
// the number of contacts (the file is not changed).
#include "AddressBookFixture.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString output;
    AddressBookFixture::Options options;
    int version = 18;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        if ((a == QLatin1String("--contacts") || a == QLatin1String("--version") || a == QLatin1String("--seed")) &&
            i + 1 < args.size()) {
            const int v = args.at(++i).toInt();
            if (a == QLatin1String("--contacts"))
                options.contacts = v;
            else if (a == QLatin1String("--version"))
                version = v;
            else
                options.seed = quint32(v);
        } else {
            output = a;
        }
    }
    QTextStream err(stderr);
    if (args.size() == 3 && args.at(1) == QLatin1String("--migrate")) {
        KTCMContactListMigrationManager manager(args.at(2));
        int status = 0;
        auto ctx = manager.migrate(&status);
        if (!ctx) {
            err << KTMigrationManager::messageForStatus(status) << "\n";
            return 1;
        }
        QTextStream(stdout) << ctx->fetch(QStringLiteral("ContactXMLItem")).size() << " contacts\n";
        return 0;
    }
    if (output.isEmpty() || QFileInfo::exists(output)) {
        err << "usage: make_addressbook OUTPUT --contacts N [--version V] [--seed S] (OUTPUT must not exist)\n";
        return 2;
    }
    auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(version);
    if (!model) {
        err << "no model of version " << version << "\n";
        return 2;
    }
    vp::Error e;
    if (!AddressBookFixture::write(model, version, output, options, &e)) {
        err << e.localizedDescription() << "\n";
        return 1;
    }
    return 0;
}
