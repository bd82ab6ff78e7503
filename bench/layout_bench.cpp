// The address layout: layout and drawing per addressee of the recipient
// address, name and postal-code items together into a PDF page (real fonts,
// generated address book), the memory that takes over 100 and 1,000
// contacts, the sender block, the single field's shrink-to-fit, and QR codes
// of version 10-H and 40-L.
#include "AddressBookFixture.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/QREncode.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <thread>
#include <string>

namespace {

QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "layout_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VARNO_RESOURCES", VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources");
        // Private settings: the sender benchmark stores a sender list.
        static QTemporaryDir settings;
        qputenv("VARNO_CONFIG_HOME", settings.path().toUtf8());
        vp::initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return a;
}

struct Book {
    std::unique_ptr<vp::ManagedObjectContext> ctx;
    QList<ContactXMLItem *> contacts;
};

Book &book()
{
    static Book *b = [] {
        auto *bk = new Book;
        bk->ctx = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
        AddressBookFixture::Options o;
        o.contacts = 1000;
        o.history = false;
        AddressBookFixture::fill(*bk->ctx, o);
        for (vp::ManagedObject *m : bk->ctx->fetch(QStringLiteral("ContactXMLItem")))
            if (auto *c = dynamic_cast<ContactXMLItem *>(m))
                bk->contacts.append(c);
        return bk;
    }();
    return *b;
}

// A postcard-sized PDF written into memory, one page per card.
class PostcardPdf {
public:
    PostcardPdf() : m_open(m_out.open(QIODevice::WriteOnly)), m_writer(&m_out)
    {
        m_writer.setResolution(72);
        m_writer.setPageSize(QPageSize(QSizeF(283.46, 419.53), QPageSize::Point));
        m_painter.begin(&m_writer);
    }
    QPainter &painter() { return m_painter; }
    void newPage() { m_writer.newPage(); }
    // Ends the document; its size in bytes.
    qint64 finish()
    {
        m_painter.end();
        return m_open ? m_out.size() : 0;
    }

private:
    QBuffer m_out;
    bool m_open;
    QPdfWriter m_writer;
    QPainter m_painter;
};

void BM_RecipientBlockPerContactIntoPdf(benchmark::State &state)
{
    app();
    Book &b = book();
    const bool vertical = state.range(0) != 0;
    KTDEAutoAddress address;
    address.setVertical(vertical);
    address.setBounds(vertical ? QRectF(110, 80, 110, 300) : QRectF(20, 80, 240, 110));
    KTDEAutoName name;
    name.setVertical(vertical);
    name.setBounds(vertical ? QRectF(40, 80, 70, 320) : QRectF(20, 200, 240, 90));
    KTDEAutoPostalCode zip;
    zip.setBounds(QRectF(121, 24, 138, 28));
    PostcardPdf pdf;
    QPainter &p = pdf.painter();
    qsizetype i = 0;
    for (auto _ : state) {
        ContactXMLItem *c = b.contacts[i++ % b.contacts.size()];
        address.drawForContact(p, c);
        name.drawForContact(p, c);
        zip.drawForContact(p, c);
        pdf.newPage();
    }
    state.counters["pdf_bytes_per_contact"] = double(pdf.finish()) / double(std::max<qsizetype>(1, i));
}
BENCHMARK(BM_RecipientBlockPerContactIntoPdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The recipient block of 1,000 addressees laid out and drawn on worker
// threads, each with its own layout context and items (as a print run off the
// GUI thread would), against one thread.
void BM_RecipientBlock1000OnThreads(benchmark::State &state)
{
    app();
    Book &b = book();
    const int threads = int(state.range(0));
    {
        // Every contact read once here, so that the workers only read.
        KTDEAutoAddress address;
        KTDEAutoName name;
        QImage page(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&page);
        for (ContactXMLItem *c : b.contacts) {
            address.drawForContact(p, c);
            name.drawForContact(p, c);
        }
    }
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                KTDELayoutContext context;
                KTDEAutoAddress address;
                address.setVertical(true);
                address.setBounds(QRectF(110, 80, 110, 300));
                KTDEAutoName name;
                name.setVertical(true);
                name.setBounds(QRectF(40, 80, 70, 320));
                KTDEAutoPostalCode zip;
                zip.setBounds(QRectF(121, 24, 138, 28));
                QImage page(284, 420, QImage::Format_ARGB32_Premultiplied);
                QPainter p(&page);
                for (qsizetype i = t; i < 1000; i += threads) {
                    ContactXMLItem *c = b.contacts[i % b.contacts.size()];
                    address.drawForContact(p, c, &context);
                    name.drawForContact(p, c, &context);
                    zip.drawForContact(p, c, &context);
                }
            });
        for (std::thread &w : workers)
            w.join();
    }
    state.counters["cards_per_s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecipientBlock1000OnThreads)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when unreadable.
double statusKb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    return 0;
}

// Lays out and draws the recipient items for range(0) contacts into a PDF
// file (one page each) and reports how far the peak resident size rose over
// the run: flat memory means about the same figure for 100 and for 1,000.
void BM_RecipientBlockMemoryOverContacts(benchmark::State &state)
{
    app();
    Book &b = book();
    const qsizetype count = state.range(0);
    KTDEAutoAddress address;
    address.setVertical(true);
    address.setBounds(QRectF(110, 80, 110, 300));
    KTDEAutoName name;
    name.setVertical(true);
    name.setBounds(QRectF(40, 80, 70, 320));
    KTDEAutoPostalCode zip;
    zip.setBounds(QRectF(121, 24, 138, 28));
    QTemporaryDir dir;
    double growth = 0, pdfBytes = 0;
    for (auto _ : state) {
        // Resets the peak resident size to the current one (Linux 4.0 and later).
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusKb("VmRSS");
        const QString path = dir.filePath(QStringLiteral("run.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(283.46, 419.53), QPageSize::Point));
            QPainter p(&writer);
            for (qsizetype i = 0; i < count; ++i) {
                if (i > 0)
                    writer.newPage();
                ContactXMLItem *c = b.contacts[i % b.contacts.size()];
                address.drawForContact(p, c);
                name.drawForContact(p, c);
                zip.drawForContact(p, c);
            }
        }
        growth = statusKb("VmHWM") - before;
        pdfBytes = double(QFileInfo(path).size());
    }
    state.counters["peak_rss_growth_kB"] = growth;
    state.counters["pdf_kB"] = pdfBytes / 1024;
}
BENCHMARK(BM_RecipientBlockMemoryOverContacts)->Arg(100)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_SenderBlock(benchmark::State &state)
{
    app();
    const QVariantMap record{{QStringLiteral("LastName"), QStringLiteral("山田")},
                             {QStringLiteral("FirstName"), QStringLiteral("花子")},
                             {QStringLiteral("PostCode"), QStringLiteral("100-0005")},
                             {QStringLiteral("Address1"), QStringLiteral("東京都千代田区丸の内1-1-1")},
                             {QStringLiteral("Address2"), QStringLiteral("丸の内ビル5階")},
                             {QStringLiteral("Contact1"), QStringLiteral("03-1234-5678")},
                             {QStringLiteral("ContactTitle1"), QStringLiteral("電話")},
                             {QStringLiteral("JointName1"), QStringLiteral("一郎")},
                             {QStringLiteral("CompanyName"), QStringLiteral("山田商事")}};
    vp::UserDefaults::standard().setObject(QVariantList{record}, QStringLiteral("KTSenders"));
    KTDESender item;
    item.setSenderID(0);
    item.setVertical(state.range(0) != 0);
    item.setSetting(QStringLiteral("isPostCodePlaced"), false);
    item.setBounds(QRectF(10, 20, 120, 380));
    QImage img(300, 420, QImage::Format_ARGB32);
    QPainter p(&img);
    for (auto _ : state)
        item.drawForContact(p, nullptr);
}
BENCHMARK(BM_SenderBlock)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SingleFieldShrinkToFit(benchmark::State &state)
{
    app();
    Book &b = book();
    KTDESubitem item;
    item.setItemType(5003); // the whole address of the print location
    item.setFontSizeType(1);
    item.setFontSize(24);
    item.setBounds(QRectF(0, 0, 120, 24));
    QImage img(130, 30, QImage::Format_ARGB32);
    QPainter p(&img);
    qsizetype i = 0;
    for (auto _ : state)
        item.drawForContact(p, b.contacts[i++ % b.contacts.size()]);
}
BENCHMARK(BM_SingleFieldShrinkToFit)->Unit(benchmark::kMillisecond);

void BM_QRCode(benchmark::State &state)
{
    const int version = int(state.range(0)), level = int(state.range(1));
    QREncode probe;
    QByteArray data;
    while (true) {
        const QByteArray next = data + "MECARD:N:YAMADA,TARO;TEL:0312345678;";
        const int v = probe.getEncodeVersionWithData(next, level, -1);
        if (v == 0 || v > version)
            break;
        data = next;
    }
    for (auto _ : state) {
        QREncode e;
        benchmark::DoNotOptimize(e.encodeData(data, level, version, false, -1));
    }
}
BENCHMARK(BM_QRCode)->Args({10, QREncode::LevelH})->Args({40, QREncode::LevelL})->Unit(benchmark::kMillisecond);

// A sender's QR code on every card of a print run: drawn into a PDF page
// after page, as the print path draws it.
void BM_QRCodeItemPerCardIntoPdf(benchmark::State &state)
{
    app();
    KTDEQRCode q;
    q.setField(KTDEQRPayload::SenderName, QStringLiteral("山田太郎"));
    q.setField(KTDEQRPayload::SenderNamePronunciation, QStringLiteral("やまだたろう"));
    q.setField(KTDEQRPayload::Phone1, QStringLiteral("03-1234-5678"));
    q.setField(KTDEQRPayload::EMail1, QStringLiteral("taro@example.jp"));
    q.setBounds(QRectF(200, 330, 70, 70));
    PostcardPdf pdf;
    qsizetype pages = 0;
    for (auto _ : state) {
        q.drawItem(pdf.painter(), nullptr, false);
        pdf.newPage();
        ++pages;
    }
    const qint64 bytes = pdf.finish();
    if (q.image().isNull() || q.version() > 10)
        state.SkipWithError("the symbol was not drawn");
    state.counters["pdf_bytes_per_card"] = double(bytes) / double(std::max<qsizetype>(1, pages));
}
BENCHMARK(BM_QRCodeItemPerCardIntoPdf)->Unit(benchmark::kMillisecond);

} // namespace
