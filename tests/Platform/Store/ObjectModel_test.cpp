// Model descriptions: inheritance, inverses, defaults, value coercion and
// the errors of faulty descriptions.
#include "Platform/Store/ObjectModel.h"
#include "Platform/Store/StoreErrors.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDateTime>
#include <QTemporaryDir>

using namespace vp;

namespace {

// The checks compare the loaded test model with its resolved form: parents, inverses and defaults
// are read through pointers and indexes, not through the names in the JSON.
TEST(ObjectModel, InheritanceAndInversesAreResolved)
{
    auto model = testModel(2);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), QStringLiteral("VPTestBook"));
    EXPECT_EQ(model->version(), 2);
    const EntityDescription *setting = model->entity("Setting");
    const EntityDescription *b = model->entity("SettingB");
    // The pointers are dereferenced from here on, so a missing entity has to end the test instead
    // of crashing it.
    ASSERT_TRUE(setting && b);
    EXPECT_TRUE(setting->isAbstract());
    EXPECT_EQ(b->superentity(), setting);
    EXPECT_TRUE(b->isKindOfEntity(setting));
    EXPECT_FALSE(setting->isKindOfEntity(b));
    // Inherited attributes come first.
    ASSERT_EQ(b->attributes().size(), 2u);
    EXPECT_EQ(b->attributes()[0].name, QStringLiteral("grouping"));
    // The index equals the number of inherited attributes. With "grouping" at index 0, the
    // attributes that SettingB declares itself begin at 1.
    EXPECT_EQ(b->firstOwnAttribute(), 1);
    EXPECT_EQ(b->attribute("enabled")->defaultValue, QVariant(true));
    // The entity counts itself, so 3 means Setting and two entities below it.
    EXPECT_EQ(setting->selfAndDescendants().size(), 3u);

    const RelationshipDescription *phones = model->entity("Person")->relationship("phones");
    ASSERT_TRUE(phones);
    EXPECT_TRUE(phones->toMany);
    EXPECT_EQ(phones->deleteRule, DeleteRule::Cascade);
    // The comparison is between addresses: the inverse has to be the very description that Phone
    // holds, not an equal copy. The next check follows the link back to its start.
    EXPECT_EQ(phones->inverse, model->entity("Phone")->relationship("owner"));
    EXPECT_EQ(phones->inverse->inverse, phones);
    EXPECT_TRUE(model->entity("Person")->relationship("jobs")->ordered);
    EXPECT_EQ(model->entity("Folder")->relationship("items")->deleteRule, DeleteRule::Deny);
    EXPECT_FALSE(model->entity("Legacy")->generatesClass());
    EXPECT_FALSE(model->entity("Tag")->attribute("label")->optional);
    EXPECT_TRUE(model->entity("Person")->attribute("scratch")->transient);
    EXPECT_FALSE(model->entity("Person")->attribute("nickname")->accessors);
    EXPECT_EQ(model->entity("Person")->attribute("photo")->allowedClasses, QStringList{"NSString"});
}

TEST(ObjectModel, FaultyDescriptionsAreRefusedWithTheirReason)
{
    // Each entry holds one faulty description and a fragment of the message it has to produce. A
    // fragment is enough, so the rest of the wording may change, but the fragment has to tell one
    // fault from the others.
    const struct {
        const char *json;
        const char *reason;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"entities": []})", "no name"},
        {R"({"name": "M", "entities": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
        {R"({"name": "M", "entities": [{"name": "A", "parent": "B"}]})", "unknown parent"},
        {R"({"name": "M", "entities": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "inherits from itself"},
        {R"({"name": "M", "entities": [{"name": "A", "attributes": [{"name": "x", "type": "color"}]}]})", "unknown type"},
        {R"({"name": "M", "entities": [{"name": "A", "attributes": [{"name": "x", "type": "int16", "default": "many"}]}]})", "default"},
        {R"({"name": "M", "entities": [{"name": "A", "attributes": [{"name": "x y", "type": "string"}]}]})", "not a valid attribute name"},
        {R"({"name": "M", "entities": [{"name": "A;drop", "attributes": []}]})", "not a valid entity name"},
        {R"({"name": "M", "entities": [{"name": "A", "attributes": [{"name": "x", "type": "string"}, {"name": "x", "type": "string"}]}]})", "declared twice"},
        {R"({"name": "M", "entities": [{"name": "A", "relationships": [{"name": "b", "destination": "B"}]}]})", "unknown entity"},
        {R"({"name": "M", "entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "inverse": "c"}]}]})", "unknown inverse"},
        {R"({"name": "M", "entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "inverse": "c"}, {"name": "c", "destination": "A", "inverse": "d"}, {"name": "d", "destination": "A"}]}]})", "do not match"},
        {R"({"name": "M", "entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "ordered": true}]}]})", "ordered but not to-many"},
        {R"({"name": "M", "entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "deleteRule": "explode"}]}]})", "delete rule"},
    };
    for (const auto &c : cases) {
        auto m = ObjectModel::fromJson(c.json);
        // A description that is accepted by mistake ends the test here, because the lines below
        // read error(), which needs a failed result.
        ASSERT_FALSE(m.ok()) << c.json;
        EXPECT_EQ(m.error().code(), StoreError::InvalidModel);
        EXPECT_TRUE(m.error().localizedDescription().contains(QString::fromUtf8(c.reason)))
            << c.json << " -> " << m.error().localizedDescription().toStdString();
    }

    // An entity may have up to 4,095 attributes, its own and inherited.
    auto entities = [](int parentCount, int ownCount) {
        // Builds n string attributes named by prefix and index, such as p0, p1. Parent and child
        // use different prefixes; otherwise the inherited names would clash and the limit would
        // not be what is tested.
        auto attributes = [](const char *prefix, int n) {
            QStringList list;
            for (int i = 0; i < n; ++i)
                list << QStringLiteral(R"({"name": "%1%2", "type": "string"})").arg(QLatin1String(prefix)).arg(i);
            return list.join(QLatin1Char(','));
        };
        // Both lists go into one arg() call, which replaces %1 and %2 in a single pass, so the
        // inserted JSON is not itself searched for place markers.
        return QStringLiteral(R"({"name": "M", "entities": [{"name": "P", "attributes": [%1]},)"
                              R"( {"name": "A", "parent": "P", "attributes": [%2]}]})")
            .arg(attributes("p", parentCount), attributes("a", ownCount))
            .toUtf8();
    };
    // 2000 inherited and 2095 own attributes make exactly 4095, the largest number accepted. One
    // more own attribute, 4096 in all, has to be refused, although neither entity declares that
    // many itself.
    EXPECT_TRUE(ObjectModel::fromJson(entities(2000, 2095)).ok());
    auto tooMany = ObjectModel::fromJson(entities(2000, 2096));
    ASSERT_FALSE(tooMany.ok());
    EXPECT_TRUE(tooMany.error().localizedDescription().contains(QStringLiteral("more than 4095 attributes")));
}

TEST(ObjectModel, ValuesAreCoercedToTheAttributeType)
{
    // Makes a bare description with only its type set, since coercion is tested here without a
    // model around it.
    auto make = [](const char *type) {
        AttributeDescription a;
        attributeTypeFromName(QString::fromLatin1(type), &a.type);
        return a;
    };
    // Whole numbers wrap to the width of the type: 70000 - 65536 = 4464 for int16, and -1 becomes
    // 4294967295 for uint32. Fractions are cut, 2.9 to 2. A double outside the 64-bit range is
    // refused, not wrapped, even for int32: -1e19 lies below -2^63, while -2^63 itself still fits
    // int64. A null value or null date succeeds and gives an invalid QVariant, which is how "no
    // value" differs from a refusal.
    const struct {
        const char *type;
        QVariant in;
        bool ok;
        QVariant out;
    } cases[] = {
        {"int16", 70000, true, QVariant(qint64(4464))},
        {"int16", 2.9, true, QVariant(qint64(2))},
        {"int64", 1e30, false, QVariant()},
        {"int32", -1e19, false, QVariant()},
        {"int64", -9223372036854775808.0, true, QVariant(qint64(std::numeric_limits<qint64>::min()))},
        {"int32", QStringLiteral("12"), true, QVariant(qint64(12))},
        {"int32", QStringLiteral("twelve"), false, QVariant()},
        {"uint32", -1, true, QVariant(qint64(4294967295LL))},
        {"int64", true, true, QVariant(qint64(1))},
        {"float", 0.1, true, QVariant(double(0.1f))},
        {"double", 1, true, QVariant(1.0)},
        {"bool", 2, true, QVariant(true)},
        {"bool", 0, true, QVariant(false)},
        {"bool", QStringLiteral("YES"), false, QVariant()},
        {"string", 5, false, QVariant()},
        {"string", QString(""), true, QVariant(QString(""))},
        {"binary", QStringLiteral("x"), false, QVariant()},
        {"date", QDateTime(), true, QVariant()},
        {"transformable", QVariantMap{{"a", 1}}, true, QVariant(QVariantMap{{"a", 1}})},
        {"string", QVariant(), true, QVariant()},
    };
    for (const auto &c : cases) {
        bool ok = false;
        // Success and value are checked separately, because an invalid result occurs both for a
        // refused value (ok false) and for an accepted null (ok true).
        const QVariant out = make(c.type).coerce(c.in, &ok);
        EXPECT_EQ(ok, c.ok) << c.type << " " << c.in.toString().toStdString();
        EXPECT_EQ(out, c.out) << c.type << " " << c.in.toString().toStdString();
    }
}

TEST(ObjectModel, NamedModelsComeFromTheResourceFolders)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Models/Sample"));
    // The versions are written out of order, and 10 is among them because sorting as text would
    // put it before 9. The expected list is 1, 9, 10.
    for (int v : {1, 10, 9}) {
        QFile f(dir.filePath(QString("Models/Sample/%1.json").arg(v)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"name": "Sample", "version": %1, "entities": [{"name": "Item"}]})").arg(v).toUtf8());
    }
    // The variable has to be set before the lookups below, which find the sample files through it.
    qputenv("VARNO_RESOURCES", dir.path().toUtf8());
    EXPECT_EQ(ObjectModel::availableVersions("Sample"), (QList<int>{1, 9, 10}));
    auto m = ObjectModel::named("Sample", 9);
    ASSERT_TRUE(m.ok()) << m.error().localizedDescription().toStdString();
    EXPECT_EQ((*m)->version(), 9);
    // The addresses are compared, so a second request has to return the same model object, not an
    // equal one parsed again.
    EXPECT_EQ(ObjectModel::named("Sample", 9)->get(), m->get()); // loaded once
    EXPECT_FALSE(ObjectModel::named("Sample", 2).ok());
    EXPECT_FALSE(ObjectModel::named("../Sample", 1).ok());
    // The variable belongs to the whole process, and the folder is deleted when dir goes out of
    // scope; later tests must not be pointed at it.
    qunsetenv("VARNO_RESOURCES");
}

} // namespace
