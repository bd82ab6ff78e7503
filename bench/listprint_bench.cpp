// Contact-list printing: prepare() of the print document for 1,000, 5,000
// and 20,000 contacts with 20 columns (plain, with syllabary sections, and a
// gift printout of 5 entries a contact), the render of one preview page to
// PDF, the appendix wrap against a greedy QTextLayout break, and whole
// printouts to PDF from 1,000 to 100,000 contacts with each run's own peak.
#include "../tools/addressbook-fixtures/AddressBookFixture.h"
#include "BenchResources.h"
#include "PeakMemory.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/ListPrint/KTCMContactListPrintView.h"
#include "Classes/ContactManager/ListPrint/KTCMListPrintSetup.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintText.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintOperation.h"

#include <QApplication>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Times the contact-list printout on generated address books, stage by stage: laying out the
// document, drawing one page, writing the whole list to PDF, and wrapping one long text. book()
// builds and caches a book per size, job() turns a kind number into print settings, and the list
// benchmarks hand both to the print classes before their timed loops start. app() has to run
// before fonts or books are used: book() calls it on a cache miss, and the wrap benchmarks, which
// need no book, call it themselves.
void app()
{
    static int argc = 1;
    static char name[] = "listprint_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        // Runs once, on the first call. The platform variable has to be set before QApplication is
        // constructed, since the platform plugin is chosen there; a value already in the
        // environment is kept.
        setUpResources();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        auto *application = new QApplication(argc, argv);
        registerContactListPane();
        return application;
    }();
    (void)a;
}

// A generated book of n contacts, each with 5 gifts, opened as the window opens it.
KTCMAddressBook &book(int n)
{
    // Kept to the end of the process and never destroyed: the books would
    // otherwise be destroyed at exit after the notification centre they
    // unregister from.
    static auto &books = *new std::map<int, std::unique_ptr<KTCMAddressBook>>;
    // Benchmarks of the same size share one book, for example the three kinds of BM_Prepare at
    // 1,000 contacts and the preview page, so a benchmark that changed its book would alter the
    // later ones.
    auto it = books.find(n);
    if (it != books.end())
        return *it->second;
    app();
    const QString path = workDir().filePath(QStringLiteral("book%1.vrb29").arg(n));
    AddressBookFixture::Options o;
    o.contacts = n;
    o.history = false;
    AddressBookFixture::write(KTCMContactListMigrationManager::managedObjectModelForVersion(18), 18, path, o);
    auto b = std::make_unique<KTCMAddressBook>();
    vp::Error e;
    b->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e);
    b->setupAfterLoad();
    vp::ManagedObjectContext *context = b->managedObjectContext();
    for (ContactXMLItem *c : b->contacts())
        for (int g = 0; g < 5; ++g) {
            // Amounts run from 3000 to 3004 and dates step by 86400 seconds, one day, so a
            // contact's five gifts differ in both. A book of 20,000 contacts gains 100,000 objects
            // here.
            vp::ManagedObject *gift = context->insertNewObject(QStringLiteral("HistoryGiftItem"));
            gift->setValueForKey(QStringLiteral("お中元"), QStringLiteral("eventName"));
            gift->setValueForKey(QStringLiteral("そうめん"), QStringLiteral("name"));
            gift->setValueForKey(3000 + g, QStringLiteral("amount"));
            gift->setValueForKey(qint64(700000000 + g * 86400), QStringLiteral("dateData"));
            gift->setToOne(QStringLiteral("contactXMLItem"), c);
        }
    return *books.emplace(n, std::move(b)).first->second;
}

// The order matters: the gift job keeps the first 15 and swaps the last five, folder to
// lastUpdate, for kGiftColumns.
const QStringList kColumns = {
    u"index"_qs,       u"checkMark"_qs,        u"printStatus"_qs,  u"compName"_qs,      u"compNamePronunciation"_qs,
    u"jointNameItems"_qs, u"organizationName"_qs, u"departmentLine"_qs, u"jobTitle"_qs,   u"postCode"_qs,
    u"addressLine"_qs, u"phoneItems"_qs,       u"eMailItems"_qs,   u"homePhoneItems"_qs, u"officePhoneItems"_qs,
    u"folder"_qs,      u"dateOfBirth"_qs,      u"constellation"_qs, u"memoLine1"_qs,     u"lastUpdate"_qs};
const QStringList kGiftColumns = {u"giftDate"_qs, u"giftEventName"_qs, u"giftCategory"_qs,
                                  u"giftName"_qs, u"giftAmount"_qs};

struct Job {
    KTCMPrintOption option;
    KTCMContactListPrintSetting setting;
    std::optional<KTCMPrintHistoryQuery> filter;
};

Job job(KTCMAddressBook &b, int kind)
{
    Job j{KTCMPrintOption(), KTCMContactListPrintSetting(&b), std::nullopt};
    QStringList columns = kColumns;
    if (kind == 2) {
        // 15 + 5 keeps the gift printout at 20 columns like the other kinds, so a difference in
        // time does not come from the column count.
        columns = columns.mid(0, 15) + kGiftColumns;
        for (qsizetype i = 0; i < j.setting.presets().size(); ++i)
            if (j.setting.presets().at(i).presetType() == KTCMContactListPrintSettingPreset::HistoryGift)
                j.setting.setSelectedPresetIndex(i);
        j.filter = KTCMPrintHistoryQuery{{}, {}, KTCMContactListPrintSettingPreset::HistoryGift};
    }
    j.setting.setDisplayItems(j.setting.dispItemsFromIdentifiersForUserPreset(columns));
    // Kind 2 gets style 0 like the plain list, so the gift printout has no syllabary sections.
    j.option.setPrintStyleTypeValue(kind == 1 ? 1 : 0);
    return j;
}

// Arguments: contacts; kind 0 plain, 1 syllabary sections, 2 gifts.
void BM_Prepare(benchmark::State &state)
{
    KTCMAddressBook &b = book(int(state.range(0)));
    const Job j = job(b, int(state.range(1)));
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Landscape);
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, b.managedObjectContext());
    qsizetype pages = 0;
    for (auto _ : state) {
        // A new document per pass makes prepare() start afresh instead of meeting the pages of the
        // last pass. Constructing it and calling the setters therefore count in the measured time.
        KTCMPrintDocument d(&b, info);
        d.setPrintOption(j.option);
        d.setPrintSetting(j.setting);
        d.setTargetGroup(all);
        d.setPrintFilter(j.filter);
        benchmark::DoNotOptimize(d.prepare());
        pages = d.pageCount();
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_Prepare)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One preview page: the page of a prepared 1,000-contact printout drawn to PDF.
void BM_PreviewPageRender(benchmark::State &state)
{
    KTCMAddressBook &b = book(1000);
    const Job j = job(b, 0);
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Landscape);
    vp::Error error;
    auto d = KTCMListPrintSetup::prepareDocument(
        &b, j.option, j.setting,
        KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, b.managedObjectContext()), info, &error);
    KTCMContactListPrintView view(d);
    const QString path = workDir().filePath(QStringLiteral("page.pdf"));
    // Reports one page however long the list is, which limits the print operation to a single
    // page. Drawing is passed on unchanged to the view, which has to outlive this wrapper because
    // it is held by reference.
    class OnePage : public vp::PageSource {
    public:
        explicit OnePage(vp::PageSource &s) : m_s(s) {}
        int pageCount() const override { return 1; }
        bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *e) override { return m_s.drawPage(p, c, e); }
        vp::PageSource &m_s;
    } one(view);
    for (auto _ : state) {
        vp::PrintOperation operation(one, info);
        benchmark::DoNotOptimize(operation.runToPdf(path));
    }
}
BENCHMARK(BM_PreviewPageRender)->Unit(benchmark::kMillisecond);

// The whole printout of 1,000, 10,000 and 100,000 contacts to PDF, once
// each, through the program's path (prepare, then the print run): the run's
// memory against the book already open (peak_MB, run_MB; ratio_peak against
// 1,000).
void BM_ListToPdfAtScale(benchmark::State &state)
{
    const int n = int(state.range(0));
    KTCMAddressBook &b = book(n);
    const Job j = job(b, 0);
    const vp::PrintInfo info = KTCMListPrintSetup::printInfoForOrientation(QPageLayout::Landscape);
    GroupInfItem *all = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, b.managedObjectContext());
    const QString path = workDir().filePath(QStringLiteral("list.pdf"));
    // Created once the book, the settings and the group exist, so that their memory belongs to the
    // baseline and not to the run.
    const bench_memory::PeakOfRun peak;
    qsizetype pages = 0;
    for (auto _ : state) {
        vp::Error error;
        auto d = KTCMListPrintSetup::prepareDocument(&b, j.option, j.setting, all, info, &error);
        // The null test comes first so that printToPdf is not given an empty document.
        // SkipWithError does not leave the loop by itself; without the break, a failed prepare
        // would go on to call pageCount() through the null d.
        if (!d || !KTCMListPrintSetup::printToPdf(d, path, &error)) {
            state.SkipWithError(error.localizedDescription().toUtf8().constData());
            break;
        }
        pages = d->pageCount();
    }
    peak.report(state, "list", n);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ListToPdfAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

const QString &appendix()
{
    static const QString text = [] {
        QString t;
        // The sentence is 36 UTF-16 units long, so six copies give 216 and the seventh 252, which
        // is then cut to 250. Each copy holds 𠮷, a surrogate pair of two units that a line break
        // must not split; the cut falls 34 units into the last copy, well past the pair.
        while (t.size() < 250)
            t += QStringLiteral("備考：毎年お歳暮を贈る。𠮷野さんの紹介で知り合い、趣味は釣りとゴルフ。");
        return t.left(250);
    }();
    return text;
}

void BM_AppendixWrap(benchmark::State &state)
{
    app();
    // Text, font and the width of 120 are the same in BM_AppendixWrapTextLayout; change them in
    // both or the two times no longer compare.
    const QFont font = KTCMPrintOption().font();
    for (auto _ : state)
        benchmark::DoNotOptimize(KTCMPrintPageItem::wrapAppendixTexts({appendix()}, 120, font, 99));
}
BENCHMARK(BM_AppendixWrap)->Unit(benchmark::kMicrosecond);

// The same greedy break by QTextLayout, anywhere between graphemes.
void BM_AppendixWrapTextLayout(benchmark::State &state)
{
    app();
    QFont font = KTCMPrintOption().font();
    for (auto _ : state) {
        QTextLayout layout(appendix(), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        // createLine() starts where the previous line ended, which setLineWidth() decides, so the
        // width has to be set before the next call. An invalid line means the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(120);
            ++lines;
        }
        layout.endLayout();
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_AppendixWrapTextLayout)->Unit(benchmark::kMicrosecond);

} // namespace
