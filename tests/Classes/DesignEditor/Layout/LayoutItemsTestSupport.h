// Shared set-up of the automatic item tests: fonts and an offscreen
// application, private settings, an address-book context to make contacts
// in, and PDF output read back character by character with pdftotext -bbox.
#pragma once

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace layoutitems {

inline QGuiApplication *application()
{
    // The application object keeps references to argc and argv for as long as it lives, so they
    // are static rather than local.
    static int argc = 1;
    static char name[] = "layoutitems_test";
    static char *argv[] = {name, nullptr};
    // Made on the first call and then shared by all tests of the program, since Qt allows one
    // application object at a time. It is not deleted and lasts until the process ends.
    static QGuiApplication *app = [] {
        vp::initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

// Gives each test its own settings directory and its own contact store, so nothing a test writes
// reaches the next one.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        // The variable has to be set before the reset, so that the fresh defaults are looked up in
        // the new directory.
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        ctx = std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    }
    ContactXMLItem *contact(const QString &location, const QString &postCode, const QString &line1,
                            const QString &line2 = {}, const QString &line3 = {})
    {
        auto *c = ContactXMLItem::insertInManagedObjectContext(ctx.get());
        c->setValueForKey(location, QStringLiteral("defaultPrintTargetLocation"));
        // The location chooses which set of address fields is filled: 自宅 the home ones, 会社 the
        // office ones. Anything else, an empty location included, goes to the etc fields.
        const QString prefix = location == QStringLiteral("自宅")   ? QStringLiteral("home")
                               : location == QStringLiteral("会社") ? QStringLiteral("office")
                                                                     : QStringLiteral("etc");
        c->setValueForKey(postCode, prefix + QStringLiteral("PostCode"));
        c->setValueForKey(line1, prefix + QStringLiteral("AddressLine1"));
        c->setValueForKey(line2, prefix + QStringLiteral("AddressLine2"));
        c->setValueForKey(line3, prefix + QStringLiteral("AddressLine3"));
        return c;
    }
    QTemporaryDir dir;
    // Declared after the directory and so destroyed before it. The contacts are made in this
    // context, and tests use the plain pointers without freeing them.
    std::unique_ptr<vp::ManagedObjectContext> ctx;
};

// One word as pdftotext reports it, which can be several characters long, with its box in points
// from the top left of the page.
struct PdfChar {
    QString text;
    QRectF box;
};

// Draws pages into a PDF (one call of draw per page) and reads every word
// back with its box, per page. Empty when pdftotext is missing.
inline QList<QList<PdfChar>> drawPagesAndRead(const QSizeF &pageSize, int pages,
                                              const std::function<void(QPainter &, int)> &draw,
                                              const QString &keepAs = {})
{
    // Removed with its contents on return; a path in keepAs puts the PDF elsewhere, so that it can
    // be looked at afterwards.
    QTemporaryDir tmp;
    const QString pdf = keepAs.isEmpty() ? tmp.filePath(QStringLiteral("out.pdf")) : keepAs;
    {
        // The writer and painter live in their own block because the PDF is complete only once
        // both are gone, and pdftotext must not start before that.
        QPdfWriter w(pdf);
        // At 72 dots per inch one drawing unit is one point, so the boxes read back compare
        // directly with the bounds of an item.
        w.setResolution(72);
        w.setPageSize(QPageSize(pageSize, QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        for (int i = 0; i < pages; ++i) {
            // The writer already begins with an open page, so a new one is started only between
            // pages.
            if (i > 0)
                w.newPage();
            draw(p, i);
        }
    }
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Also false when the program could not be started, which is how a missing pdftotext ends in
    // an empty list.
    if (!proc.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    QList<QList<PdfChar>> out;
    static const QRegularExpression page(QStringLiteral("<page[^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto pit = page.globalMatch(html);
    while (pit.hasNext()) {
        const QString body = pit.next().captured(1);
        QList<PdfChar> words;
        auto it = re.globalMatch(body);
        while (it.hasNext()) {
            auto m = it.next();
            words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        // A page without words is still added as an empty list, which keeps the index equal to the
        // page number.
        out.append(words);
    }
    return out;
}

// Draws one item on a postcard page and reads its words back; every word
// must lie within the item's bounds grown by slack. Empty (and *read false)
// when pdftotext is missing.
template <typename Item>
inline QString drawItemAndReadInside(Item &item, double slack, const QString &where, bool *read)
{
    // The size in points of a card of 100 by 148 mm.
    const auto pages = drawPagesAndRead(QSizeF(283.46, 419.53), 1,
                                        [&](QPainter &p, int) { item.drawItem(p, nullptr, false); });
    *read = !pages.isEmpty();
    QString all;
    if (!*read)
        return all;
    for (const auto &w : pages.first()) {
        // The words are joined without a separator, in the order pdftotext gives them.
        all += w.text;
        // The centre of the word's box is what is tested, so its edges may reach further out than
        // the slack. A failure is recorded and the remaining words are still read.
        EXPECT_TRUE(item.bounds().adjusted(-slack, -slack, slack, slack).contains(w.box.center()))
            << qPrintable(w.text) << " " << qPrintable(where);
    }
    return all;
}

} // namespace layoutitems
