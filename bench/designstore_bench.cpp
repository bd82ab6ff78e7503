// The design file: saving (a first save, a save after one edit, a save
// without changes) and opening a postcard with 20 more pictures and 30 more
// text areas than the every-kind set, and an envelope; the clipboard round
// trip of 100 items.
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "DesignFixture.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Gives the process one Qt application. Each benchmark calls this first, and from the second call
// on the existing instance ends it at once.
void ensureApp()
{
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the application itself.
    static int argc = 1;
    static char name[] = "designstore_bench";
    static char *argv[] = {name, nullptr};
    // Must come before the constructor below, which picks the platform plugin; offscreen lets the
    // drawing run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

std::unique_ptr<KTDEDocument> design(DesignFixtures::Kind kind)
{
    auto doc = std::make_unique<KTDEDocument>();
    DesignFixtures::Options o;
    o.kind = kind;
    // Only the postcard gets the extra items; an envelope keeps the fixture's own defaults.
    if (kind == DesignFixtures::Kind::Postcard) {
        o.extraPictures = 20;
        o.extraTextAreas = 30;
    }
    DesignFixtures::fill(*doc, o);
    return doc;
}

bool save(KTDEDocument &doc, const QString &path, KTDESaveOperation op)
{
    // The error's details are dropped here; callers see only whether the save succeeded.
    vp::Error e;
    return doc.store().writeSafelyToURL(path, QStringLiteral("KTDEDocument"), op, &e);
}

DesignFixtures::Kind kindOf(const benchmark::State &state)
{
    // Benchmark argument 0 is the postcard, any other value the envelope, so Arg(0)->Arg(1) runs
    // both.
    return state.range(0) == 0 ? DesignFixtures::Kind::Postcard : DesignFixtures::Kind::Envelope;
}

// A new document each time: everything is encoded and drawn.
void BM_FirstSave(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // Building the document is kept out of the measured time.
        state.PauseTiming();
        auto doc = design(kindOf(state));
        // The counter gives d0, d1, d2 and so on, so no save replaces the file of an earlier
        // iteration.
        const QString path = dir.filePath(QStringLiteral("d%1.vrd29").arg(n++));
        state.ResumeTiming();
        if (!save(*doc, path, KTDESaveOperation::SaveAs))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_FirstSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One item moved between saves (the autosave case): the previews are drawn
// again, the pictures' encodings are reused.
void BM_SaveAfterOneEdit(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    auto doc = design(kindOf(state));
    const QString path = dir.filePath(QStringLiteral("d.vrd29"));
    // Done before the loop, so that the timed saves are all later saves of a document already
    // stored at this path.
    save(*doc, path, KTDESaveOperation::SaveAs);
    for (auto _ : state) {
        // The shift adds up: after three iterations the first item is 3 to the right, so each save
        // meets a position not saved before.
        doc->graphics().first()->moveBy(QPointF(1, 0));
        doc->changes().updateChangeCount(KTDEDocumentChanges::ChangeDone);
        if (!save(*doc, path, KTDESaveOperation::AutosaveInPlace))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterOneEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveUnchanged(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    auto doc = design(kindOf(state));
    const QString path = dir.filePath(QStringLiteral("d.vrd29"));
    save(*doc, path, KTDESaveOperation::SaveAs);
    for (auto _ : state)
        if (!save(*doc, path, KTDESaveOperation::Save))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.vrd29"));
    {
        // The inner scope destroys the writing document before the timing starts; the loop works
        // from the file alone.
        auto doc = design(kindOf(state));
        save(*doc, path, KTDESaveOperation::SaveAs);
    }
    for (auto _ : state) {
        KTDEDocument doc;
        vp::Error e;
        if (!doc.store().readFromURL(path, QStringLiteral("KTDEDocument"), &e))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.graphics().size());
    }
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ClipboardRoundTrip100(benchmark::State &state)
{
    ensureApp();
    auto doc = design(DesignFixtures::Kind::Postcard);
    QList<KTDEObject *> items;
    // The index wraps round, so a document of 60 graphics would give its first 40 twice. The list
    // borrows its pointers from doc, which must outlive it and hold at least one graphic.
    for (qsizetype i = 0; items.size() < 100; ++i)
        items << doc->graphics()[i % doc->graphics().size()].get();
    for (auto _ : state) {
        const QByteArray data = KTDEPasteboard::drawDocumentDataForGraphics(*doc, items);
        const QList<KTDEObjectRef> back = KTDEPasteboard::graphicsFromData(data);
        // Compares the number of items only, not their contents.
        if (back.size() != items.size())
            state.SkipWithError("items lost");
    }
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_ClipboardRoundTrip100)->Unit(benchmark::kMillisecond);

} // namespace
