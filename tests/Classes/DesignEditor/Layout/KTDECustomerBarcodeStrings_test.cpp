// The barcode strings of many real addresses against the strings recorded in
// data/customer-barcode-strings.txt: postal codes and towns from the rows the
// shipped dictionaries were built from, with house numbers, floors, rooms and
// buildings written in the ways people write them, office codes, and codes
// given with another town. Any change to the look-ups or to the rules that
// turns one address's string into another shows here.
//
// VP_UPDATE_BARCODE_STRINGS=1 writes the file anew from what the code gives
// (after a change of the dictionaries' data that is meant to change it).
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDECustomerBarcode.h"
#include "LayoutItemsTestSupport.h"
#include "../../../TestSupport/PostalSourceRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace CB = KTDECustomerBarcode;

namespace {

using Row = test_support::PostalSourceRow;

// Every row of the postal-code data the dictionaries were built from.
const QList<Row> &sourceRows() { return test_support::postalSourceRows(); }

// The rest of an address after its town, as line 2 and line 3 take it.
struct Tail {
    const char *line2, *line3;
};
const Tail kTails[] = {
    {"", ""},
    {"1-2-3", ""},
    {"１丁目２番３号", ""},
    {"十二番地三号", ""},
    {"三丁目5-7", "グランドメゾン101号室"},
    {"2-10-5A棟", ""},
    {"3-2-1ABCビル5F", ""},
    {"12-3-405", ""},
    {"５番地", "サンシャイン60 12F"},
    {"第1地割12", ""},
    {"4の5", "コーポ田中 B-203"},
    {"１２３４番地の１", ""},
    {"2-8-1", "第一ビル3階301"},
    {"六丁目１２－３", "ハイツ・さくら（２号室）"},
    {"字北山11-2", ""},
    {"1-1", "私書箱12号"},
};

// The cases: every so many address rows with the tails in turn, some with
// the town and the number on one line or the code of another town, and
// every so many office rows by code and name.
QList<CB::Address> cases()
{
    const QList<Row> rows = sourceRows();
    QList<CB::Address> out;
    int n = 0;
    for (qsizetype i = 0; i < rows.size(); i += 97) {
        const Row &r = rows.at(i);
        if (!r.office.isEmpty())
            continue;
        const Tail &t = kTails[n % std::size(kTails)];
        const QString town = r.prefecture + r.city + r.town + r.street;
        CB::Address a{r.code.left(3) + u'-' + r.code.mid(3), town, QString::fromUtf8(t.line2),
                      QString::fromUtf8(t.line3)};
        if (n % 5 == 1)
            a = {a.postCode, a.line1 + a.line2, a.line3, {}};
        if (n % 11 == 3)
            a.postCode = rows.at((i + 1000) % rows.size()).code; // another town's code
        if (n % 13 == 4)
            a.postCode = QStringLiteral("〒") + a.postCode;
        if (n % 17 == 5)
            a.specialNum = true;
        out.append(a);
        ++n;
    }
    for (qsizetype i = 0; i < rows.size(); i += 41) {
        const Row &r = rows.at(i);
        if (r.office.isEmpty())
            continue;
        out.append({r.code, r.prefecture + r.city + r.town + r.street, {}, r.office});
        out.append({r.code.left(3) + QStringLiteral("-0000"), r.prefecture + r.city + r.town, QStringLiteral("1-2"),
                    r.office});
    }
    // Post-office boxes and codes without a town of their own.
    out.append({QStringLiteral("100-8691"), QStringLiteral("東京都千代田区"), QStringLiteral("私書箱１２３号"), {}});
    out.append({QStringLiteral("100-8691"), QStringLiteral("東京都千代田区"), QStringLiteral("私書箱12345号"), {}});
    out.append({QStringLiteral("100-8591"), {}, {}, {}});
    out.append({QStringLiteral("１００－０００１"), QStringLiteral("東京都千代田区千代田1-1"), {}, {}});
    return out;
}

QString describe(const CB::Address &a)
{
    return a.postCode + u'\t' + a.line1 + u'\t' + a.line2 + u'\t' + a.line3 +
           (a.specialNum ? QStringLiteral("\t*") : QString());
}

QString expectedFile()
{
    return QStringLiteral(VP_SOURCE_DIR "/tests/Classes/DesignEditor/Layout/data/customer-barcode-strings.txt");
}

TEST(CustomerBarcodeStrings, ManyAddressesGiveTheRecordedStrings)
{
    layoutitems::application();
    const QList<CB::Address> all = cases();
    ASSERT_GT(all.size(), 1500) << "postal-code rows missing (built by the target postal_dictionaries)";
    // A line per case: its postal code as given and its string.
    QStringList lines;
    int withAddressPart = 0;
    for (const CB::Address &a : all) {
        const QString s = CB::barcodeString(a, KTDEAutoCustomerBarcode::zipDic());
        lines.append(a.postCode + u'\t' + s);
        withAddressPart += s.size() == 23 && s.at(8) != u'$';
    }
    // Most cases find their town and a number after it.
    EXPECT_GT(withAddressPart, all.size() / 2);

    if (qEnvironmentVariableIsSet("VP_UPDATE_BARCODE_STRINGS")) {
        QFile f(expectedFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join(u'\n') + u'\n').toUtf8());
        return;
    }
    QFile f(expectedFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(expectedFile());
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(expected.size(), lines.size());
    int differing = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i) != expected.at(i) && ++differing <= 20)
            ADD_FAILURE() << qPrintable(describe(all.at(i))) << "\nexpected " << qPrintable(expected.at(i))
                          << "\n     got " << qPrintable(lines.at(i));
    EXPECT_EQ(differing, 0);
}

// The same look-ups again give the same strings: what the dictionaries
// remember between look-ups changes no answer.
TEST(CustomerBarcodeStrings, RepeatedLookUpsAgree)
{
    layoutitems::application();
    const QList<CB::Address> all = cases();
    ASSERT_FALSE(all.isEmpty());
    for (qsizetype i = 0; i < all.size(); i += 7) {
        const QString first = CB::barcodeString(all.at(i), KTDEAutoCustomerBarcode::zipDic());
        EXPECT_EQ(CB::barcodeString(all.at(i), KTDEAutoCustomerBarcode::zipDic()), first)
            << qPrintable(describe(all.at(i)));
    }
}

} // namespace
