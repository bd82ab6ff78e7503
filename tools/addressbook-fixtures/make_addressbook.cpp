// Writes a generated address book of a given model version:
//   make_addressbook OUTPUT --contacts N [--model-version V] [--seed S]
//   make_addressbook --migrate INPUT
// The file is an SQLite store with "Version" metadata V (default 18). The
// second form migrates a book in memory to the current model and prints
// the number of contacts (the file is not changed).
#include "AddressBookFixture.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/CommandLine/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

// The usage text is handed both to the standard option handling and to each usage error, so the
// syntax shown is the same everywhere. The default of 18 and the options named here are set by
// hand in main and have to be changed together with it.
const vp::CommandLineUsage kUsage{
    "make_addressbook",
    "OUTPUT --contacts N [--model-version V] [--seed S]\n--migrate INPUT",
    "生成した住所録を OUTPUT（まだないこと）に書く。タグ、フォルダ、スマートグループには\n"
    "それぞれ別の名前を付ける。または、INPUT をメモリ上で今のモデルに移行し、連絡先の数を表示する。",
    "  --contacts N        連絡先の数\n"
    "  --model-version V   住所録のオブジェクトモデルの版（1 から 18、既定は 18）\n"
    "  --seed S            生成する氏名と住所の種\n"
    "  --migrate INPUT     住所録を書く代わりに INPUT を移行する\n"};

// A whole decimal number, or nothing.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt clears ok for text that is no number and for one too large for an int. Zero passes;
    // "-5" parses but is turned away, so a count or version is never negative.
    return ok && v >= 0 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // A tool never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    auto usageError = [](const QString &problem) { return vp::usageError(kUsage, problem.toStdString()); };
    QString output;
    QString migrateInput;
    // Only the number of contacts and the seed come from the command line; the rest keeps its
    // defaults, such as 4 tags and 3 folders.
    AddressBookFixture::Options options;
    int version = 18;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("-h")) {
            QTextStream(stdout) << vp::usageText(kUsage).c_str();
            return 0;
        }
        if (a == QLatin1String("--contacts") || a == QLatin1String("--model-version") || a == QLatin1String("--seed")) {
            if (i + 1 >= args.size())
                return usageError(a + QStringLiteral(" needs a value"));
            // The increment consumes the value, so that the next turn does not take it for the
            // output file: in "book --contacts 50" the 50 is read here and the loop goes on behind
            // it.
            const std::optional<int> v = number(args.at(++i));
            if (!v)
                return usageError(a + QStringLiteral(" needs a whole number, not ") + args.at(i));
            if (a == QLatin1String("--contacts"))
                options.contacts = *v;
            else if (a == QLatin1String("--model-version"))
                version = *v;
            else
                options.seed = quint32(*v);
        } else if (a == QLatin1String("--migrate")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--migrate needs a file"));
            migrateInput = args.at(++i);
        } else if (a.startsWith(QLatin1Char('-'))) {
            // Known options were tested above, so a leading dash here means an unknown one. An
            // output name that starts with a dash has to be written as ./-name.
            return usageError(QStringLiteral("不明なオプション ") + a);
        } else if (!output.isEmpty()) {
            return usageError(QStringLiteral("more than one output file"));
        } else {
            output = a;
        }
    }
    // The migration form returns before the output checks, so it needs no OUTPUT.
    if (!migrateInput.isEmpty()) {
        KTCMContactListMigrationManager manager(migrateInput);
        int status = 0;
        auto ctx = manager.migrate(&status);
        if (!ctx) {
            err << KTMigrationManager::messageForStatus(status) << "\n";
            return 1;
        }
        QTextStream(stdout) << ctx->fetch(QStringLiteral("ContactXMLItem")).size() << " contacts\n";
        return 0;
    }
    if (output.isEmpty())
        return usageError(QStringLiteral("no output file"));
    if (QFileInfo::exists(output))
        return usageError(output + QStringLiteral(" exists already"));
    // So far the version is only known to be a whole number. One without a model ends here with
    // status 2, before a file is written.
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
