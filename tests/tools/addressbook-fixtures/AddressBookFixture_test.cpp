// The generated address books: their texts are real Japanese (phone labels
// and group names as a user would see them), their greeting categories and
// default groups are those of a new book of the program, and the command-line
// tool takes --help, refuses unknown options and writes only the book it was
// asked for.
#include "AddressBookFixture.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Only letters a Japanese user reads: no ASCII key left as a name, no mojibake.
bool looksJapanese(const QString &text)
{
    static const QRegularExpression japanese(QStringLiteral("^[\\p{Han}\\p{Hiragana}\\p{Katakana}ー・ 0-9]+$"));
    return japanese.match(text).hasMatch();
}

struct ToolRun {
    int exitCode;
    QString out, err;
};

ToolRun makeAddressbook(const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(MAKE_ADDRESSBOOK), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Every greeting category, in order, with every value a book keeps of it.
QStringList categories(vp::ManagedObjectContext &context)
{
    QList<vp::ManagedObject *> list = context.fetch(QStringLiteral("HistoryGreetingCategory"));
    std::sort(list.begin(), list.end(), [](vp::ManagedObject *a, vp::ManagedObject *b) {
        return a->valueForKey(QStringLiteral("orderNumber")).toInt() < b->valueForKey(QStringLiteral("orderNumber")).toInt();
    });
    QStringList out;
    for (vp::ManagedObject *c : list) {
        QStringList values;
        for (const vp::AttributeDescription &a : c->entity()->attributes())
            values << a.name + QLatin1Char('=') + c->valueForKey(a.name).toString();
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

// The groups of one kind in number order: name, type and stored rules.
QStringList groupsOfKind(vp::ManagedObjectContext &context, int typeID)
{
    QList<vp::ManagedObject *> list;
    for (vp::ManagedObject *g : context.fetch(QStringLiteral("GroupInfItem")))
        if (g->valueForKey(QStringLiteral("groupTypeID")).toInt() == typeID)
            list << g;
    std::sort(list.begin(), list.end(), [](vp::ManagedObject *a, vp::ManagedObject *b) {
        return a->valueForKey(QStringLiteral("groupID")).toUInt() < b->valueForKey(QStringLiteral("groupID")).toUInt();
    });
    QStringList out;
    for (vp::ManagedObject *g : list)
        out << g->valueForKey(QStringLiteral("groupName")).toString() + QLatin1Char(' ')
                   + g->valueForKey(QStringLiteral("groupType")).toString() + QLatin1Char(' ')
                   + QString::fromLatin1(g->primitiveValueForKey(QStringLiteral("predicate")).toByteArray().toHex());
    return out;
}

} // namespace

// The categories and the default groups are the ones the program gives a
// new book, in every model version the tool writes; the numbers of the
// groups run on without gaps after the tags and folders.
TEST(AddressBookFixture, CategoriesAndDefaultGroupsAreThoseOfANewBook)
{
    KTCMAddressBook fresh;
    fresh.makeEmpty();
    fresh.setupAfterLoad();
    vp::ManagedObjectContext &made = *fresh.managedObjectContext();
    const QStringList newCategories = categories(made);
    ASSERT_EQ(newCategories.size(), 6);
    EXPECT_TRUE(newCategories.first().contains(QStringLiteral("name=年賀状 "))) << newCategories.first().toStdString();
    ASSERT_EQ(groupsOfKind(made, 20).size(), 9);

    for (const int version : {1, 10, 18}) {
        SCOPED_TRACE(version);
        vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::managedObjectModelForVersion(version));
        AddressBookFixture::Options options;
        options.contacts = 6;
        AddressBookFixture::fill(ctx, options);
        EXPECT_EQ(categories(ctx), newCategories);
        for (const int kind : {0, 20})
            EXPECT_EQ(groupsOfKind(ctx, kind), groupsOfKind(made, kind)) << "kind " << kind;
        QList<uint> numbers;
        for (vp::ManagedObject *g : ctx.fetch(QStringLiteral("GroupInfItem")))
            numbers << g->valueForKey(QStringLiteral("groupID")).toUInt();
        std::sort(numbers.begin(), numbers.end());
        for (qsizetype i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers.at(i), uint(i));
        EXPECT_EQ(numbers.size(), 3 + options.tags + options.folders + 9);
        // Every greeting entry belongs to one of the book's categories.
        for (vp::ManagedObject *item : ctx.fetch(QStringLiteral("HistoryGreetingItem")))
            EXPECT_NE(item->toOne(QStringLiteral("historyGreetingCategory")), nullptr);
    }
}

TEST(AddressBookFixture, PhoneLabelsAndGroupNamesAreJapanese)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ASSERT_TRUE(model);
    vp::ManagedObjectContext ctx(model);
    AddressBookFixture::Options options;
    options.contacts = 12;
    options.folders = 8;
    AddressBookFixture::fill(ctx, options);

    QSet<QString> labels;
    for (vp::ManagedObject *phone : ctx.fetch(QStringLiteral("PhoneItem")))
        for (int n = 1; n <= 3; ++n)
            if (const QString l = phone->valueForKey(QStringLiteral("phoneDevice%1").arg(n)).toString(); !l.isEmpty())
                labels << l;
    EXPECT_EQ(labels, (QSet<QString>{QStringLiteral("自宅"), QStringLiteral("携帯"), QStringLiteral("会社"), QStringLiteral("fax")}));

    QStringList groups;
    for (vp::ManagedObject *g : ctx.fetch(QStringLiteral("GroupInfItem")))
        groups << g->valueForKey(QStringLiteral("groupName")).toString();
    ASSERT_FALSE(groups.isEmpty());
    for (const QString &name : groups)
        EXPECT_TRUE(looksJapanese(name)) << name.toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("すべての連絡先")));
    // More folders than names: the names repeat with a number, never a placeholder.
    EXPECT_TRUE(groups.contains(QStringLiteral("年賀状 2")));
}

// The groups of one kind have distinct names, as the program keeps them,
// however many tags and folders are asked for.
TEST(AddressBookFixture, GroupsOfOneKindHaveDistinctNames)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ASSERT_TRUE(model);
    for (const int groups : {4, 6, 13}) {
        SCOPED_TRACE(groups);
        vp::ManagedObjectContext ctx(model);
        AddressBookFixture::Options options;
        options.contacts = 3;
        options.tags = groups;
        options.folders = groups;
        AddressBookFixture::fill(ctx, options);
        QMap<int, QStringList> names;
        for (vp::ManagedObject *g : ctx.fetch(QStringLiteral("GroupInfItem")))
            names[g->valueForKey(QStringLiteral("groupTypeID")).toInt()]
                << g->valueForKey(QStringLiteral("groupName")).toString();
        EXPECT_EQ(names.value(10).size(), groups);
        EXPECT_EQ(names.value(40).size(), groups);
        for (auto kind = names.cbegin(); kind != names.cend(); ++kind) {
            QStringList sorted = kind.value();
            sorted.sort();
            EXPECT_EQ(sorted.count(), QSet<QString>(sorted.cbegin(), sorted.cend()).size())
                << "kind " << kind.key() << ": " << sorted.join(QLatin1Char(',')).toStdString();
        }
    }
}

// Sex and blood type are stored as the card and the exchange formats store
// them, so the card's pop-ups show them.
TEST(AddressBookFixture, SexAndBloodTypeAreStoredAsTheCardStoresThem)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ASSERT_TRUE(model);
    vp::ManagedObjectContext ctx(model);
    AddressBookFixture::Options options;
    options.contacts = 8;
    AddressBookFixture::fill(ctx, options);
    QSet<QString> sexes, bloodTypes;
    for (vp::ManagedObject *k : ctx.fetch(QStringLiteral("ContactXMLItem"))) {
        sexes << k->valueForKey(QStringLiteral("sex")).toString();
        bloodTypes << k->valueForKey(QStringLiteral("bloodType")).toString();
    }
    EXPECT_EQ(sexes, (QSet<QString>{QStringLiteral("男"), QStringLiteral("女")}));
    EXPECT_EQ(bloodTypes, (QSet<QString>{QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("O型"),
                                         QStringLiteral("AB型")}));
}

TEST(AddressBookFixture, ToolTakesHelpAndRefusesUnknownOptions)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int exitCode;
        const char *inOutput; // where the usage text goes: "out", "err" or ""
    } const cases[] = {
        {{QStringLiteral("--help")}, 0, "out"},
        {{QStringLiteral("-h")}, 0, "out"},
        {{QStringLiteral("--bogus"), QStringLiteral("book.vrb18")}, 2, "err"},
        {{QStringLiteral("book.vrb18"), QStringLiteral("--contacts")}, 2, "err"},
        {{QStringLiteral("book.vrb18"), QStringLiteral("--contacts"), QStringLiteral("many")}, 2, "err"},
        {{}, 2, "err"},
    };
    for (const Case &c : cases) {
        const ToolRun r = makeAddressbook(c.args, dir.path());
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what;
        EXPECT_TRUE((QString::fromLatin1(c.inOutput) == QLatin1String("out") ? r.out : r.err).contains(QStringLiteral("使い方:"))) << what;
        // No file is made by a refused or help run: not "--help", not the named book.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty()) << what;
    }
    const ToolRun ok = makeAddressbook({QStringLiteral("book.vrb18"), QStringLiteral("--contacts"), QStringLiteral("3")}, dir.path());
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("book.vrb18"))));
    const ToolRun migrated = makeAddressbook({QStringLiteral("--migrate"), dir.filePath(QStringLiteral("book.vrb18"))}, dir.path());
    EXPECT_EQ(migrated.exitCode, 0) << migrated.err.toStdString();
    EXPECT_EQ(migrated.out.trimmed(), QStringLiteral("3 contacts"));
}

// Every older version the tool writes (each with the tables of its own
// model) passes the open's schema check and migrates with its contacts.
TEST(AddressBookFixture, EveryGeneratedVersionOpensAndMigrates)
{
    QTemporaryDir dir;
    for (int version = 1; version <= 18; ++version) {
        SCOPED_TRACE(version);
        const QString name = QStringLiteral("book-%1.vrb18").arg(version);
        const ToolRun made = makeAddressbook({name, QStringLiteral("--contacts"), QStringLiteral("3"), QStringLiteral("--model-version"),
                                              QString::number(version)},
                                             dir.path());
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        KTCMContactListMigrationManager manager(dir.filePath(name));
        int status = 0;
        auto context = manager.migrate(&status);
        ASSERT_TRUE(context) << status;
        EXPECT_EQ(context->fetch(QStringLiteral("ContactXMLItem")).size(), 3);
    }
}
