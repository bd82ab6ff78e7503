// Label sheets: the fit test, the dictionary form, the orientation-aware
// view, the label arithmetic, and the label-layout file with its limits and
// hostile inputs.
#include "DesignStoreTestSupport.h"

#include "Classes/DesignEditor/Document/KTDELabelLayoutXML.h"
#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QFile>

namespace {

// Builds a label-layout file as text. An entry in over replaces the default for its key, the value
// "<missing>" leaves out one of the nine grid elements, and prolog goes ahead of the root. The
// paper's sizes have the keys PaperW and PaperH because the file uses the names LayoutSizeW and
// LayoutSizeH twice, once for the paper and once for the label.
QString labelXML(const QMap<QString, QString> &over = {}, const QString &prolog = {})
{
    auto v = [&](const char *key, const char *fallback) {
        return over.contains(QLatin1String(key)) ? over.value(QLatin1String(key)) : QString::fromUtf8(fallback);
    };
    QString grid;
    for (const char *e : {"LayoutSizeW", "LayoutSizeH", "TopMargin", "LeftMargin", "VerticalDistance",
                          "HolizontalDistance", "ColumnCount", "RowCount", "PaperName"}) {
        static const QMap<QString, const char *> defaults{
            {QStringLiteral("LayoutSizeW"), "90"},      {QStringLiteral("LayoutSizeH"), "40"},
            {QStringLiteral("TopMargin"), "12.5mm"},    {QStringLiteral("LeftMargin"), "10"},
            {QStringLiteral("VerticalDistance"), "5"}, {QStringLiteral("HolizontalDistance"), "1"},
            {QStringLiteral("ColumnCount"), "2"},      {QStringLiteral("RowCount"), "6"},
            {QStringLiteral("PaperName"), "A4 12面"}};
        const QString name = QString::fromLatin1(e);
        // A key that is not in over gives an empty string here, so its element is still written
        // with the default. Only an explicit "<missing>" skips it.
        if (over.value(name) == QLatin1String("<missing>"))
            continue;
        // Values go in without XML escaping. The entity tests need this: "&lol3;" as a paper name
        // reaches the reader as a reference, not as plain text.
        grid += QStringLiteral("<%1>%2</%1>").arg(name, v(e, defaults.value(name)));
    }
    // The second LayoutInf inside LabelLayout, with its RowCount of 99, is a decoy: a reader that
    // takes the last match, or mixes the two blocks, ends up with 99 rows instead of 6. Extra is
    // an element the reader has to pass over.
    return prolog + QStringLiteral("<Root><DesignXML><DesignInf><LayoutInf><LayoutSizeW>%1</LayoutSizeW>"
                                   "<LayoutSizeH>%2</LayoutSizeH><PrintOrientation>%3</PrintOrientation></LayoutInf>"
                                   "<Extra a=\"1\"/><LabelLayout><LayoutInf>%4</LayoutInf><LayoutInf><RowCount>99"
                                   "</RowCount></LayoutInf></LabelLayout></DesignInf></DesignXML></Root>")
                        .arg(v("PaperW", "210"), v("PaperH", "297"), v("PrintOrientation", "1"), grid);
}

} // namespace

TEST_F(DesignStoreTest, LabelSheetFitAndNotifications)
{
    KTDELabelProperties p;
    p.updateIsValidLabelSize();
    EXPECT_TRUE(p.verifyLabelSize());
    // Six rows of 42.3 with five gaps of 5 below a top margin of 10 take 288.8, and the paper is
    // set to 287.8. An overshoot of exactly 1 still counts as fitting; the 0.01 taken off below
    // tips it over.
    p.setPaperHeight(10 + 6 * (42.3 + 5) - 5 - 1); // needs exactly paper + 1
    p.updateIsValidLabelSize();
    EXPECT_TRUE(p.verifyLabelSize());
    p.setPaperHeight(p.paperHeight() - 0.01);
    p.updateIsValidLabelSize();
    EXPECT_FALSE(p.verifyLabelSize());

    int notices = 0;
    // The observer is tied to p alone and writes to a local counter, so it has to be removed
    // before the test returns.
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTDELabelProperties::ChangedNotification), &p,
        [&](const vp::Notification &) { ++notices; });
    p.setPaperWidth(p.paperWidth());
    EXPECT_EQ(notices, 0);
    // Two values change but one notice goes out, so a load reports once as a whole. The keys for
    // skipped labels and copies are absent and come out as 0 and 1.
    p.loadFromDictionaryPresentation({{QStringLiteral("paperWidth"), 100.0}, {QStringLiteral("labelWidth"), 20.0}});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(p.numberOfSkipLabels(), 0);
    EXPECT_EQ(p.numberOfLabelCopies(), 1);
    vp::NotificationCenter::defaultCenter().removeObserver(this);

    KTDEFlippableLabelProperties view;
    view.setIsVertical(false);
    EXPECT_DOUBLE_EQ(view.paperWidth(), 297);
    // In the turned view the definition's height reads as the width, and the left margin is what
    // remains beyond the last row: 297 - 10 - 253.8 - 25 = 8.2.
    EXPECT_NEAR(view.paperLeftMargin(), 297 - 10 - 6 * 42.3 - 5 * 5, 1e-9);

    // The view follows every change of its definition: its fit flag is
    // recomputed and whoever shows it is told.
    int refreshes = 0;
    view.verifyLabelSizeDidChange = [&] { ++refreshes; };
    view.setPaperWidth(297); // the definition's height: unchanged, no notice
    EXPECT_EQ(refreshes, 0);
    // The change is made on the definition, not through the view, and still has to reach the
    // view's callback once.
    view.delegatedProperty().setNumberOfVerticalLabels(5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(view.verifyLabelSize());
    // Through the turned view this sets the definition's height. The five rows set above need 10 +
    // 5 * 42.3 + 4 * 5 = 241.5, more than 200 with the tolerance of 1.
    view.setPaperWidth(200); // turned: the sheet is now too short for 6 rows
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(view.verifyLabelSize());
}

TEST_F(DesignStoreTest, LabelArithmetic)
{
    // The first six values are the input, with first and last as sheet numbers counted from 1; the
    // other three are the expected results.
    struct Case {
        qint64 first, last, copies, skip, perSheet, records;
        qint64 labels, printedRecords, sheets;
    };
    // With 3 positions skipped on a sheet of 12, sheet 1 takes 9 of the 10 labels and sheet 2 the
    // tenth, which gives the first three rows. In the last row 24 records in 2 copies make 48
    // labels on 4 sheets, so the requested last sheet 9 is cut back to 4.
    const Case cases[] = {
        {1, 2, 1, 3, 12, 10, 10, 10, 2},
        {2, 2, 1, 3, 12, 10, 1, 1, 1},
        {1, 1, 1, 3, 12, 10, 9, 9, 1},
        {1, 9, 2, 0, 12, 24, 48, 24, 4},
    };
    for (const Case &c : cases) {
        // No expected result is -1, so an output the function fails to fill shows up.
        qint64 labels = -1, records = -1, sheets = -1;
        ASSERT_TRUE(KTDELabelProperties::calculateLabelCount(c.first, c.last, c.copies, c.skip, c.perSheet, c.records,
                                                             &labels, &records, &sheets));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(records, c.printedRecords);
        EXPECT_EQ(sheets, c.sheets);
    }
    // Sheets a file can make with no labels or no copies are refused, not divided by.
    qint64 labels = 7;
    vp::Error error;
    EXPECT_FALSE(KTDELabelProperties::calculateLabelCount(1, 1, 1, 0, 0, 10, &labels, nullptr, nullptr, &error));
    EXPECT_FALSE(error.isNull());
    // A refusal leaves the caller's output as it was; the other two outputs may be null.
    EXPECT_EQ(labels, 7);
    EXPECT_FALSE(KTDELabelProperties::calculateLabelCount(1, 1, 0, 0, 12, 10, &labels, nullptr, nullptr));
    // The default sheet passes first, so the refusal below can only come from the row count of 0.
    QVariantMap sheet = KTDELabelProperties().dictionaryPresentation();
    EXPECT_TRUE(KTDELabelProperties::validateForPrinting(sheet, nullptr));
    sheet.insert(QStringLiteral("numberOfVerticalLabels"), qint64(0));
    EXPECT_FALSE(KTDELabelProperties::validateForPrinting(sheet, &error));
}

TEST_F(DesignStoreTest, LabelLayoutFileOpensAsALabelDesign)
{
    const QString file = path(QStringLiteral("sheet.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(labelXML().toUtf8());
    // Closing flushes the buffered text to disk; the design is then opened from the path.
    f.close();
    vp::Error error;
    auto doc = open(file, &error);
    ASSERT_TRUE(doc) << qPrintable(error.localizedDescription());
    ASSERT_TRUE(doc->labelSheet().isLabelDesign());
    // The file says 90 wide and 40 high with PrintOrientation 1. The design comes out with the two
    // sides exchanged and the print settings on landscape.
    EXPECT_EQ(doc->layoutSize(), QSizeF(40, 90));
    EXPECT_EQ(doc->printSettings().printInfo().orientation, KTDEPrintInfo::Landscape);
    const QVariantMap d = *doc->labelSheet().labelLayoutInfoDict();
    // The layout file has no element for skipped labels or copies, so these two values are filled
    // in by the loader.
    EXPECT_EQ(d.value(QStringLiteral("numberOfSkipLabels")).toLongLong(), 0);
    EXPECT_EQ(d.value(QStringLiteral("numberOfLabelCopies")).toLongLong(), 1);
    // The file holds "12.5mm": a unit after the number does not spoil the reading.
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("paperTopMargin")).toDouble(), 12.5);
    EXPECT_EQ(d.value(QStringLiteral("numberOfVerticalLabels")).toLongLong(), 6); // the first LayoutInf only
    EXPECT_EQ(d.value(QStringLiteral("paperName")).toString(), QStringLiteral("A4 12面"));
    // Saved and reopened, it stays a label design.
    const QString saved = path(QStringLiteral("sheet.vrd29"));
    ASSERT_TRUE(save(*doc, saved));
    auto again = open(saved);
    ASSERT_TRUE(again && again->labelSheet().isLabelDesign());
    EXPECT_EQ(again->printSettings().printInfo().orientation, KTDEPrintInfo::Landscape);
}

TEST_F(DesignStoreTest, BadLabelLayoutFiles)
{
    const QString longName(255, QChar(0x3042));
    // Each case pairs one override with the exact message expected, or with null where only the
    // refusal matters. Both ends of a range appear, such as 0 and 100 columns.
    const QList<std::pair<QMap<QString, QString>, const char *>> cases{
        {{{QStringLiteral("ColumnCount"), QStringLiteral("0")}}, nullptr},
        {{{QStringLiteral("ColumnCount"), QStringLiteral("100")}}, nullptr},
        {{{QStringLiteral("TopMargin"), QStringLiteral("420.5")}}, nullptr},
        {{{QStringLiteral("LeftMargin"), QStringLiteral("-1")}}, nullptr},
        {{{QStringLiteral("PrintOrientation"), QStringLiteral("2")}}, nullptr},
        // Far beyond any integer: refused without an out-of-range conversion.
        {{{QStringLiteral("PrintOrientation"), QStringLiteral("0") + QString(90, QLatin1Char('9'))}}, nullptr},
        {{{QStringLiteral("PrintOrientation"), QStringLiteral("-") + QString(90, QLatin1Char('9'))}}, nullptr},
        {{{QStringLiteral("RowCount"), QString(90, QLatin1Char('9'))}}, nullptr},
        {{{QStringLiteral("RowCount"), QStringLiteral("no digits")}}, nullptr},
        {{{QStringLiteral("PaperName"), longName}}, nullptr},
        {{{QStringLiteral("RowCount"), QStringLiteral("<missing>")}}, "RowCount node is not available."},
        {{{QStringLiteral("HolizontalDistance"), QStringLiteral("<missing>")}}, "HolizontalDistance node is not available."},
    };
    for (const auto &[over, message] : cases) {
        // A new loader for each case keeps a message or a result from an earlier one out of the
        // checks.
        KTDELabelXMLLoader loader;
        EXPECT_FALSE(loader.loadLabelXMLData(labelXML(over).toUtf8())) << qPrintable(over.firstKey());
        EXPECT_FALSE(loader.labelProperties());
        if (message) {
            EXPECT_EQ(loader.errMsg(), QString::fromLatin1(message));
        }
    }
    // The counterpart to the cases above: the same text without an override loads, so each refusal
    // there comes from its one changed value.
    KTDELabelXMLLoader ok;
    EXPECT_TRUE(ok.loadLabelXMLData(labelXML().toUtf8())) << qPrintable(ok.errMsg());
    // The same limits hold for a sheet dictionary from elsewhere.
    QVariantMap huge = *ok.labelProperties();
    // The dictionary carries a double here, not text. Converting 1e89 to an integer type is
    // undefined in C++, so the range has to be checked before any conversion.
    huge.insert(QStringLiteral("printOrientation"), 1e89);
    EXPECT_FALSE(KTDELabelXMLLoader::validateLabelProperties(huge));
    KTDELabelXMLLoader hostile;
    EXPECT_FALSE(hostile.loadLabelXML(QStringLiteral(VP_DESIGN_DOCUMENT_TEST_DATA "/label-orientation-overflow.xml")));
}

TEST_F(DesignStoreTest, LabelLayoutFilesWithEntitiesOrDocumentTypesAreRefused)
{
    // lol3 stands for nine times lol2 and lol2 for ten times lol, so one reference grows to 90
    // copies, 270 characters.
    const QString bomb = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;"
        "&lol;&lol;&lol;&lol;&lol;\"><!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>");
    const QString external = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>");
    // No entity is used with this prolog and the layout after it is the valid default, so the
    // document type alone must cause the refusal.
    const QString remoteDtd = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://example.invalid/label.dtd\">");
    QMap<QString, QString> withBomb{{QStringLiteral("PaperName"), QStringLiteral("&lol3;")}};
    QMap<QString, QString> withExternal{{QStringLiteral("PaperName"), QStringLiteral("&x;")}};
    // A layout whose first element has twenty thousand attributes: the
    // reader's check of attribute names against each other is quadratic.
    QByteArray manyAttributes = labelXML().toUtf8();
    QByteArray attributes;
    for (int i = 0; i < 20000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    // "<DesignXML" is 10 characters long, so the attributes land between the element's name and
    // its closing bracket. Their names all differ, which leaves their number as the only thing to
    // object to.
    manyAttributes.insert(manyAttributes.indexOf("<DesignXML") + 10, attributes);
    const QList<QByteArray> inputs{
        labelXML(withBomb, bomb).toUtf8(),
        labelXML(withExternal, external).toUtf8(),
        labelXML({}, remoteDtd).toUtf8(),
        QByteArray("<DesignXML><DesignInf><LayoutInf>"), // cut short
        QByteArray(300, '<'),
        QByteArray(),
        manyAttributes,
    };
    for (const QByteArray &data : inputs) {
        KTDELabelXMLLoader loader;
        // Only the first 60 bytes are printed on a failure, as one input holds twenty thousand
        // attributes.
        EXPECT_FALSE(loader.loadLabelXMLData(data)) << data.left(60).constData();
        EXPECT_FALSE(loader.errMsg().isEmpty());
    }
    // Deep nesting is bounded.
    QByteArray deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    KTDELabelXMLLoader loader;
    EXPECT_FALSE(loader.loadLabelXMLData(deep));
    // A damaged file opened as a design gives an error and no design.
    const QString file = path(QStringLiteral("bomb.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first input is the one with the nested entities. Here it goes through the normal opening
    // of a design instead of the loader alone.
    f.write(inputs.first());
    f.close();
    vp::Error error;
    EXPECT_FALSE(open(file, &error));
    EXPECT_FALSE(error.isNull());
}

TEST_F(DesignStoreTest, EmptyLabelDesignGetsTheAddresseeItems)
{
    KTDEDocument small;
    // The sheet and the layout size are both set before the items are made, since the size decides
    // whether there are any: 25 x 40 gets none, 90 x 42.3 gets three.
    small.labelSheet().setLabelLayoutInfoDict(KTDELabelProperties().dictionaryPresentation());
    small.setLayoutSize(QSizeF(25, 40));
    small.labelSheet().initAsEmptyLabelDesign();
    EXPECT_TRUE(small.graphics().isEmpty());
    // Undo registration has to be on after the call even when no item was added.
    EXPECT_TRUE(small.undoManager()->isUndoRegistrationEnabled());

    KTDEDocument label;
    label.labelSheet().setLabelLayoutInfoDict(KTDELabelProperties().dictionaryPresentation());
    label.setLayoutSize(QSizeF(90, 42.3));
    label.labelSheet().initAsEmptyLabelDesign();
    ASSERT_EQ(label.graphics().size(), 3);
    EXPECT_EQ(label.graphics()[0]->className(), QStringLiteral("KTDEAutoPostalCode"));
    EXPECT_EQ(label.graphics()[1]->className(), QStringLiteral("KTDEAutoAddress"));
    EXPECT_EQ(label.graphics()[2]->className(), QStringLiteral("KTDEAutoName"));
    // The margin is 5 mm in points, about 14.17. The address spans the label's 255.12 points less
    // one margin on each side, about 226.77.
    const double m = 5 * 72 / 25.4;
    EXPECT_NEAR(label.graphics()[1]->bounds().x(), m, 1e-9);
    EXPECT_NEAR(label.graphics()[1]->bounds().width(), 90 * 72 / 25.4 - 2 * m, 1e-6);
}
