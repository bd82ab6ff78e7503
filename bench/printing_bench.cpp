// Printing: 1,000 address sides (the fixture's address-side card: postal-code
// boxes, vertical address, name with joint names and honorific, customer
// barcode, sender block) into one PDF with the pauses at 0, set beside two
// baselines: the same texts per page shaped with HarfBuzz vertical shaping
// and drawn as Qt glyph runs, and a bare page loop drawing them as plain
// QPainter text (no layout engine, no items), each straight into a
// QPdfWriter; 1,000 labels on sheets; the
// after-print write-back over a 10,000-contact book; the peak memory of
// each run is reported as a counter (maxrss_MB) so growth across runs shows;
// and the address side at 1,000 to 100,000 cards with each run's own peak.
#include "AddressBookFixture.h"
#include "DesignFixture.h"
#include "PeakMemory.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDECustomerBarcode.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanel.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <functional>
#include <hb.h>
#include <sys/resource.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "printing_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        auto *q = new QApplication(argc, argv);
        vp::PrintPauses::setCurrent(vp::PrintPauses::none());
        return q;
    }();
    return a;
}

double maxRssMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

struct Book {
    std::shared_ptr<vp::ManagedObjectContext> context;
    std::unique_ptr<KTDEBookContactListSource> source;
    QList<ContactXMLItem *> contacts;
};

Book &book(int n)
{
    static std::map<int, Book> books;
    auto it = books.find(n);
    if (it != books.end())
        return it->second;
    app();
    Book b;
    b.context = std::make_shared<vp::ManagedObjectContext>(KTCMContactListMigrationManager::managedObjectModelForVersion(18));
    AddressBookFixture::Options o;
    o.contacts = n;
    AddressBookFixture::fill(*b.context, o);
    b.source = std::make_unique<KTDEBookContactListSource>(b.context, QStringLiteral("bench"));
    b.contacts = b.source->arrangedContacts();
    return books.emplace(n, std::move(b)).first->second;
}

// The name lines the baseline draws: the name and each joint name with the
// honorific, as the design's name item shows them.
QStringList nameLines(const ContactXMLItem *c)
{
    const KTDEContactFields f = KTDEContactFields::fromContact(c);
    QStringList lines{f.lastName + QLatin1Char(' ') + f.firstName + QStringLiteral(" 様")};
    for (const QString &joint : f.jointNames)
        lines.append(joint + QStringLiteral(" 様"));
    return lines;
}

// The address side as a user lays it out (make_design --layout address-side).
std::unique_ptr<KTDEDocument> postcard(DesignFixtures::Kind kind = DesignFixtures::Kind::Postcard)
{
    app();
    auto d = std::make_unique<KTDEDocument>();
    DesignFixtures::Options options;
    options.kind = kind;
    options.layout = DesignFixtures::Layout::AddressSide;
    DesignFixtures::fill(*d, options);
    return d;
}

// The card with every item kind (make_design --layout every-item).
std::unique_ptr<KTDEDocument> everyItemCard()
{
    app();
    auto d = std::make_unique<KTDEDocument>();
    DesignFixtures::fill(*d, DesignFixtures::Options{});
    return d;
}

// Prints the design once for each of 1,000 addressees into a PDF.
void print1000(benchmark::State &state, KTDEDocument &design)
{
    Book &b = book(1000);
    QTemporaryDir dir;
    for (auto _ : state) {
        int pages = 0;
        vp::Error error;
        if (!KTDEPrintSetup::printToPdf(design, b.contacts, dir.filePath(QStringLiteral("cards.pdf")), &error, &pages))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = 1000;
    state.counters["pdf_MB"] = QFileInfo(dir.filePath(QStringLiteral("cards.pdf"))).size() / 1048576.0;
    state.counters["maxrss_MB"] = maxRssMB();
}

void BM_Postcards1000ThroughThePrintPath(benchmark::State &state) { print1000(state, *postcard()); }
BENCHMARK(BM_Postcards1000ThroughThePrintPath)->Unit(benchmark::kMillisecond)->Iterations(3);

// The address side for 1,000, 10,000 and 100,000 addressees, once each: the
// run's memory should stay flat however many cards it prints (peak_MB and
// run_MB against the book already built; ratio_peak against 1,000).
void BM_PostcardsAtScale(benchmark::State &state)
{
    const int n = int(state.range(0));
    Book &b = book(n);
    const std::unique_ptr<KTDEDocument> design = postcard();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    const bench_memory::PeakOfRun peak;
    for (auto _ : state) {
        int pages = 0;
        vp::Error error;
        if (!KTDEPrintSetup::printToPdf(*design, b.contacts, path, &error, &pages))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
        benchmark::DoNotOptimize(pages);
    }
    peak.report(state, "postcards", n);
    state.counters["pages"] = n;
    state.counters["pdf_MB"] = QFileInfo(path).size() / 1048576.0;
}
BENCHMARK(BM_PostcardsAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Against the one above: the items the same on every card (pictures, shapes,
// fixed text) should cost the run little beside the addressee's items.
void BM_EveryItemCard1000ThroughThePrintPath(benchmark::State &state) { print1000(state, *everyItemCard()); }
BENCHMARK(BM_EveryItemCard1000ThroughThePrintPath)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Baseline: the same texts, shaped and drawn by hand.

struct Shaper {
    QRawFont raw;
    hb_face_t *face = nullptr;
    hb_font_t *font = nullptr;
    explicit Shaper(double pointSize)
    {
        QFont f(QStringLiteral("IPAMincho"));
        f.setPointSizeF(pointSize);
        raw = QRawFont::fromFont(f);
        face = hb_face_create_for_tables(
            [](hb_face_t *, hb_tag_t tag, void *user) -> hb_blob_t * {
                const char name[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
                auto *bytes = new QByteArray(static_cast<QRawFont *>(user)->fontTable(name));
                return hb_blob_create(bytes->constData(), unsigned(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                                      [](void *p) { delete static_cast<QByteArray *>(p); });
            },
            &raw, nullptr);
        font = hb_font_create(face);
        hb_font_set_scale(font, 64000, 64000);
    }
    ~Shaper()
    {
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
    // Vertical text from the top, one column at x (its centre), from y.
    void drawVertical(QPainter &p, const QString &text, QPointF at)
    {
        hb_buffer_t *buf = hb_buffer_create();
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, -1);
        hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
        hb_buffer_set_script(buf, HB_SCRIPT_HAN);
        hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
        const hb_feature_t features[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u}, {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u}};
        hb_shape(font, buf, features, 2);
        unsigned n = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
        const double scale = raw.pixelSize() / 64000.0;
        QList<quint32> glyphs;
        QList<QPointF> points;
        double y = at.y() + raw.ascent();
        for (unsigned i = 0; i < n; ++i) {
            glyphs.append(info[i].codepoint);
            points.append(QPointF(at.x() + pos[i].x_offset * scale - raw.pixelSize() / 2, y - pos[i].y_offset * scale));
            y -= pos[i].y_advance * scale;
        }
        hb_buffer_destroy(buf);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(points);
        p.drawGlyphRun(QPointF(), run);
    }
};

// One postcard page per contact straight into a QPdfWriter, in points: the
// page loop both baselines share, each drawing its page its own way.
void writePostcardPages(const QString &path, const QList<ContactXMLItem *> &contacts,
                        const std::function<void(QPainter &, ContactXMLItem *)> &drawPage)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(283.46, 419.53), QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Point));
    QPainter p(&writer);
    p.scale(1200 / 72.0, 1200 / 72.0);
    bool first = true;
    for (ContactXMLItem *c : contacts) {
        if (!first)
            writer.newPage();
        first = false;
        p.fillRect(QRectF(0, 0, 283.46, 419.53), Qt::white);
        drawPage(p, c);
    }
    p.end();
}

void BM_Postcards1000Baseline(benchmark::State &state)
{
    Book &b = book(1000);
    QTemporaryDir dir;
    for (auto _ : state) {
        Shaper address(12), name(20), digits(14);
        writePostcardPages(dir.filePath(QStringLiteral("baseline.pdf")), b.contacts, [&](QPainter &p, ContactXMLItem *c) {
            const QStringList lines = c->printLocation().addressesWithin(3);
            double x = 240;
            for (const QString &line : lines) {
                address.drawVertical(p, line, QPointF(x, 60));
                x -= 18;
            }
            x = 160;
            for (const QString &line : nameLines(c)) {
                name.drawVertical(p, line, QPointF(x, 70));
                x -= 24;
            }
            const QString code = c->printLocation().postCode().remove(QLatin1Char('-'));
            for (int i = 0; i < 7; ++i) {
                const QRectF box(125 + i * 20, 20, 17, 26);
                p.drawRect(box);
                if (i < code.size())
                    digits.drawVertical(p, code.mid(i, 1), box.center() - QPointF(0, 10));
            }
            double advance = 0;
            const QString barcode = KTDEAutoCustomerBarcode::barcodeStringForContact(c);
            for (const QRectF &bar : KTDECustomerBarcode::barRects(barcode, {}, &advance))
                p.fillRect(bar.translated(40, 380), Qt::black);
        });
    }
    state.counters["pages"] = 1000;
    state.counters["pdf_MB"] = QFileInfo(dir.filePath(QStringLiteral("baseline.pdf"))).size() / 1048576.0;
    state.counters["maxrss_MB"] = maxRssMB();
}
BENCHMARK(BM_Postcards1000Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pages with nothing but plain QPainter text: the floor of a
// 1,000-page PDF run.
void BM_Postcards1000BarePageLoop(benchmark::State &state)
{
    Book &b = book(1000);
    QTemporaryDir dir;
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(12);
    for (auto _ : state) {
        writePostcardPages(dir.filePath(QStringLiteral("bare.pdf")), b.contacts, [&](QPainter &p, ContactXMLItem *c) {
            p.setFont(font);
            p.drawText(QPointF(125, 40), c->printLocation().postCode());
            double y = 80;
            for (const QString &line : c->printLocation().addressesWithin(3)) {
                p.drawText(QPointF(30, y), line);
                y += 16;
            }
            for (const QString &line : nameLines(c)) {
                p.drawText(QPointF(30, y), line);
                y += 16;
            }
        });
    }
    state.counters["pages"] = 1000;
    state.counters["maxrss_MB"] = maxRssMB();
}
BENCHMARK(BM_Postcards1000BarePageLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// One card of a design with many text areas: the cost per item must stay
// the same however many there are (the complexity Google Benchmark fits
// should come out linear).
void BM_OneCardWithManyItems(benchmark::State &state)
{
    Book &b = book(1000);
    app();
    KTDEDocument design;
    DesignFixtures::Options options;
    options.extraTextAreas = int(state.range(0));
    DesignFixtures::fill(design, options);
    QTemporaryDir dir;
    const QList<ContactXMLItem *> one{b.contacts.first()};
    for (auto _ : state) {
        vp::Error error;
        int pages = 0;
        if (!KTDEPrintSetup::printToPdf(design, one, dir.filePath(QStringLiteral("many.pdf")), &error, &pages))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
    }
    state.SetComplexityN(state.range(0));
    state.counters["maxrss_MB"] = maxRssMB();
}
BENCHMARK(BM_OneCardWithManyItems)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Labels1000OnSheets(benchmark::State &state)
{
    Book &b = book(1000);
    auto design = postcard(DesignFixtures::Kind::Labels);
    QTemporaryDir dir;
    for (auto _ : state) {
        int sheets = 0;
        vp::Error error;
        if (!KTDEPrintSetup::printToPdf(*design, b.contacts, dir.filePath(QStringLiteral("labels.pdf")), &error, &sheets))
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
        state.counters["sheets"] = sheets;
    }
    state.counters["maxrss_MB"] = maxRssMB();
}
BENCHMARK(BM_Labels1000OnSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

// A progress panel that runs its own event loop, without a window.
class LoopPanel : public KTDEProgressPanel {
public:
    int runModal(const QString &, double, double) override
    {
        m_result = 1;
        m_loop.exec();
        return m_result;
    }
    void setCaption(const QString &) override {}
    void setProgress(double v) override { m_progress = v; }
    double progress() const override { return m_progress; }
    void dialogEnd(int result, bool) override
    {
        m_result = result;
        m_loop.quit();
    }
    bool isCancelled() const override { return m_result == 0; }

private:
    QEventLoop m_loop;
    int m_result = 1;
    double m_progress = 0;
};

void BM_WriteBack10000Contacts(benchmark::State &state)
{
    Book &b = book(10000);
    KTDEPrintMarkChoice choice;
    choice.isSetPrintStatusPrinted = true;
    choice.isSetHistory = true;
    choice.selectedYear = 2024;
    choice.selectedCategoryName = QStringLiteral("年賀状");
    choice.selectedHistoryValue = 2;
    vp::UndoManager *undo = b.source->undoManager();
    for (auto _ : state) {
        LoopPanel panel;
        auto setter = KTDEPrintStatusAndHistorySetter::setter();
        benchmark::DoNotOptimize(setter->runModalWindow(panel, choice, undo, b.contacts));
        state.PauseTiming();
        undo->undo(); // back to the book as it was, for the next run
        state.ResumeTiming();
    }
    state.counters["contacts"] = 10000;
    state.counters["maxrss_MB"] = maxRssMB();
}
BENCHMARK(BM_WriteBack10000Contacts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
