// Readers of outside data on a thread with a small (512 KiB) stack: input
// nested as deep as each reader's limits allow ends with a value or an error,
// never with the stack running out.
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StackGuard.h"

#include <QThread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <functional>

using namespace vp;

namespace {

// Runs job on a thread with a 512 KiB stack and waits for it.
void onSmallStack(const std::function<void()> &job)
{
    std::unique_ptr<QThread> t(QThread::create(job));
    t->setStackSize(512 * 1024);
    t->start();
    ASSERT_TRUE(t->wait());
}

[[maybe_unused]] QVariant nested(int depth)
{
    QVariant v = QStringLiteral("leaf");
    for (int i = 0; i < depth; ++i)
        v = QVariantList{v};
    return v;
}

// A binary property list nested depth arrays deep, written by hand (the
// writer refuses more than its own limit).
QByteArray deepBinaryPlist(int depth)
{
    QByteArray out("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets << quint32(out.size());
        out.append(char(0xA1));
        const quint32 ref = quint32(i + 1);
        out.append(char(ref >> 16)).append(char(ref >> 8)).append(char(ref));
    }
    offsets << quint32(out.size());
    out.append(char(0x51)).append('x');
    const quint32 table = quint32(out.size());
    for (quint32 o : offsets)
        out.append(char(o >> 24)).append(char(o >> 16)).append(char(o >> 8)).append(char(o));
    QByteArray trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 3; // reference size
    const quint64 count = quint64(offsets.size());
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = char(count >> (56 - 8 * i));
        trailer[24 + i] = char(quint64(table) >> (56 - 8 * i));
    }
    return out + trailer;
}

TEST(SmallStack, TheGuardSeesTheThreadsOwnStack)
{
    bool nearTop = false, deepInside = true;
    onSmallStack([&] {
        nearTop = hasStackSpace();
        deepInside = hasStackSpace(512 * 1024);
    });
    EXPECT_TRUE(nearTop);
    EXPECT_FALSE(deepInside);
}

// The main thread's stack is bounded by the stack-size limit (tests run on
// the main thread): more than the whole limit is never free, a little is.
TEST(SmallStack, TheGuardSeesTheMainThreadsLimit)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_cur == RLIM_INFINITY)
        GTEST_SKIP() << "no stack-size limit";
    EXPECT_TRUE(hasStackSpace());
    EXPECT_TRUE(hasStackSpace(limit.rlim_cur / 2));
    EXPECT_FALSE(hasStackSpace(limit.rlim_cur));
}

// A keyed archive of arrays nested depth deep, built as its property list.
QByteArray deepKeyedArchive(int depth)
{
    auto uid = [](quint64 v) { return QVariant::fromValue(PlistUID{v}); };
    QVariantList objects{QStringLiteral("$null")};
    const quint64 classIndex = quint64(depth) + 2;
    for (int i = 0; i < depth; ++i)
        objects << QVariantMap{{"NS.objects", QVariantList{uid(quint64(i) + 2)}}, {"$class", uid(classIndex)}};
    objects << QStringLiteral("leaf");
    objects << QVariantMap{{"$classname", "NSArray"}, {"$classes", QVariantList{"NSArray", "NSObject"}}};
    const QVariantMap top{{"$archiver", "NSKeyedArchiver"},
                          {"$version", qint64(100000)},
                          {"$top", QVariantMap{{"root", uid(1)}}},
                          {"$objects", objects}};
    return *PropertyList::write(top, PropertyList::Format::Binary);
}

TEST(SmallStack, DeepArchivesAndPropertyListsEndWithAnError)
{
    const QByteArray xml = "<plist><array>" + QByteArray("<array>").repeated(20000) + "<string/>"
        + QByteArray("</array>").repeated(20000) + "</array></plist>";
    const QByteArray binary = deepBinaryPlist(20000);
    KeyedUnarchiver::Options options;
    options.allowedClasses = KeyedUnarchiver::propertyListClasses();
    options.maxDepth = 1000;
    const QByteArray shallow = deepKeyedArchive(10), deep = deepKeyedArchive(999);
    bool xmlFailed = false, binaryFailed = false, shallowOk = false, deepDone = false;
    onSmallStack([&] {
        xmlFailed = !PropertyList::read(xml).ok();
        binaryFailed = !PropertyList::read(binary).ok();
        shallowOk = KeyedUnarchiver::unarchivedObject(shallow, options).ok();
        (void)KeyedUnarchiver::unarchivedObject(deep, options); // a value or an error, not a crash
        deepDone = true;
    });
    EXPECT_TRUE(xmlFailed);
    EXPECT_TRUE(binaryFailed);
    EXPECT_TRUE(shallowOk);
    EXPECT_TRUE(deepDone);
}

} // namespace
