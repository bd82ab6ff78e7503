// The files the package build makes with its design tools are the same on
// every build of a commit: with SOURCE_DATE_EPOCH set, two runs into two
// folders write identical bytes; without it, each new design still gets an
// identifier of its own.
#include "Platform/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Both tests loop over Tool entries, have runInto start the program once for each of two temporary
// folders, and compare what the runs left there: raw bytes through contents, the store's UUID
// through storeIdentifier. A failed run comes back as an empty path, which the tests assert on
// before they read anything. Because the two folders differ, a path that leaks into the output
// shows up as a difference. designTools feeds both tests, so an entry added there is checked with
// and without the epoch.
struct Tool {
    const char *program;
    QStringList args;
    const char *fileName;
};

// Runs the tool as the build does, without a display, writing into folder;
// the file's path, or empty when the run failed.
QString runInto(const Tool &tool, const QString &folder, const QString &epoch)
{
    static QTemporaryDir settings;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNO_CONFIG_HOME"), settings.path());
    env.insert(QStringLiteral("VARNO_RESOURCES"), QStringLiteral(VP_RESOURCES));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The environment is a copy of the test's own, so a SOURCE_DATE_EPOCH set around the test run
    // has to be taken out; otherwise the runs meant to have none would inherit it.
    if (epoch.isEmpty())
        env.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
    else
        env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), epoch);
    const QString output = QDir(folder).filePath(QString::fromLatin1(tool.fileName));
    QStringList args = tool.args;
    // The two programs take the output path at opposite ends: "<folder>/labels-a4-12.vrd29
    // --layout address-side --labels 12" for this one, "--kind label <folder>/free.xml" for the
    // other. The names are compared as text, since equal string literals need not share a pointer.
    if (QString::fromLatin1(tool.program) == QLatin1String(VP_MAKE_DESIGN))
        args.prepend(output);
    else
        args.append(output);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QString::fromLatin1(tool.program), args);
    // waitForFinished is also false when the program could not be started. The exit code means
    // something only after a normal exit, hence the order of the checks.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.program << " " << qPrintable(args.join(' ')) << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return output;
}

// An unreadable file and an empty one both give an empty array, and two of those compare equal, so
// a caller has to check for emptiness as well.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString storeIdentifier(const QString &path)
{
    const auto metadata = vp::PersistentStore::metadataForStoreAtPath(path);
    return metadata.ok() ? metadata.value().value(QString::fromLatin1(vp::StoreUUIDMetadataKey)).toString() : QString();
}

const QList<Tool> &designTools()
{
    static const QList<Tool> tools{
        {VP_MAKE_BLANK_DESIGN, {}, "BlankDesign.vrd29"},
        {VP_MAKE_BLANK_DESIGN, {QStringLiteral("--kind"), QStringLiteral("envelope-horizontal")}, "envelope-horizontal.vrd29"},
        {VP_MAKE_DESIGN,
         {QStringLiteral("--layout"), QStringLiteral("address-side"), QStringLiteral("--labels"), QStringLiteral("12")},
         "labels-a4-12.vrd29"},
        {VP_MAKE_DESIGN,
         {QStringLiteral("--layout"), QStringLiteral("address-side"), QStringLiteral("--kind"), QStringLiteral("envelope"),
          QStringLiteral("--size"), QStringLiteral("162x114"), QStringLiteral("--direction"), QStringLiteral("horizontal")},
         "envelope-you2.vrd29"},
    };
    return tools;
}

TEST(RepeatableDesigns, twoBuildsInTwoFoldersWriteTheSameBytes)
{
    // These outputs are not designs with a store, so they stay out of designTools, whose entries
    // all have their store identifier read.
    const QList<Tool> pictures{
        {VP_MAKE_BLANK_DESIGN, {QStringLiteral("--kind"), QStringLiteral("label")}, "free.xml"},
        {VP_MAKE_BLANK_DESIGN, {QStringLiteral("--kind"), QStringLiteral("thumbnail")}, "postcard.png"},
    };
    QTemporaryDir first, second;
    QStringList identifiers;
    for (const Tool &tool : designTools() + pictures) {
        SCOPED_TRACE(tool.fileName);
        const QString a = runInto(tool, first.path(), QStringLiteral("1798675200"));
        const QString b = runInto(tool, second.path(), QStringLiteral("1798675200"));
        ASSERT_FALSE(a.isEmpty() || b.isEmpty());
        const QByteArray bytes = contents(a);
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == contents(b)) << "the two runs wrote different files";
        if (QString::fromLatin1(tool.fileName).endsWith(QLatin1String(".vrd29"))) {
            // Still a design whose store has a proper identifier of its own.
            const QString id = storeIdentifier(a);
            EXPECT_FALSE(QUuid::fromString(id).isNull()) << qPrintable(id);
            // QUuid::fromString accepts either case, so the upper-case spelling needs a check of
            // its own.
            EXPECT_EQ(id, id.toUpper());
            identifiers << id;
        }
    }
    // With four designs, four different identifiers must remain; if two were equal, three would be
    // left and the sizes would differ.
    identifiers.removeDuplicates();
    EXPECT_EQ(identifiers.size(), designTools().size()) << "two designs share a store identifier";
}

TEST(RepeatableDesigns, withoutTheBuildsTimeEachDesignGetsItsOwnIdentifier)
{
    QTemporaryDir first, second;
    for (const Tool &tool : designTools()) {
        SCOPED_TRACE(tool.fileName);
        const QString a = runInto(tool, first.path(), {});
        const QString b = runInto(tool, second.path(), {});
        ASSERT_FALSE(a.isEmpty() || b.isEmpty());
        EXPECT_NE(storeIdentifier(a), storeIdentifier(b));
    }
}

} // namespace
