// The paper list of a card design in a real design window: the rows match a
// size exactly, choosing a row sets the size as one undoable step that shows
// the paper settings again, and each window keeps panes of its own.
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEMultiLayoutViewController.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "Classes/DesignEditor/Inspector/KTDEPaperSelectViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/Util/KTTableView.h"
#include "Platform/Foundation/UndoManager.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

// Fixture for the paper list in the settings area. A row chosen in the list, or a size typed in a
// box, goes to the design's layout size through an undoable step, and the list then shows the row
// that fits the size. The tests follow that path in both directions, and hold on to pane pointers
// to see whether a pane is reused or a different one is shown.
class PaperSelectPane : public InspectorWindowTest {
protected:
    // Clicks the first segment of the paper control and takes whatever pane the settings area then
    // holds. The result is null if that is not the paper list, so callers assert it first.
    KTDEPaperSelectViewController *showPaperSettings()
    {
        window->settingsArea().paperControl()->segment(0)->click();
        return qobject_cast<KTDEPaperSelectViewController *>(window->settingViewController());
    }
};

} // namespace

TEST(PaperTable, EveryListedRowIsFoundByItsOwnSizeAndNamesIt)
{
    const QStringList names = KTDEPaperSelectViewController::paperNames();
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.last(), QStringLiteral("フリー"));
    // "…（縦297mm × 横210mm）": the name says the row's height and width.
    const QRegularExpression sizes(QStringLiteral("（縦(\\d+)mm × 横(\\d+)mm）$"));
    // Rows 0 to 21 carry a size in their name; row 22, the last, is the free entry and is checked
    // separately.
    for (int row = 0; row < 22; ++row) {
        const QSizeF size = KTDEPaperSelectViewController::paperSizeOfRow(row);
        const QRegularExpressionMatch m = sizes.match(names[row]);
        ASSERT_TRUE(m.hasMatch()) << names[row].toStdString();
        // The name gives the height first while QSizeF takes the width first, so the captures are
        // swapped: 縦297 and 横210 become QSizeF(210, 297).
        EXPECT_EQ(size, QSizeF(m.captured(2).toDouble(), m.captured(1).toDouble())) << row;
        // Going from row to size and back also proves that no two rows share a size, since the
        // lookup could return just one of them.
        EXPECT_EQ(KTDEPaperSelectViewController::rowForSize(size), row);
        EXPECT_EQ(names[row].contains(QStringLiteral(" - 縦")), size.height() > size.width()) << row;
    }
    EXPECT_TRUE(KTDEPaperSelectViewController::paperSizeOfRow(22).isEmpty());
    // The lookup is exact and depends on orientation: 100 by 148 is row 0, 148 by 100 is row 1. A
    // height of 148.5 or a width of 100.0001 is no listed paper and falls to row 22, as does an
    // empty size.
    struct Case {
        QSizeF size;
        int row;
    };
    for (const Case &c : {Case{{100, 148}, 0}, Case{{148, 100}, 1}, Case{{100, 148.5}, 22}, Case{{100.0001, 148}, 22},
                          Case{{210, 297}, 16}, Case{{0, 0}, 22}})
        EXPECT_EQ(KTDEPaperSelectViewController::rowForSize(c.size), c.row) << c.size.width() << "x" << c.size.height();
}

TEST_F(PaperSelectPane, ChoosingARowSetsTheSizeAndUndoShowsThePaperSettingsAgain)
{
    KTDEPaperSelectViewController *paper = showPaperSettings();
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->layoutSizeList()->currentIndex().row(), 0);
    vp::UndoManager *um = design->undoManager();
    paper->layoutSizeList()->selectRow(16);
    // Lets events posted by the selection run before the results are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(design->layoutSize(), QSizeF(210, 297));
    EXPECT_EQ(window->printCoordinator().paperType(), QStringLiteral("Ａ４用紙 - 縦（縦297mm × 横210mm）"));

    // Meanwhile the area shows something else: undo brings the paper list back.
    window->prv_changeSettingViewWithItems({});
    EXPECT_NE(window->settingViewController(), paper);
    // The undo has to do two things: restore the size and put the paper list back in the area. It
    // must be the same pane object as before, not a new one of the same type.
    um->undo();
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 148));
    EXPECT_EQ(window->settingViewController(), paper);
    EXPECT_EQ(paper->layoutSizeList()->currentIndex().row(), 0);
    um->redo();
    EXPECT_EQ(design->layoutSize(), QSizeF(210, 297));
    EXPECT_EQ(paper->layoutSizeList()->currentIndex().row(), 16);

    // "フリー" keeps the size and stays chosen for typing one.
    paper->layoutSizeList()->selectRow(22);
    // Row 22 has an empty size, so choosing it must not write its size to the design. The list
    // stays on the free row although 210 by 297 would match row 16, and the print side goes on
    // naming the A4 paper.
    EXPECT_EQ(design->layoutSize(), QSizeF(210, 297));
    EXPECT_EQ(paper->layoutSizeList()->currentIndex().row(), 22);
    EXPECT_EQ(window->printCoordinator().paperType(), QStringLiteral("Ａ４用紙 - 縦（縦297mm × 横210mm）"));
}

TEST_F(PaperSelectPane, TypingTheCurrentSizeOrABadOneChangesNothing)
{
    KTDEPaperSelectViewController *paper = showPaperSettings();
    ASSERT_TRUE(paper);
    vp::UndoManager *um = design->undoManager();
    um->removeAllActions();
    // Types as a user would, through the line edit inside the spin box. The old text is cleared
    // first so that the new one replaces it, and Return then makes the box take it.
    auto type = [](QDoubleSpinBox *box, const QString &text) {
        box->setFocus();
        QLineEdit *edit = box->findChild<QLineEdit *>();
        edit->clear();
        inspectortest::commitText(edit, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // 148 is the height the design already has; the others are empty, negative and far too large.
    // In each case the design and the box must end at 148, and the whole loop may leave no undo
    // step.
    for (const QString &text : {QStringLiteral("148"), QStringLiteral(""), QStringLiteral("-1"), QStringLiteral("99999")}) {
        type(paper->heightField(), text);
        EXPECT_EQ(design->layoutSize(), QSizeF(100, 148)) << text.toStdString();
        EXPECT_DOUBLE_EQ(paper->heightField()->value(), 148) << text.toStdString();
    }
    EXPECT_FALSE(um->canUndo());
    type(paper->heightField(), QStringLiteral("１５０")); // full-width digits
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 150));
    // 100 by 150 matches no listed paper, so the pane reports the free entry.
    EXPECT_EQ(paper->selectedPaperType(), QStringLiteral("フリー"));
}

TEST_F(PaperSelectPane, TheListMovesOnlyUpAndDown)
{
    KTDEPaperSelectViewController *paper = showPaperSettings();
    ASSERT_TRUE(paper);
    KTTableView *list = paper->layoutSizeList();
    list->setFocus();
    // Sideways arrows can move the current cell in a Qt item view. Here neither the row nor the
    // design's size may change.
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(list, Qt::Key(key));
    QTest::keyClicks(list, QStringLiteral("A")); // no selection by typing
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 148));
    // The Down key applies the new row at once, without Return: row 1 turns the design to 148 by
    // 100.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(design->layoutSize(), QSizeF(148, 100));
}

TEST_F(PaperSelectPane, EachWindowKeepsItsOwnPanesAndReusesThemPerKind)
{
    KTDEPaperSelectViewController *paper = showPaperSettings();
    ASSERT_TRUE(paper);
    auto a = add<KTDERectangle>(QRectF(10, 10, 40, 40));
    auto b = add<KTDERectangle>(QRectF(60, 10, 40, 40));
    QWidget *first = select({a.get()});
    QWidget *second = select({b.get()});
    ASSERT_TRUE(qobject_cast<KTDEShapeInspectorController *>(first));
    // The second selection gets the same inspector with its items replaced, so a pointer kept from
    // the first selection now shows the second rectangle.
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<KTDEShapeInspectorController *>(second)->items(), QList<KTDEObject *>{b.get()});

    // Declared before the window built on it, so it is destroyed after that window.
    auto other = printtest::makePostcard();
    KTDEDesignWindowController otherWindow(other.get());
    otherWindow.settingsArea().paperControl()->segment(0)->click();
    EXPECT_TRUE(qobject_cast<KTDEPaperSelectViewController *>(otherWindow.settingViewController()));
    EXPECT_NE(otherWindow.settingViewController(), paper);

    // The pen tool's pane is the window's shape inspector, with no items.
    KTDESettingViewControllerFactory factory(&window->settingsArea());
    KTDEAbstractInspectorController *pen = factory.viewControllerForPenTool(design.get());
    ASSERT_TRUE(qobject_cast<KTDEShapeInspectorController *>(pen));
    // haveItems is true although the item list is empty, so the one cannot be used to tell the
    // other.
    EXPECT_TRUE(pen->haveItems());
    EXPECT_TRUE(pen->items().isEmpty());
    EXPECT_EQ(factory.viewControllerForPenTool(design.get()), pen);
}

// Keys in a size box: Escape drops what was typed, the Up key steps by one
// and Return takes the typed size.
TEST_F(PaperSelectPane, SizeBoxKeysRevertStepAndCommit)
{
    KTDEPaperSelectViewController *paper = showPaperSettings();
    ASSERT_TRUE(paper);
    QDoubleSpinBox *height = paper->heightField();
    QLineEdit *edit = height->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    height->setFocus();
    // Ctrl+A selects the old text, so the digits replace it instead of being added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("200"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(height->value(), 148);
    // Compared with the box's own formatting of 148, so the check does not depend on decimals or
    // locale.
    EXPECT_EQ(edit->text(), height->textFromValue(148));
    // Leaving the box afterwards changes nothing.
    paper->layoutSizeList()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 148));

    height->setFocus();
    // A step needs no Return: 148 becomes 149 in the design straight away.
    QTest::keyClick(edit, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 149));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("160"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->layoutSize(), QSizeF(100, 160));
}
