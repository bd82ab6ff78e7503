// The label-sheet settings of a label design in a real design window: what
// a change stores and how it undoes, the counts a sheet can take, the sheet
// preview, and taking a sheet from a label-layout file.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Builds an A4 sheet definition with the given counts. With 2 across and 5 down the labels fit:
// 18.6 + 2 x 86.4 + 2.5 = 193.9 of 210 wide, and 21.2 + 5 x 50.8 = 275.2 of 297 high. Other counts
// serve the limit tests and need not fit the paper.
QVariantMap sheet(qint64 across, qint64 down)
{
    return {{"paperName", "A4 10面"},        {"paperWidth", 210.0},          {"paperHeight", 297.0},
            {"labelWidth", 86.4},           {"labelHeight", 50.8},          {"paperTopMargin", 21.2},
            {"paperLeftMargin", 18.6},      {"labelVertilcalSpacing", 0.0}, {"labelHorizontalSpacing", 2.5},
            {"numberOfHorizontalLabels", across}, {"numberOfVerticalLabels", down},
            {"numberOfSkipLabels", 0},      {"numberOfLabelCopies", 1},     {"printOrientation", 0}};
}

// Tests open a design with a chosen sheet, type into the pane's fields, and compare three things:
// the stored definition, the design's layout size and what the pane shows. Files for the import
// tests are written to the fixture's directory.
class LabelSheetPane : public InspectorWindowTest {
protected:
    // Reopens the window on a label design with this sheet.
    KTDEMultiLayoutViewController *openLabelDesign(const QVariantMap &definition)
    {
        // The old window goes before the sheet is replaced, so the new one is built from the
        // finished definition. Use the pane returned by the latest call, as a pane fetched earlier
        // belongs to the window dropped here.
        window.reset();
        design->labelSheet().setLabelLayoutInfoDict(definition);
        // The layout size of a label design is the size of one label, so the setup has to set both
        // to the same values.
        design->setLayoutSize(QSizeF(definition.value("labelWidth").toDouble(), definition.value("labelHeight").toDouble()));
        // Forgets the setup's own steps, so a test starts with nothing to undo.
        design->undoManager()->removeAllActions();
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        // Null when the window shows another kind of pane, so callers assert the result.
        return qobject_cast<KTDEMultiLayoutViewController *>(window->settingViewController());
    }
    // Types the text into a field of the pane as a user does, ending with Return.
    static void type(QAbstractSpinBox *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        // The line edit is looked up as a child because QAbstractSpinBox does not make its
        // lineEdit() public.
        QLineEdit *edit = box->findChild<QLineEdit *>();
        edit->clear();
        inspectortest::commitText(edit, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents(); // each typed change its own undo step
    }
    QString xmlFile(const QString &name, const QByteArray &contents)
    {
        const QString path = dir.filePath(name);
        // The file is closed when f goes out of scope, so the contents are written out before a
        // caller opens the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return path;
    }
    // The counts and orientation are passed as text so that a test can put any value in the file.
    // The defaults describe 3 x 8 = 24 labels of 70 by 33.9: 3 x 70 fills the width of 210, and
    // 12.9 + 8 x 33.9 = 284.1 stays within 297.
    static QByteArray labelXML(const char *columns = "3", const char *rows = "8", const char *orientation = "0")
    {
        // %3 stands before %1 and %2 in the text; the markers are matched by number, so the
        // argument order below is columns, rows, orientation.
        return QStringLiteral("<Root><DesignXML><DesignInf><LayoutInf><LayoutSizeW>210</LayoutSizeW>"
                              "<LayoutSizeH>297</LayoutSizeH><PrintOrientation>%3</PrintOrientation></LayoutInf>"
                              "<LabelLayout><LayoutInf><LayoutSizeW>70</LayoutSizeW><LayoutSizeH>33.9</LayoutSizeH>"
                              "<TopMargin>12.9</TopMargin><LeftMargin>0</LeftMargin><VerticalDistance>0</VerticalDistance>"
                              "<HolizontalDistance>0</HolizontalDistance><ColumnCount>%1</ColumnCount>"
                              "<RowCount>%2</RowCount><PaperName>A4 24面</PaperName></LayoutInf></LabelLayout>"
                              "</DesignInf></DesignXML></Root>")
            .arg(QLatin1String(columns), QLatin1String(rows), QLatin1String(orientation))
            .toUtf8();
    }
    // Reads the design's own definition, not the pane, so it shows what was really stored. A sheet
    // must have been set before. A missing key reads as 0 or an empty string after conversion.
    QVariant stored(const char *key) const { return design->labelSheet().labelLayoutInfoDict()->value(QLatin1String(key)); }
};

} // namespace

TEST_F(LabelSheetPane, ALengthChangeUnderATenthIsIgnoredAndALargerOneIsOneUndoStepWithTheLayoutSize)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    vp::UndoManager *um = design->undoManager();
    QAbstractSpinBox *width = pane->field(QStringLiteral("labelWidth"));
    // 86.45 is only 0.05 away from the stored 86.4, so it counts as no change. The 86.6 typed
    // below is 0.2 away and is taken.
    type(width, QStringLiteral("86.45"));
    EXPECT_DOUBLE_EQ(stored("labelWidth").toDouble(), 86.4);
    EXPECT_FALSE(um->canUndo());
    EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox *>(width)->value(), 86.4); // shows what is stored

    type(width, QStringLiteral("８６．６")); // full-width through the input method
    EXPECT_DOUBLE_EQ(stored("labelWidth").toDouble(), 86.6);
    EXPECT_DOUBLE_EQ(design->layoutSize().width(), 86.6);
    um->undo();
    EXPECT_DOUBLE_EQ(stored("labelWidth").toDouble(), 86.4);
    EXPECT_DOUBLE_EQ(design->layoutSize().width(), 86.4);
    EXPECT_FALSE(um->canUndo()); // definition and layout size in one step
    EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox *>(width)->value(), 86.4);
    um->redo();
    EXPECT_DOUBLE_EQ(design->layoutSize().width(), 86.6);

    // Bad texts are refused and change nothing.
    for (const QString &text : {QStringLiteral("-3"), QStringLiteral("9999"), QStringLiteral("")}) {
        // The redo above left 86.6 stored, and each refused text must fall back to that value both
        // in the definition and in the box.
        type(width, text);
        EXPECT_DOUBLE_EQ(stored("labelWidth").toDouble(), 86.6) << text.toStdString();
        EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox *>(width)->value(), 86.6) << text.toStdString();
    }
}

TEST_F(LabelSheetPane, UndoAndRedoShowThePaneOnTheTabOfWhatChanged)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    vp::UndoManager *um = design->undoManager();
    // The skip count is changed from tab 1 and the label height from tab 0, so the two undo steps
    // belong to different tabs.
    pane->settingTabView()->setCurrentIndex(1);
    type(pane->field(QStringLiteral("numberOfSkipLabels")), QStringLiteral("3"));
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 3);
    pane->settingTabView()->setCurrentIndex(0);
    type(pane->field(QStringLiteral("labelHeight")), QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(design->layoutSize().height(), 40);

    // Another pane in the area meanwhile: undo brings the label settings back.
    window->prv_changeSettingViewWithItems({});
    // Puts the pane on the wrong tab on purpose: undoing the height must switch to tab 0 by
    // itself.
    pane->settingTabView()->setCurrentIndex(1);
    um->undo();
    EXPECT_DOUBLE_EQ(design->layoutSize().height(), 50.8);
    // The same pane object comes back; it was kept while another pane took its place.
    EXPECT_EQ(window->settingViewController(), pane);
    EXPECT_EQ(pane->settingTabView()->currentIndex(), 0);
    um->undo();
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 0);
    EXPECT_EQ(pane->settingTabView()->currentIndex(), 1);
    um->redo();
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 3);
    EXPECT_EQ(pane->settingTabView()->currentIndex(), 1);
    um->redo();
    EXPECT_EQ(pane->settingTabView()->currentIndex(), 0);
    // Shown again from the paper control, the kept pane starts on its first tab.
    pane->settingTabView()->setCurrentIndex(1);
    window->settingsArea().paperControl()->segment(0)->click();
    EXPECT_EQ(window->settingViewController(), pane);
    EXPECT_EQ(pane->settingTabView()->currentIndex(), 0);
}

TEST_F(LabelSheetPane, TheSkipCountStaysBelowTheLabelsOfASheet)
{
    QVariantMap definition = sheet(2, 5);
    // Placed in the definition before the window opens, because typing such a count into the pane
    // would be refused.
    definition.insert("numberOfSkipLabels", 10); // as a file may hold it
    definition.insert("numberOfLabelCopies", 0);
    KTDEMultiLayoutViewController *pane = openLabelDesign(definition);
    ASSERT_TRUE(pane);
    auto *skip = qobject_cast<QSpinBox *>(pane->field(QStringLiteral("numberOfSkipLabels")));
    auto *copies = qobject_cast<QSpinBox *>(pane->field(QStringLiteral("numberOfLabelCopies")));
    ASSERT_TRUE(skip && copies);
    // 2 x 5 gives 10 labels, and at least one must remain to print on, so at most 9 can be
    // skipped.
    EXPECT_EQ(skip->maximum(), 9);
    EXPECT_EQ(skip->value(), 9); // clamped, not a value left from before
    EXPECT_TRUE(pane->countMessageField()->isVisibleTo(pane));
    EXPECT_TRUE(pane->countMessageField()->text().contains(QStringLiteral("10枚")));
    // A stored copy count of 0 is shown as 1.
    EXPECT_EQ(copies->value(), 1);
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 10); // shown clamped, the file is not rewritten

    type(skip, QStringLiteral("４"));
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 4);
    // An accepted count takes the message away again.
    EXPECT_FALSE(pane->countMessageField()->isVisibleTo(pane));
    // Typing behaves differently from loading: 12 is not clamped to 9 but dropped, and the 4
    // entered before stays.
    type(skip, QStringLiteral("12")); // refused, with the reason
    EXPECT_EQ(stored("numberOfSkipLabels").toLongLong(), 4);
    EXPECT_EQ(skip->value(), 4);
    EXPECT_TRUE(pane->countMessageField()->isVisibleTo(pane));
    EXPECT_TRUE(pane->countMessageField()->text().contains(QStringLiteral("10枚")));
    // Fewer labels across lower the limit at once.
    type(pane->field(QStringLiteral("numberOfHorizontalLabels")), QStringLiteral("1"));
    // 1 x 5 labels leave a limit of 4, so the stored skip count of 4 is still just allowed.
    EXPECT_EQ(skip->maximum(), 4);
}

TEST_F(LabelSheetPane, CountsFromAFileBeyondTheSheetLimitAreDrawnUpToItAndReported)
{
    // Each count fits in 32 bits but their product, 4 x 10^18, does not, so the limit has to be
    // applied before the labels are counted in an int or drawn.
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2000000000, 2000000000));
    ASSERT_TRUE(pane); // drawn at all: the preview stops at the limit
    auto *skip = qobject_cast<QSpinBox *>(pane->field(QStringLiteral("numberOfSkipLabels")));
    // Each count is capped at 99, which gives 9801 labels and a highest skip count of 9800.
    EXPECT_EQ(skip->maximum(), 99 * 99 - 1);
    EXPECT_TRUE(pane->countMessageField()->isVisibleTo(pane));
    EXPECT_TRUE(pane->countMessageField()->text().contains(QStringLiteral("99")));
}

TEST_F(LabelSheetPane, ThePreviewShowsTheSheetCentredWithItsLabels)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    const QRgb sheetColour = QColor::fromRgbF(0.635f, 0.765f, 0.933f).rgba();
    // Outside the paper the image is fully transparent, and the labels are opaque white. The
    // colours are compared exactly, so the sample points keep a little away from edges.
    const QRgb none = 0, white = 0xffffffff;
    // pane is captured by reference, so after it is reassigned below the same lambda samples the
    // turned sheet's image.
    auto colourAt = [&](double x, double y) { return pane->sheetImage().pixel(int(x), int(y)); };
    const QImage upright = pane->sheetImage();
    // These sizes are reused for the turned sheet, so the preview image must keep its size between
    // the two. For W = 200 the upright paper is 120 high and about 84.8 wide.
    const double W = upright.width(), H = upright.height();
    // Upright A4: 0.6 W high, as wide as the paper's aspect gives, centred.
    const double h = 0.6 * W, w = h * 210.0 / 297.0;
    EXPECT_EQ(colourAt(W / 2, (H - h) / 2 + 1.5), sheetColour); // the top margin
    // Two pixels outside the left edge is clear and two pixels inside is coloured, which fixes the
    // edge to within a few pixels.
    EXPECT_EQ(colourAt((W - w) / 2 - 2, H / 2), none);
    EXPECT_EQ(colourAt((W - w) / 2 + 2, (H - h) / 2 + 2), sheetColour);
    // The sheet's margins scaled to the preview, then three pixels into the first label. With a
    // paper width of 84.8 pixels the left margin of 18.6 becomes about 7.5.
    const double labelX = (W - w) / 2 + 18.6 * w / 210 + 3, labelY = (H - h) / 2 + 21.2 * h / 297 + 3;
    EXPECT_EQ(colourAt(labelX, labelY), white);

    // Turned (paper 297 x 210 after turning): 0.6 W wide.
    QVariantMap turned = sheet(2, 5);
    turned.insert("printOrientation", 1);
    pane = openLabelDesign(turned);
    ASSERT_TRUE(pane);
    const double tw = 0.6 * W, th = tw * 210.0 / 297.0;
    EXPECT_EQ(colourAt((W - tw) / 2 + 2, H / 2), sheetColour);
    EXPECT_EQ(colourAt((W - tw) / 2 - 2, H / 2), none);
    EXPECT_EQ(colourAt((W + tw) / 2 - 2, (H - th) / 2 + 1.5), sheetColour);
    EXPECT_EQ(colourAt((W + tw) / 2 + 2, H / 2), none);
    // The turned sheet is only about 0.42 W high. This point would lie inside an upright sheet of
    // 0.6 W, so it fails if the paper is not turned.
    EXPECT_EQ(colourAt(W / 2, (H - th) / 2 - 2), none);
}

TEST_F(LabelSheetPane, APaperNameIsCutTo254Characters)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    QLineEdit *name = pane->paperNameField();
    name->setFocus();
    name->selectAll();
    // The character takes one QChar but three bytes in UTF-8, so the result shows that the limit
    // of 254 counts characters, not bytes.
    inspectortest::commitText(name, QString(300, QChar(0x3042)));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(stored("paperName").toString(), QString(254, QChar(0x3042)));
    EXPECT_EQ(pane->selectedPaperType(), QString(254, QChar(0x3042)));
}

TEST_F(LabelSheetPane, ATemplateFileGivesTheWholeSheetAsOneStep)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    QStringList alerts;
    // Stands in for the alert dialog, so the click below runs through without waiting for a user.
    pane->setAlertRunner([&](const QString &title, const QString &) { alerts << title; });
    const QString good = xmlFile(QStringLiteral("a4-24.xml"), labelXML());
    const QString gone = dir.filePath(QStringLiteral("gone.xml"));
    // The first path is never written to disk, so it acts as a file deleted after it was chosen.
    QList<std::optional<QString>> answers = {gone, good};
    int asked = 0;
    // Hands out the answers in turn. Past the end, value() returns an empty optional, which means
    // cancel, so one request too many ends the asking instead of reading outside the list.
    pane->setTemplateChooser([&]() -> std::optional<QString> { return answers.value(asked++); });
    pane->selectPaperButton()->click();
    // The deleted file alerts with its name and the chooser opens again.
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("gone.xml")));
    EXPECT_EQ(stored("paperName").toString(), QStringLiteral("A4 24面"));
    EXPECT_EQ(stored("numberOfHorizontalLabels").toLongLong(), 3);
    // Orientation 0 keeps the file's label size as written, width first.
    EXPECT_EQ(design->layoutSize(), QSizeF(70, 33.9));
    EXPECT_EQ(pane->selectedPaperType(), QStringLiteral("A4 24面"));
    // One undo must bring back both the definition and the layout size, so the import is a single
    // step.
    design->undoManager()->undo();
    EXPECT_EQ(stored("paperName").toString(), QStringLiteral("A4 10面"));
    EXPECT_EQ(design->layoutSize(), QSizeF(86.4, 50.8));

    // Cancelling changes nothing.
    answers = {std::nullopt};
    // The chooser refers to both variables, so the new list is read from its start.
    asked = 0;
    // A copy of the map, not a reference, since it has to hold the state from before the click.
    const QVariantMap before = *design->labelSheet().labelLayoutInfoDict();
    pane->selectPaperButton()->click();
    EXPECT_EQ(*design->labelSheet().labelLayoutInfoDict(), before);
}

TEST_F(LabelSheetPane, OnlyReadableXmlFilesAreTaken)
{
    KTDEMultiLayoutViewController *pane = openLabelDesign(sheet(2, 5));
    ASSERT_TRUE(pane);
    QStringList alerts;
    // Every alert adds two strings, title and message, so the two failing files below make four
    // entries.
    pane->setAlertRunner([&](const QString &title, const QString &message) { alerts << title << message; });
    const QVariantMap before = *design->labelSheet().labelLayoutInfoDict();
    // The exact extension only, refused without a word.
    EXPECT_FALSE(pane->loadLabelPropertiesFromFile(xmlFile(QStringLiteral("capitals.XML"), labelXML())));
    // The contents are valid, so only the extension in capitals can be the reason for the refusal.
    EXPECT_TRUE(alerts.isEmpty());
    // A broken file or counts beyond a sheet's: the alert, and nothing changes.
    EXPECT_FALSE(pane->loadLabelPropertiesFromFile(xmlFile(QStringLiteral("cut.xml"), labelXML().left(120))));
    // This XML is well-formed and fails only for its counts. An import refuses them, whereas a
    // design that already holds such counts is opened and drawn up to the limit.
    EXPECT_FALSE(pane->loadLabelPropertiesFromFile(xmlFile(QStringLiteral("huge.xml"), labelXML("100000", "100000"))));
    // Must stop the test on a mismatch, because the entries are read by index below.
    ASSERT_EQ(alerts.size(), 4);
    EXPECT_EQ(alerts[0], vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")));
    EXPECT_EQ(alerts[1], vp::localizedString(QStringLiteral("May be corrupted or choped, invaild formatted.")));
    EXPECT_NE(alerts[1], QStringLiteral("May be corrupted or choped, invaild formatted.")); // a Japanese text
    EXPECT_EQ(*design->labelSheet().labelLayoutInfoDict(), before);
    EXPECT_FALSE(design->undoManager()->canUndo());
}

TEST_F(LabelSheetPane, EditsAddNoOrientationButALandscapeFileBringsItsOwn)
{
    QVariantMap definition = sheet(2, 5);
    definition.remove("printOrientation");
    KTDEMultiLayoutViewController *pane = openLabelDesign(definition);
    ASSERT_TRUE(pane);
    // An edit changes the value typed and must not fill in keys that the definition lacked.
    type(pane->field(QStringLiteral("labelHeight")), QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(stored("labelHeight").toDouble(), 45);
    EXPECT_FALSE(design->labelSheet().labelLayoutInfoDict()->contains("printOrientation"));

    // Calls the import directly, without the chooser; true means the sheet was taken.
    ASSERT_TRUE(pane->loadLabelPropertiesFromFile(xmlFile(QStringLiteral("turned.xml"), labelXML("3", "8", "1"))));
    EXPECT_EQ(stored("printOrientation").toLongLong(), 1);
    // The label as it lies on the turned sheet.
    EXPECT_EQ(design->layoutSize(), QSizeF(33.9, 70));
    // The file gives the paper as 210 by 297; with orientation 1 the pane shows the longer side as
    // the width.
    EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox *>(pane->field(QStringLiteral("paperWidth")))->value(), 297);
}
