// The predicate parser: the printed form of any predicate it reads reads
// again to a predicate that prints the same; and a fetch with it, which reads
// stored values in place, selects what evaluating each object selects.
#include "FuzzSupport.h"

#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/Predicate.h"

#include <QDateTime>

#include <memory>

namespace {

// People of the test model with every kind of stored value, nil included.
const vp::ManagedObjectContext &people()
{
    // The lambda runs on the first call only, so one set of people serves every input of the
    // process. Nothing here changes them afterwards, and a failure therefore depends on the input
    // alone, not on the inputs before it.
    static const std::unique_ptr<vp::ManagedObjectContext> ctx = [] {
        auto m = vp::ObjectModel::fromFile(QStringLiteral(VP_FUZZ_MODEL));
        if (!m.ok())
            fuzz::failed(QStringLiteral("the fuzz model does not load"));
        auto c = std::make_unique<vp::ManagedObjectContext>(*m);
        // Null and the empty string are separate entries, so a predicate that mixes them up
        // selects different people. The lists have 8 and 6 entries, so the pairing of name and age
        // first repeats after 24 people, the number made below. Person 7 gets name "1", email
        // "さとう", age 0, counter 7, score 3.5, no isFavorite and a birthday 2800 days after the
        // epoch.
        const QVariantList names{QVariant(), QString(""), "さとう", "ザトウ", "Émile", "EMILE", "a*b", "1"};
        const QVariantList numbers{QVariant(), 0, 7, 16384, -3, qint64(1) << 40};
        for (int i = 0; i < 24; ++i) {
            vp::ManagedObject *p = c->insertNewObject(QStringLiteral("Person"));
            p->setValueForKey(names[i % names.size()], QStringLiteral("name"));
            p->setValueForKey(names[(i + 3) % names.size()], QStringLiteral("email"));
            p->setValueForKey(numbers[i % numbers.size()], QStringLiteral("age"));
            p->setValueForKey(numbers[(i + 1) % numbers.size()], QStringLiteral("counter"));
            p->setValueForKey(i % 3 ? QVariant(i * 0.5) : QVariant(), QStringLiteral("score"));
            p->setValueForKey(i % 3 == 1 ? QVariant() : QVariant(i % 2 == 0), QStringLiteral("isFavorite"));
            p->setValueForKey(i % 4 ? QVariant(QDateTime::fromSecsSinceEpoch(i * 86400LL * 400, Qt::UTC)) : QVariant(),
                              QStringLiteral("birthday"));
        }
        return c;
    }();
    return *ctx;
}

// Evaluates the predicate on each person of an unfiltered fetch and compares that list with the
// filtered fetch. The lists hold pointers, so both the objects and their order must agree.
void checkFetch(const vp::Predicate &p)
{
    const vp::ManagedObjectContext &ctx = people();
    QList<vp::ManagedObject *> expected;
    for (vp::ManagedObject *o : ctx.fetch(QStringLiteral("Person")))
        if (p.evaluate(vp::objectValue(o)))
            expected.append(o);
    if (ctx.fetch(QStringLiteral("Person"), p) != expected)
        fuzz::failed(QStringLiteral("a fetch with %1 selects other people than evaluating each").arg(p.predicateFormat()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const auto p = vp::Predicate::fromFormat(text);
    if (!p.ok())
        return 0;
    // The printed form is the reference, not the input text, which may differs from it in spacing
    // or spelling and still be valid.
    const QString printed = p->predicateFormat();
    const auto again = vp::Predicate::fromFormat(printed);
    if (!again.ok())
        fuzz::failed(QStringLiteral("%1 prints as %2, which does not parse: %3")
                         .arg(text, printed, again.error().localizedDescription()));
    if (again->predicateFormat() != printed)
        fuzz::failed(QStringLiteral("%1 prints as %2, which reads back as %3").arg(text, printed, again->predicateFormat()));
    checkFetch(*p);
    return 0;
}
