// Generated address books printed one page per addressee, vertical and
// horizontal, read back from the PDF with pdftotext -bbox: every character
// of the address stands in its line (columns right to left, characters top
// to bottom in vertical writing; lines top to bottom, characters left to
// right in horizontal writing), and every postal-code digit in its box.
#include "AddressBookFixture.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Print/LabelSheet.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrintJob.h"
#include "Platform/Print/PrintOperation.h"
#include "Platform/Print/PrintPauses.h"

#include <algorithm>
#include <cmath>

namespace {

using layoutitems::Fixture;
using layoutitems::PdfChar;

// The characters the engine placed, in order, as the PDF reads them back
// (hyphens drawn in their vertical form read as the prolonged sound mark).
QString placedText(const KTDELayoutCore &engine)
{
    QString s;
    const KTVector &a = engine.layoutArray();
    for (size_t i = 0; i < a.size(); ++i) {
        // An upright group takes two entries: the control entry's aux2 and the next entry's kind
        // each pack two UTF-16 units, high half first, and a zero half is empty. The text 12-3
        // reads back as '1' and '2' from aux2, then '-' and '3' from the next kind. The size check
        // keeps the look-ahead inside the array.
        if (a[i].kind == 0 && a[i].ctrl.code == AtLayUprightGroup && i + 1 < a.size()) {
            for (quint32 packed : {a[i].ctrl.aux2, a[i + 1].kind})
                for (quint32 u : {packed >> 16, packed & 0xFFFF})
                    if (u)
                        s += QChar(char16_t(u));
            // Steps past the group's second entry; read again on its own, its packed kind would
            // pass for a two-unit character.
            ++i;
        } else if (a[i].kind > 0xFFFF) {
            // A kind above 0xFFFF is two UTF-16 units in one number, such as a surrogate pair:
            // 0xD83DDE00 gives D83D, then DE00, together one emoji.
            s += QChar(char16_t(a[i].kind >> 16));
            s += QChar(char16_t(a[i].kind & 0xFFFF));
        } else if (a[i].kind) {
            // Entries of kind 0 that open no group, such as a font size, match no branch and add
            // nothing.
            s += QChar(char16_t(a[i].kind));
        }
    }
    return s;
}

// The same, one string a column (vertical layouts) or a line: entries of one
// column share their cells' centre across the column.
QStringList placedColumns(const KTDELayoutCore &engine)
{
    QStringList columns;
    double at = -1e9;
    const KTVector &a = engine.layoutArray();
    for (size_t i = 0; i < a.size(); ++i) {
        QString s;
        QRectF cell(a[i].rect.left, a[i].rect.top, a[i].rect.width(), a[i].rect.height());
        if (a[i].kind == 0 && a[i].ctrl.code == AtLayUprightGroup && i + 1 < a.size()) {
            for (quint32 packed : {a[i].ctrl.aux2, a[i + 1].kind})
                for (quint32 u : {packed >> 16, packed & 0xFFFF})
                    if (u)
                        s += QChar(char16_t(u));
            ++i;
            // A group's place is read from its second entry, so the cell taken from the control
            // entry is replaced after the step.
            cell = QRectF(a[i].rect.left, a[i].rect.top, a[i].rect.width(), a[i].rect.height());
        } else if (a[i].kind > 0xFFFF) {
            s += QChar(char16_t(a[i].kind >> 16));
            s += QChar(char16_t(a[i].kind & 0xFFFF));
        } else if (a[i].kind) {
            s += QChar(char16_t(a[i].kind));
        }
        // Entries without text are left before their rectangle counts, so a control between two
        // characters cannot start a new column.
        if (s.isEmpty())
            continue;
        // The centre is compared with that of the character before, not with the column's first,
        // so small shifts along a column do not split it, while a jump of more than 1 does. The
        // empty check opens the first column whatever value "at" starts with.
        if (columns.isEmpty() || std::abs(cell.center().x() - at) > 1)
            columns.append(QString());
        at = cell.center().x();
        columns.last() += s;
    }
    return columns;
}

// Meant for both sides of a comparison: plain spaces go, and the prolonged sound mark, the
// full-width hyphen and the ASCII hyphen become one character. "タワー 1-2" turns into "タワ－1－2", so a
// long vowel and a hyphen count as equal afterwards. Ideographic spaces stay.
QString normalized(QString s)
{
    s.remove(QLatin1Char(' '));
    for (QChar &c : s)
        if (c == QChar(u'ー') || c == QChar(0xFF0D) || c == QChar(u'-'))
            c = QChar(0xFF0D);
    return s;
}

// Words inside a rectangle, read as lines: vertical writing groups them into
// columns right to left and reads each top to bottom.
QString readLines(const QList<PdfChar> &words, const QRectF &area, bool vertical, double pitch)
{
    QList<PdfChar> in;
    // A character belongs to the area by its centre, with a slack of 1 on each side, so a glyph
    // box that sticks out over the edge is still read.
    for (const PdfChar &w : words)
        if (area.adjusted(-1, -1, 1, 1).contains(w.box.center()))
            in.append(w);
    std::sort(in.begin(), in.end(), [&](const PdfChar &a, const PdfChar &b) {
        // Dividing by the pitch and rounding gives each line a whole number, which keeps the
        // ordering consistent where a "nearly equal" test would not be transitive. With pitch 18,
        // centres at x 200 and 182 become 11 and 10, and the larger, right-hand column comes
        // first. The pitch has to be close to the line spacing, or characters of one line get
        // different numbers.
        if (vertical) {
            const double ca = std::round(a.box.center().x() / pitch), cb = std::round(b.box.center().x() / pitch);
            return ca != cb ? ca > cb : a.box.top() < b.box.top();
        }
        const double ra = std::round(a.box.center().y() / pitch), rb = std::round(b.box.center().y() / pitch);
        return ra != rb ? ra < rb : a.box.left() < b.box.left();
    });
    QString s;
    for (const PdfChar &w : in)
        s += w.text;
    return s;
}

class GeneratedBook : public Fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes before the first use of the inherited ctx.
        Fixture::SetUp();
        AddressBookFixture::Options o;
        o.contacts = 36;
        o.history = false;
        AddressBookFixture::fill(*ctx, o);
        // The list borrows the fetched objects and deletes none of them; an object of another
        // class is passed over by the cast.
        for (vp::ManagedObject *m : ctx->fetch(QStringLiteral("ContactXMLItem")))
            if (auto *c = dynamic_cast<ContactXMLItem *>(m))
                contacts.append(c);
        // A fatal failure in SetUp keeps the test body from running. The bound of 30 also leaves
        // room for contacts the tests skip, since they ask for more than 20 checked ones.
        ASSERT_GE(contacts.size(), 30);
    }
    QList<ContactXMLItem *> contacts;
};

TEST_F(GeneratedBook, EveryCharacterInItsLineAndEveryDigitInItsBox)
{
    for (const bool vertical : {true, false}) {
        KTDEAutoAddress address;
        address.setVertical(vertical);
        address.setAddress3ConvertType(KTDEAutoAddress::KTDEConvertNumberTypeConvertKumi);
        address.setPlexNumberHyphen(true);
        address.setBounds(vertical ? QRectF(110, 80, 110, 300) : QRectF(20, 80, 240, 110));
        KTDEAutoPostalCode zip;
        // The band covers y 24 to 52, clear of the address area that starts at 80 in both
        // directions, so digits of the postal code are not read as part of the address.
        zip.setBounds(QRectF(121, 24, 138, 28));
        QList<QString> expected;
        QList<QString> expectedZip;
        const auto pages = layoutitems::drawPagesAndRead(QSizeF(283.46, 419.53), int(contacts.size()),
                                                         [&](QPainter &p, int i) {
                                                             address.drawForContact(p, contacts[i]);
                                                             zip.drawForContact(p, contacts[i]);
                                                             // Each item is laid out once more on a one-pixel
                                                             // image, whose picture is dropped: the aim is the
                                                             // layout this leaves in the item's engine for
                                                             // placedText. The painter is declared after the
                                                             // image and so ends before it. One entry is appended
                                                             // a call, which lets expected[i] pair with page i.
                                                             address.state().setContactXMLItem(contacts[i]);
                                                             QImage scratch(1, 1, QImage::Format_ARGB32);
                                                             QPainter q(&scratch);
                                                             address.drawItem(q, nullptr, false);
                                                             zip.state().setContactXMLItem(contacts[i]);
                                                             zip.drawItem(q, nullptr, false);
                                                             expected.append(placedText(address.autoLayouter()));
                                                             expectedZip.append(placedText(zip.autoLayouter()));
                                                         });
        // Skipping returns from the test at once, so the other writing direction is not tried
        // either.
        if (pages.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_EQ(pages.size(), contacts.size());
        AtRect boxes[7];
        const QRectF zb = zip.bounds();
        // The frame is given as top, left, bottom, right, here 24, 121, 52, 259, and not in
        // QRectF's order of left, top, width, height.
        ASSERT_TRUE(zip.autoLayouter().CalcZipFrame({zb.top(), zb.left(), zb.bottom(), zb.right()}, boxes, nullptr,
                                                    nullptr, nullptr, nullptr));
        int checked = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const double pitch = vertical ? 18 : 18;
            const QString read = readLines(pages[i], address.bounds(), vertical, pitch);
            EXPECT_EQ(normalized(read), normalized(expected[i])) << "contact " << i << (vertical ? " vertical" : "");
            if (qEnvironmentVariableIsSet("VP_DEBUG_LAYOUT"))
                qInfo("%s | %s", qPrintable(read), qPrintable(expectedZip[i]));
            // An empty page matches an empty layout, so only contacts with placed text count
            // towards the minimum below.
            if (!expected[i].isEmpty())
                ++checked;
            // Digits one per box, in order.
            QList<PdfChar> digits;
            for (const PdfChar &w : pages[i])
                if (zb.contains(w.box.center()))
                    digits.append(w);
            std::sort(digits.begin(), digits.end(),
                      [](const PdfChar &a, const PdfChar &b) { return a.box.left() < b.box.left(); });
            QString zipRead;
            for (int k = 0; k < digits.size(); ++k) {
                zipRead += digits[k].text;
                // The guard keeps k inside the seven boxes. An eighth digit is still added to
                // zipRead, so the comparison after the loop reports it, as it does a missing one.
                if (k < 7) {
                    const QRectF box(boxes[k].left, boxes[k].top, boxes[k].width(), boxes[k].height());
                    EXPECT_TRUE(box.contains(digits[k].box.center())) << "contact " << i << " digit " << k;
                }
            }
            EXPECT_EQ(zipRead, expectedZip[i]) << "contact " << i;
        }
        EXPECT_GT(checked, 20);
    }
}

// The expected order comes from the contact's own fields here, not from the engine: surname, then
// given name, with the honorific at the end of the line.
TEST_F(GeneratedBook, HonorificFollowsTheNameInItsLine)
{
    for (const bool vertical : {true, false}) {
        KTDEAutoName name;
        name.setVertical(vertical);
        name.setBounds(vertical ? QRectF(60, 40, 140, 340) : QRectF(20, 120, 240, 160));
        const auto pages = layoutitems::drawPagesAndRead(QSizeF(283.46, 419.53), int(contacts.size()),
                                                         [&](QPainter &p, int i) { name.drawForContact(p, contacts[i]); });
        if (pages.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        int checked = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QString last = contacts[i]->valueForKey(QStringLiteral("lastName")).toString();
            const QString first = contacts[i]->valueForKey(QStringLiteral("firstName")).toString();
            QString honorific = contacts[i]->valueForKey(QStringLiteral("honorificName")).toString();
            // A contact without an honorific is expected to be printed with 様.
            if (honorific.isEmpty())
                honorific = QStringLiteral("様");
            // These contacts give no surname to look for or no honorific to expect; the surname
            // test also makes last.at(0) valid further down.
            if (last.isEmpty() || honorific.startsWith(QChar(u'無')))
                continue;
            // The line holding the surname's first character, read in writing order.
            QList<PdfChar> words = pages[i];
            // The first word that begins like the surname fixes the line: its x centre in vertical
            // writing, its y centre in horizontal writing. Words whose centre lies within 4 of it
            // are taken as the same line.
            const auto anchor = std::find_if(words.begin(), words.end(),
                                             [&](const PdfChar &w) { return w.text.startsWith(last.at(0)); });
            ASSERT_NE(anchor, words.end()) << "contact " << i;
            const double key = vertical ? anchor->box.center().x() : anchor->box.center().y();
            QList<PdfChar> line;
            for (const PdfChar &w : words) {
                EXPECT_TRUE(name.bounds().adjusted(-1, -1, 1, 1).contains(w.box.center())) << qPrintable(w.text);
                if (std::abs((vertical ? w.box.center().x() : w.box.center().y()) - key) < 4)
                    line.append(w);
            }
            std::sort(line.begin(), line.end(), [&](const PdfChar &a, const PdfChar &b) {
                return vertical ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
            });
            QString text;
            for (const PdfChar &w : line)
                text += w.text;
            const qsizetype at = text.indexOf(last);
            ASSERT_GE(at, 0) << qPrintable(text);
            EXPECT_TRUE(text.endsWith(honorific)) << qPrintable(text) << " contact " << i;
            if (!first.isEmpty()) {
                // A given name that is not found gives -1 and fails too, as "at" is 0 or more.
                EXPECT_GT(text.indexOf(first, at), at) << qPrintable(text);
            }
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}

} // namespace

// Printed through the print run, the PDF's own text layer reads every
// column of a vertical address and name block whole, top to bottom, as the
// engine placed it (a plain pdftotext, as a user's search or copy reads it).
TEST_F(GeneratedBook, PrintedColumnsReadInWritingOrder)
{
    KTDEAutoAddress address;
    address.setVertical(true);
    address.setAddress3ConvertType(KTDEAutoAddress::KTDEConvertNumberTypeConvertKumi);
    address.setBounds(QRectF(150, 80, 110, 300));
    KTDEAutoName name;
    name.setVertical(true);
    name.setBounds(QRectF(40, 60, 100, 330));
    // The page source keeps references, so the contacts and both items must outlive the print
    // operation that draws from it.
    class Cards : public vp::PageSource {
    public:
        Cards(QList<ContactXMLItem *> &c, KTDEAutoAddress &a, KTDEAutoName &n) : contacts(c), address(a), name(n) {}
        int pageCount() const override { return int(contacts.size()); }
        bool drawPage(QPainter &p, const vp::PageContext &c, vp::Error *) override
        {
            // Pages are counted from 1, contacts from 0.
            address.drawForContact(p, contacts[c.page - 1]);
            name.drawForContact(p, contacts[c.page - 1]);
            return true;
        }
        QList<ContactXMLItem *> &contacts;
        KTDEAutoAddress &address;
        KTDEAutoName &name;
    } cards(contacts, address, name);
    vp::PrintInfo info;
    info.paperSize = QSizeF(283.46, 419.53);
    vp::PrintOperation op(cards, info);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    vp::Error error;
    ASSERT_TRUE(op.runToPdf(pdf, &error)) << qPrintable(error.localizedDescription());
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A program that cannot be started also makes the wait return false, so a machine without the
    // tool skips instead of failing.
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // pdftotext ends each page with a form feed, so the split leaves an empty string after the
    // last page; hence "at least" and not "equal".
    const QStringList pages = QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), contacts.size());
    int checked = 0;
    for (int i = 0; i < contacts.size(); ++i) {
        // Printing leaves the engines with one contact's layout at most, so each contact is laid
        // out again to get its columns.
        address.state().setContactXMLItem(contacts[i]);
        name.state().setContactXMLItem(contacts[i]);
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter q(&scratch);
        address.drawItem(q, nullptr, false);
        name.drawItem(q, nullptr, false);
        // Without its line ends the page is one long string. The search below then demands that
        // each column stands in it unbroken, but says nothing about the order of the columns among
        // themselves.
        const QString page = normalized(QString(pages[i]).remove(QRegularExpression(QStringLiteral("\\s"))));
        const QStringList columns = placedColumns(address.autoLayouter()) + placedColumns(name.autoLayouter());
        if (columns.isEmpty())
            continue;
        for (const QString &column : columns)
            EXPECT_TRUE(page.contains(normalized(column))) << "contact " << i << ": " << qPrintable(page) << " | "
                                                           << qPrintable(column);
        ++checked;
    }
    EXPECT_GT(checked, 20);
}
