// The address-book window's "書き出す…" and "読み込む…" commands with the
// real contact list: the panels they open, the file written, the contacts
// read into the open book as one undo step, and a broken file refused.
#include "BookTestSupport.h"
#include "ExchangeWaits.h"
#include "FixtureBookWindow.h"
#include "OpenImportedBook.h"
#include "ModalSteps.h"
#include "OldBinaryFixture.h"
#include "ProgressPanelSteps.h"
#include "WindowTestSupport.h"

#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/KTCMContactLimit.h"
#include "Classes/Exchange/UI/KTCMBackgroundExport.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/UI/KTCMReadCSVPanel.h"
#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"
#include "Classes/Exchange/UI/KTImportErrorWindowController.h"
#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "KTCMUndoManager.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/DocumentController.h"

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemModelTester>
#include <QListView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Clicks the progress sheet's cancel button once, as soon as its caption
// shows marker (a count of records or contacts), from the timer's turns.
void cancelWhenTheSheetCounts(QTimer &canceller, bool &clicked, const QString &marker)
{
    QObject::connect(&canceller, &QTimer::timeout, [&clicked, marker] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ProgressPanelController") && w->isVisible() && !clicked) {
                auto *caption = w->findChild<QLabel *>(QStringLiteral("ProgressCaption"));
                if (caption && caption->text().contains(marker)) {
                    clicked = true;
                    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("CancelButton")), Qt::LeftButton);
                }
            }
    });
}


// The item of the address-book menu as the user finds it when opening the menu.
QAction *bookMenuItem(KTCMMainWindowController *c, const QString &title)
{
    QMenu *menu = c->window()->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->text() == title)
            return a;
    return nullptr;
}

class CSVWindow : public FixtureBookWindow<> {
protected:
    // Surname and given name of every contact of the book.
    QStringList fullNames() const
    {
        QStringList names;
        for (ContactXMLItem *x : book->contacts())
            names << x->valueForKey(u"lastName"_qs).toString() + x->valueForKey(u"firstName"_qs).toString();
        return names;
    }
    // Selects rows of one of the column panel's lists as a click and
    // control-clicks do.
    static void pick(KTCMWriteCSVPanel *columns, const char *list, const QList<int> &rows)
    {
        auto *view = columns->findChild<QListView *>(QString::fromLatin1(list));
        ASSERT_TRUE(view);
        QItemSelection selection;
        for (int r : rows)
            selection.select(view->model()->index(r, 0), view->model()->index(r, 0));
        view->setCurrentIndex(view->model()->index(rows.value(0), 0));
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // The export panel's step: the file to write, confirmed.
    static std::function<bool(QWidget *)> exportTo(const QString &target)
    {
        return [target](QWidget *w) {
            auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
            if (!panel)
                return false;
            panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
            panel->accept();
            return true;
        };
    }
    // Exports the first two items of the column panel (surname, given name)
    // with a title record to the file, through the export panel opened by
    // the button.
    void exportFirstTwoColumns(QToolButton *button, const QString &target, bool checkRunDisabled = false)
    {
        onModals({exportTo(target),
                  [&](QWidget *w) {
                      auto *columns = dynamic_cast<KTCMWriteCSVPanel *>(w);
                      if (!columns)
                          return false;
                      // Nothing chosen yet: execute is off until an item is added.
                      if (checkRunDisabled) {
                          EXPECT_FALSE(columns->findChild<QPushButton *>(QStringLiteral("Run"))->isEnabled());
                      }
                      pick(columns, "KoumokuIn", {0});
                      columns->addSelected(false);
                      pick(columns, "KoumokuIn", {1});
                      columns->addSelected(false);
                      columns->findChild<QCheckBox *>(QStringLiteral("KoumokuRowWriteChk"))->setChecked(true);
                      columns->run();
                      return true;
                  }});
        QTest::mouseClick(button, Qt::LeftButton);
        waitForExchanges();
    }
    QToolButton *exportButton() const
    {
        QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
        return exportAction ? qobject_cast<QToolButton *>(c->toolbar()->widgetForAction(exportAction)) : nullptr;
    }
};

TEST_F(CSVWindow, ExportFromTheToolbarWritesTheChosenColumns)
{
    QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
    ASSERT_TRUE(exportAction);
    auto *button = qobject_cast<QToolButton *>(c->toolbar()->widgetForAction(exportAction));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("書き出す…"));
    EXPECT_TRUE(button->isEnabled());
    const bool editedBefore = book->file().isEdited();
    const QString target = env.path(QStringLiteral("out.csv"));
    exportFirstTwoColumns(button, target, true);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = vp::TextEncoding::decode(file.readAll(), vp::Encoding::ShiftJIS_IANA);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), book->contacts().size() + 2);
    EXPECT_EQ(lines.first(), QStringLiteral("\"姓\",\"名\""));
    EXPECT_EQ(lines.at(1), QStringLiteral("\"%1\",\"%2\"").arg(book->contacts().first()->valueForKey(u"lastName"_qs).toString(),
                                                            book->contacts().first()->valueForKey(u"firstName"_qs).toString()));
    EXPECT_EQ(book->file().isEdited(), editedBefore);
}

// A character the chosen encoding cannot hold stops the export with the
// program's warning; the file that was there stays, and nothing is left
// beside it.
TEST_F(CSVWindow, AnExportThatCannotBeWrittenKeepsTheOldFile)
{
    QToolButton *button = exportButton();
    ASSERT_TRUE(button);
    book->contacts().last()->setValueForKey(u"😀"_qs, u"lastName"_qs);
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("kept"))));
    const QString target = env.path(QStringLiteral("kept/out.csv"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    QString warning;
    const auto replacing = [&](QWidget *w) {
        auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
        if (!panel)
            return false;
        panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
        onModals({pressInMessageBox(QStringLiteral("置き換える"))});
        panel->accept();
        return true;
    };
    onModals({replacing,
              [&](QWidget *w) {
                  auto *columns = dynamic_cast<KTCMWriteCSVPanel *>(w);
                  if (!columns)
                      return false;
                  pick(columns, "KoumokuIn", {0});
                  columns->addSelected(false);
                  columns->run();
                  return true;
              },
              [&](QWidget *w) {
                  auto *box = qobject_cast<QMessageBox *>(w);
                  if (!box)
                      return false;
                  warning = box->text();
                  box->accept();
                  return true;
              }});
    QTest::mouseClick(button, Qt::LeftButton);
    waitForExchanges();
    EXPECT_TRUE(warning.startsWith(u"「😀」は "_qs) && warning.contains(u"で書き出せない文字です。"_qs))
        << warning.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(env.path(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.csv"_qs});
}

// The column panel's buttons add, insert, move and remove chosen columns
// row by row: the chosen list renumbers, the offered list dims what is
// chosen, and the selection follows the moved row without a reset.
TEST_F(CSVWindow, TheColumnPanelsButtonsChangeTheListsRowByRow)
{
    QToolButton *button = exportButton();
    ASSERT_TRUE(button);
    const QString target = env.path(QStringLiteral("columns.csv"));
    QStringList written;
    QString titles;
    onModals({exportTo(target),
              [&](QWidget *w) {
                  auto *columns = dynamic_cast<KTCMWriteCSVPanel *>(w);
                  if (!columns)
                      return false;
                  auto *in = columns->findChild<QListView *>(QStringLiteral("KoumokuIn"));
                  auto *out = columns->findChild<QListView *>(QStringLiteral("KoumokuOut"));
                  EXPECT_TRUE(in && out);
                  if (!in || !out)
                      return true;
                  QAbstractItemModelTester inTester(in->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
                  QAbstractItemModelTester outTester(out->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
                  int resets = 0;
                  for (QAbstractItemModel *m : {in->model(), out->model()})
                      QObject::connect(m, &QAbstractItemModel::modelReset, [&] { ++resets; });
                  auto press = [&](const char *name) {
                      auto *b = columns->findChild<QPushButton *>(QString::fromLatin1(name));
                      ASSERT_TRUE(b);
                      ASSERT_TRUE(b->isEnabled()) << name;
                      QTest::mouseClick(b, Qt::LeftButton);
                  };
                  auto name = [&](int row) { return in->model()->index(row, 0).data().toString(); };
                  auto shown = [&] {
                      QStringList rows;
                      for (int r = 0; r < out->model()->rowCount(); ++r)
                          rows << out->model()->index(r, 0).data().toString();
                      return rows;
                  };
                  auto numbered = [&](const QList<int> &items) {
                      QStringList rows;
                      for (int i = 0; i < items.size(); ++i)
                          rows << QStringLiteral("%1. %2").arg(i + 1).arg(name(items[i]));
                      return rows;
                  };
                  const QVariant undimmed = in->model()->index(3, 0).data(Qt::ForegroundRole);
                  pick(columns, "KoumokuIn", {0, 2});
                  press("KoumokuAdd");
                  EXPECT_EQ(shown(), numbered({0, 2}));
                  EXPECT_TRUE(in->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
                  EXPECT_EQ(in->model()->index(3, 0).data(Qt::ForegroundRole), undimmed);
                  // Inserted after the chosen row; the rows below renumber.
                  pick(columns, "KoumokuOut", {0});
                  pick(columns, "KoumokuIn", {3});
                  press("KoumokuInsert");
                  EXPECT_EQ(shown(), numbered({0, 3, 2}));
                  EXPECT_EQ(out->currentIndex().row(), 1);
                  // The selection travels with the moved row.
                  press("DownButton");
                  EXPECT_EQ(shown(), numbered({0, 2, 3}));
                  EXPECT_TRUE(out->selectionModel()->isRowSelected(2));
                  press("UpButton");
                  press("UpButton");
                  EXPECT_EQ(shown(), numbered({3, 0, 2}));
                  EXPECT_TRUE(out->selectionModel()->isRowSelected(0));
                  EXPECT_FALSE(columns->findChild<QPushButton *>(QStringLiteral("UpButton"))->isEnabled());
                  press("KoumokuClear");
                  EXPECT_EQ(shown(), numbered({0, 2}));
                  EXPECT_EQ(in->model()->index(3, 0).data(Qt::ForegroundRole), undimmed);
                  EXPECT_EQ(resets, 0);
                  written = columns->outputItemList();
                  titles = QStringLiteral("\"%1\",\"%2\"").arg(name(0), name(2));
                  columns->findChild<QCheckBox *>(QStringLiteral("KoumokuRowWriteChk"))->setChecked(true);
                  columns->run();
                  return true;
              }});
    QTest::mouseClick(button, Qt::LeftButton);
    waitForExchanges();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(vp::UserDefaults::standard().arrayForKey(QStringLiteral("CSV_WRITE_ITEMLIST")),
              (QVariantList{written[0], written[1]}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = vp::TextEncoding::decode(file.readAll(), vp::Encoding::ShiftJIS_IANA);
    EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), titles);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), book->contacts().size() + 1);
}

// A column the book renamed keeps its new title in the title record.
TEST_F(CSVWindow, ExportWritesTheBooksRenamedColumnTitles)
{
    vp::ManagedObject *renamed =
        KTCMFetch::objectWithManagedObjectContext(book->managedObjectContext(), QStringLiteral("CustomItemName"));
    ASSERT_TRUE(renamed);
    renamed->setValueForKey(u"lastName"_qs, u"identifier"_qs);
    renamed->setValueForKey(u"苗字"_qs, u"name"_qs);
    QToolButton *button = exportButton();
    ASSERT_TRUE(button);
    const QString target = env.path(QStringLiteral("renamed.csv"));
    exportFirstTwoColumns(button, target);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = vp::TextEncoding::decode(file.readAll(), vp::Encoding::ShiftJIS_IANA);
    EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("\"苗字\",\"名\""));
}

TEST_F(CSVWindow, ImportFromTheMenuAddsTheContactsAsOneUndoStep)
{
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    const QString source = env.path(QStringLiteral("in.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Shift_JIS with CR LF, as spreadsheets write it; a quoted line break and a doubled quote.
        f.write(vp::TextEncoding::encode(
            QStringLiteral("姓,名,自宅住所1\r\n新井,一郎,\"東京都\r\n千代田区\"\r\n木村,\"二\"\"郎\",\r\n"),
            vp::Encoding::ShiftJIS));
    }
    // The list shows every contact of the book (group 0), so that it shows the import and its undo.
    c->groupList()->selectGroupID(0);
    const qsizetype before = book->contacts().size();
    ASSERT_EQ(shownContactCount(c), before);
    bool panelSeen = false;
    onModals({chooseFile(source),
              [&](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  panelSeen = true;
                  EXPECT_TRUE(panel->isCSV());
                  EXPECT_TRUE(panel->isSkipFirstRec());
                  EXPECT_TRUE(panel->problem().isEmpty()) << panel->problem().toStdString();
                  panel->run();
                  return true;
              }});
    importAction->trigger();
    waitForExchanges();
    ASSERT_TRUE(panelSeen);
    ASSERT_EQ(book->contacts().size(), before + 2);
    const QStringList names = fullNames();
    EXPECT_TRUE(names.contains(QStringLiteral("新井一郎")));
    EXPECT_TRUE(names.contains(QStringLiteral("木村二\"郎")));
    EXPECT_EQ(shownContactCount(c), before + 2);
    EXPECT_TRUE(book->file().isEdited());
    // One undo takes the whole import back, in the list too.
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownContactCount(c), before);
}

// A file with the address in parts, UTF-8 with a byte-order mark: the panel
// assigns its parts to the address lines by their titles, and running it
// gives the new contact the whole address, the parts joined in file order.
TEST_F(CSVWindow, AnAddressInPartsIsAssignedToTheAddressLinesAndImportedWhole)
{
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    const QString source = env.path(QStringLiteral("parts.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF");
        f.write(QStringLiteral("姓,名,せい,めい,郵便番号,都道府県,市区町村,番地,建物名\r\n"
                               "伊達,正宗,だて,まさむね,980-0811,宮城県,仙台市青葉区一番町,3-3-1,青葉ハイツ201\r\n")
                    .toUtf8());
    }
    const qsizetype before = book->contacts().size();
    QStringList shownAssignment;
    onModals({chooseFile(source),
              [&](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  auto *table = panel->findChild<QTableWidget *>(QStringLiteral("AssignTable"));
                  for (int r = 0; table && r < table->rowCount(); ++r)
                      if (auto *combo = qobject_cast<QComboBox *>(table->cellWidget(r, 0)))
                          shownAssignment << combo->currentText();
                  QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("Run")), Qt::LeftButton);
                  return true;
              }});
    importAction->trigger();
    waitForExchanges();
    EXPECT_EQ(shownAssignment, (QStringList{QStringLiteral("姓"), QStringLiteral("名"), QStringLiteral("姓かな"),
                                            QStringLiteral("名かな"), QStringLiteral("自宅〒"),
                                            QStringLiteral("自宅住所1"), QStringLiteral("自宅住所1"),
                                            QStringLiteral("自宅住所1"), QStringLiteral("自宅住所2")}));
    ASSERT_EQ(book->contacts().size(), before + 1);
    ContactXMLItem *date = nullptr;
    for (ContactXMLItem *x : book->contacts())
        if (x->valueForKey(u"lastName"_qs).toString() == u"伊達"_qs)
            date = x;
    ASSERT_TRUE(date);
    EXPECT_EQ(date->valueForKey(u"homePostCode"_qs).toString(), u"980-0811"_qs);
    EXPECT_EQ(date->valueForKey(u"homeAddressLine1"_qs).toString(), u"宮城県仙台市青葉区一番町3-3-1"_qs);
    EXPECT_EQ(date->valueForKey(u"homeAddressLine2"_qs).toString(), u"青葉ハイツ201"_qs);
}

// An address book of the earlier binary releases, without an extension, is
// listed by the import's file dialog by its signature and added to the open
// book without the column panel; the import is one undo step.
TEST_F(CSVWindow, ImportAddsAnOldBookAsOneUndoStep)
{
    OldBinaryFixture::File file;
    file.version = 'C';
    file.historyYear = 2020;
    OldBinaryFixture::Record r;
    r.lastName = QStringLiteral("古川"), r.firstName = QStringLiteral("一郎"), r.groupName = QStringLiteral("同窓会");
    r.home.postCode = QStringLiteral("100-0001"), r.home.line1 = QStringLiteral("東京都千代田区");
    OldBinaryFixture::Record s = r;
    s.lastName = QString(20, u'長'), s.firstName = QStringLiteral("二郎");
    file.records = {r, s};
    const QString source = env.path(QStringLiteral("昔の住所録"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OldBinaryFixture::write(file));
        QFile other(env.path(QStringLiteral("メモ")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("vArnoTD"); // too short for a book
    }
    const qsizetype before = book->contacts().size();
    QStringList listed;
    int ticks = 0;
    onModals({[&](QWidget *w) {
                  auto *open = qobject_cast<QFileDialog *>(w);
                  if (!open)
                      return false;
                  if (ticks == 0)
                      open->setDirectory(env.path(QString()));
                  // The folder is read in the background: wait until the book shows.
                  listed = listedFiles(open);
                  if (!listed.contains(QStringLiteral("昔の住所録")) && ++ticks < 2000)
                      return false;
                  return chooseFile(source)(w);
              }});
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    // No column panel comes up: the book is read as it is.
    importAction->trigger();
    waitForExchanges();
    EXPECT_TRUE(listed.contains(QStringLiteral("昔の住所録"))) << listed.join(u' ').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("メモ"))) << "an extensionless file that is no book";
    // The report of cut fields stands beside the window.
    KTImportErrorWindowController *window = KTImportErrorWindowController::shared();
    EXPECT_TRUE(window->isVisible());
    const QString report = window->resTextView()->toPlainText();
    window->close();
    ASSERT_EQ(book->contacts().size(), before + 2);
    const QStringList names = fullNames();
    EXPECT_TRUE(names.contains(QStringLiteral("古川一郎")));
    // The over-long surname was cut and listed.
    EXPECT_TRUE(names.contains(QString(15, u'長') + QStringLiteral("二郎")));
    EXPECT_TRUE(report.contains(QStringLiteral("「昔の住所録」"))) << report.toStdString();
    EXPECT_EQ(shownContactCount(c), book->arrangedContacts().size());
    EXPECT_TRUE(book->file().isEdited());
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), before);
}

TEST_F(CSVWindow, AProtectedOldBookIsRefusedAndLeavesTheBookUnchanged)
{
    OldBinaryFixture::File file;
    file.version = 'E';
    OldBinaryFixture::Record r;
    r.lastName = QStringLiteral("保護"), r.firstName = QStringLiteral("花子");
    file.records = {r};
    const QString source = env.path(QStringLiteral("保護された住所録"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OldBinaryFixture::write(file));
    }
    const qsizetype before = book->contacts().size();
    const bool editedBefore = book->file().isEdited();
    QString warning;
    onModals({chooseFile(source), [&](QWidget *w) {
                  auto *box = qobject_cast<QMessageBox *>(w);
                  if (!box)
                      return false;
                  warning = box->text();
                  box->accept();
                  return true;
              }});
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    importAction->trigger();
    waitForExchanges();
    EXPECT_TRUE(warning.contains(QStringLiteral("パスワード"))) << warning.toStdString();
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
}

TEST_F(CSVWindow, AFileThatCannotBeReadLeavesTheBookUnchanged)
{
    const QString source = env.path(QStringLiteral("wide.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a,").repeated(70) + "a\r\n");
    }
    const qsizetype before = book->contacts().size();
    const bool editedBefore = book->file().isEdited();
    bool refused = false;
    onModals({chooseFile(source),
              [&](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  refused = !panel->problem().isEmpty()
                      && !panel->findChild<QPushButton *>(QStringLiteral("Run"))->isEnabled();
                  panel->reject();
                  return true;
              }});
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    importAction->trigger();
    waitForExchanges();
    EXPECT_TRUE(refused);
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
}

// A step that runs the import panel as the file's titles assigned it.
std::function<bool(QWidget *)> runImportPanel()
{
    return [](QWidget *w) {
        auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
        if (!panel)
            return false;
        panel->run();
        return true;
    };
}

// A CSV file of a title record and n records of names.
QString writeManyRecords(const QString &path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray bytes = "姓,名\r\n";
    for (int i = 0; i < n; ++i)
        bytes += "新井" + QByteArray::number(i) + ",一郎\r\n";
    f.write(bytes);
    return path;
}

// A file of thousands of records shows the progress panel; its cancel button
// stops the import and the book is exactly as before: the same contacts, not
// edited, nothing to undo or redo of the import.
TEST_F(CSVWindow, CancelInTheProgressPanelLeavesTheBookAsItWas)
{
    const QString source = writeManyRecords(env.path(QStringLiteral("many.csv")), 3500);
    const QStringList namesBefore = fullNames();
    const bool editedBefore = book->file().isEdited();
    const QString undoBefore = book->undoManager()->undoActionName();
    const bool canUndoBefore = book->undoManager()->canUndo();
    CancelWhenProgressShows cancel;
    onModals({chooseFile(source), runImportPanel()});
    QAction *importAction = bookMenuItem(c, QStringLiteral("読み込む…"));
    ASSERT_TRUE(importAction);
    importAction->trigger();
    waitForExchanges();
    ASSERT_TRUE(cancel.clicked);
    QCoreApplication::processEvents();
    QStringList names = fullNames();
    names.sort();
    QStringList sortedBefore = namesBefore;
    sortedBefore.sort();
    EXPECT_EQ(names.join(u' ').toStdString(), sortedBefore.join(u' ').toStdString());
    EXPECT_EQ(book->file().isEdited(), editedBefore);
    EXPECT_EQ(book->undoManager()->canUndo(), canUndoBefore);
    EXPECT_EQ(book->undoManager()->undoActionName(), undoBefore);
    EXPECT_FALSE(book->undoManager()->canRedo());
    QWidget *panel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ProgressPanelController") && w->isVisible())
            panel = w;
    EXPECT_FALSE(panel) << "the progress panel stays open";
}

// Without a cancel the panel runs to the end and says how far it got; the
// whole file is one undo step.
TEST_F(CSVWindow, TheProgressPanelCountsTheImportedContacts)
{
    const QString source = writeManyRecords(env.path(QStringLiteral("many.csv")), 2100);
    const qsizetype before = book->contacts().size();
    ProgressCaptionsAtClose closed;
    onModals({chooseFile(source), runImportPanel()});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    ASSERT_EQ(book->contacts().size(), before + 2100);
    EXPECT_EQ(closed.captions.value(0), QStringLiteral("連絡先を読み込んでいます...[2100/2100]"));
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), before);
}

// Over-long fields anywhere in a big file are cut after the records are in,
// a few contacts a turn, and listed in the report beside the window; the
// cuts belong to the import's one undo step.
TEST_F(CSVWindow, AnImportCutsTheOverLongFieldsOfEveryNewContactAsPartOfItsStep)
{
    QFile f(env.path(QStringLiteral("long.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes = "姓,名\r\n";
    for (int i = 0; i < 3000; ++i)
        bytes += (i == 9 || i == 2989 ? QString(20, u'長') : QStringLiteral("新井%1").arg(i)).toUtf8() + ",一郎\r\n";
    f.write(bytes);
    f.close();
    const qsizetype before = book->contacts().size();
    onModals({chooseFile(f.fileName()), runImportPanel()});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    ASSERT_EQ(book->contacts().size(), before + 3000);
    KTImportErrorWindowController *window = KTImportErrorWindowController::shared();
    EXPECT_TRUE(window->isVisible());
    const QString report = window->resTextView()->toPlainText();
    window->close();
    EXPECT_TRUE(report.contains(QStringLiteral("1：") + QString(15, u'長')) && report.contains(QStringLiteral("2：")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("3："))) << report.toStdString();
    EXPECT_EQ(fullNames().count(QString(15, u'長') + QStringLiteral("一郎")), 2);
    // One undo takes the contacts and their cuts back together.
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), before);
}

// A big file is read on a worker while the window's event loop keeps
// turning (a timer of the window fires all through the import); the sheet's
// cancel, pressed once a batch is in, takes every contact back.
TEST_F(CSVWindow, AnImportLetsTheWindowAnswerAndItsCancelLeavesTheBookAsBefore)
{
    const QString source = writeManyRecords(env.path(QStringLiteral("many.csv")), 20000);
    const QStringList namesBefore = fullNames();
    const bool editedBefore = book->file().isEdited();
    int turnsDuring = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { turnsDuring += KTCMBackgroundImport::running(); });
    turns.start();
    onModals({chooseFile(source), runImportPanel()});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    EXPECT_GT(turnsDuring, 1);
    ASSERT_EQ(book->contacts().size(), namesBefore.size() + 20000);
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), namesBefore.size());
    // The window has the activation again (the sheet had it), as the desktop gives it back.
    QApplication::setActiveWindow(c->window());

    // The cancel button of the sheet, clicked once the first batch is in.
    QTimer canceller;
    canceller.setInterval(0);
    bool clicked = false;
    cancelWhenTheSheetCounts(canceller, clicked, QStringLiteral("[1000/20000]"));
    canceller.start();
    onModals({chooseFile(source), runImportPanel()});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    ASSERT_TRUE(clicked);
    QStringList names = fullNames();
    names.sort();
    QStringList sortedBefore = namesBefore;
    sortedBefore.sort();
    EXPECT_EQ(names, sortedBefore);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
    EXPECT_FALSE(book->undoManager()->canRedo());
}

// What the user meets importing a file through 読み込む…: the panel's
// message and whether 読み込む can be clicked (it is clicked when it can,
// else the panel is closed with Escape), and the import's warning after.
struct ImportOutcome {
    QString problem, warning;
    bool runEnabled = false;
};

ImportOutcome importThroughPanel(KTCMMainWindowController *c, const QString &source)
{
    auto out = std::make_shared<ImportOutcome>();
    onModals({chooseFile(source),
              [out](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  out->problem = panel->findChild<QLabel *>(QStringLiteral("ReadCSVMessage"))->text();
                  auto *run = panel->findChild<QPushButton *>(QStringLiteral("Run"));
                  out->runEnabled = run->isEnabled();
                  if (!out->runEnabled) {
                      QTest::keyClick(panel, Qt::Key_Escape);
                      return true;
                  }
                  QTest::mouseClick(run, Qt::LeftButton);
                  onModals({[out](QWidget *w) {
                      auto *box = qobject_cast<QMessageBox *>(w);
                      if (!box)
                          return false;
                      out->warning = box->text();
                      QTest::keyClick(box, Qt::Key_Return);
                      return true;
                  }});
                  return true;
              }});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    return *out;
}

QByteArray overLongQuotedValue()
{
    return "\"" + QByteArray("あいうえお\r\n").repeated(KTCSVSplitter::MaxValueLength / 7 + 1) + "\"";
}

// One value longer than any field keeps, in the panel's sample: the panel
// refuses the file there, naming the line the value starts on.
TEST_F(CSVWindow, AValueLongerThanAnyFieldInTheSampleIsRefusedByThePanel)
{
    const qsizetype before = book->contacts().size();
    const bool editedBefore = book->file().isEdited();
    const QString source = env.path(QStringLiteral("first.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名,備考1\r\n山田,太郎,\r\n佐藤,花子," + overLongQuotedValue() + "\r\n");
    }
    const ImportOutcome outcome = importThroughPanel(c, source);
    EXPECT_FALSE(outcome.runEnabled);
    EXPECT_EQ(outcome.problem, QStringLiteral("3 行目から始まる値が長すぎます（%1 文字まで読み込めます）。")
                                   .arg(KTCSVSplitter::MaxValueLength));
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
}

// Past the records the panel samples, the import refuses the same value
// before a contact is made; a long value under the limit shows in its
// sample cell cut to a screen's worth.
TEST_F(CSVWindow, AValueLongerThanAnyFieldAfterTheSampleIsRefusedByTheImport)
{
    const qsizetype before = book->contacts().size();
    const bool editedBefore = book->file().isEdited();
    const QString source = env.path(QStringLiteral("late.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名,備考1\r\n山田,太郎,\"" + QByteArray("x").repeated(5000) + "\"\r\n" +
                QByteArray("山田,太郎,\r\n").repeated(60) + "佐藤,花子," + overLongQuotedValue() + "\r\n");
    }
    KTCMReadCSVPanel panel(c->window());
    panel.setReadCSVFilePath(source);
    ASSERT_TRUE(panel.problem().isEmpty()) << panel.problem().toStdString();
    const QTableWidgetItem *cell = panel.findChild<QTableWidget *>(QStringLiteral("AssignTable"))->item(2, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), QString(1000, u'x') + u'…');

    const ImportOutcome outcome = importThroughPanel(c, source);
    EXPECT_TRUE(outcome.runEnabled) << outcome.problem.toStdString();
    EXPECT_EQ(outcome.warning, QStringLiteral("63 行目から始まる値が長すぎます（%1 文字まで読み込めます）。")
                                   .arg(KTCSVSplitter::MaxValueLength));
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(book->file().isEdited(), editedBefore);
}

// A file that would take the book past its contact limit is refused with
// the limit's message before a contact is added.
TEST_F(CSVWindow, AFileOverTheContactLimitIsRefused)
{
    const qsizetype before = book->contacts().size();
    vp::UserDefaults::standard().setInteger(before + 3, QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
    const QString source = env.path(QStringLiteral("four.csv"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("姓,名\r\n新井,一郎\r\n木村,二郎\r\n佐藤,三郎\r\n鈴木,四郎\r\n");
    }
    const bool editedBefore = book->file().isEdited();
    QString warning;
    onModals({chooseFile(source),
              [&](QWidget *w) {
                  auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
                  if (!panel)
                      return false;
                  EXPECT_TRUE(panel->problem().isEmpty()) << panel->problem().toStdString();
                  panel->run();
                  return true;
              },
              [&](QWidget *w) {
                  auto *box = qobject_cast<QMessageBox *>(w);
                  if (!box)
                      return false;
                  warning = box->text();
                  box->accept();
                  return true;
              }});
    bookMenuItem(c, QStringLiteral("読み込む…"))->trigger();
    waitForExchanges();
    EXPECT_EQ(warning, KTCMContactLimit::refusal(QStringLiteral("four.csv"), before));
    EXPECT_EQ(book->contacts().size(), before);
    EXPECT_EQ(book->file().isEdited(), editedBefore);

    vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(KTCMContactLimit::MaxContactCountKey));
}

} // namespace

// An existing file is replaced only when the user says so; the folder of a
// run is kept even when it was cancelled, and without one the panel opens in
// the documents folder.
TEST_F(CSVWindow, ExportAsksBeforeReplacingAFileAndKeepsTheFolderOfACancelledRun)
{
    vp::UserDefaults::standard().removeObjectForKey(QStringLiteral("EXPPANEL_CURDIR"));
    QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
    ASSERT_TRUE(exportAction);
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("old"))));
    const QString target = env.path(QStringLiteral("old/out.csv"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const auto answerReplace = [](const QString &button, QStringList *asked) {
        onModals({[button, asked](QWidget *a) {
            auto *box = qobject_cast<QMessageBox *>(a);
            if (!box)
                return false;
            *asked << box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    b->click();
            return true;
        }});
    };
    QStringList asked;
    // The panel's step: notes the folder it opened in, names the existing
    // file and answers the question; a refused replace leaves the panel
    // open, and it is then cancelled.
    const auto panelStep = [&](const QString &answer, QString *folder, bool *stayedOpen) {
        return [&, answer, folder, stayedOpen](QWidget *w) {
            auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
            if (!panel)
                return false;
            auto *path = panel->findChild<QLineEdit *>(QStringLiteral("exportPath"));
            *folder = QFileInfo(path->text()).absolutePath();
            path->setText(target);
            answerReplace(answer, &asked);
            panel->accept();
            *stayedOpen = panel->isVisible();
            if (*stayedOpen)
                panel->reject();
            return true;
        };
    };
    QString firstFolder;
    bool stayedOpen = false;
    onModals({panelStep(QStringLiteral("キャンセル"), &firstFolder, &stayedOpen)});
    exportAction->trigger();
    waitForExchanges();
    EXPECT_EQ(firstFolder, QDir(vp::Paths::documentsDirectory()).absolutePath());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("out.csv"))) << asked.first().toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(QFileInfo(target).size(), 4) << "the file was kept";
    EXPECT_EQ(vp::UserDefaults::standard().stringForKey(QStringLiteral("EXPPANEL_CURDIR")), env.path(QStringLiteral("old")));

    // The next run opens there; replacing, confirmed, writes the file.
    QApplication::setActiveWindow(c->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    QString secondFolder;
    bool secondStayedOpen = true;
    onModals({panelStep(QStringLiteral("置き換える"), &secondFolder, &secondStayedOpen),
              [&](QWidget *w) {
                  auto *columns = dynamic_cast<KTCMWriteCSVPanel *>(w);
                  if (!columns)
                      return false;
                  pick(columns, "KoumokuIn", {0});
                  columns->addSelected(false);
                  columns->run();
                  return true;
              }});
    exportAction->trigger();
    waitForExchanges();
    EXPECT_EQ(secondFolder, env.path(QStringLiteral("old")));
    EXPECT_FALSE(secondStayedOpen);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_GT(QFileInfo(target).size(), 4) << "the file was replaced";
}

// vCard export through the same panel, and vCard and CSV files opened as
// new books through the document controller, as File ▸ Open does.
TEST_F(CSVWindow, VCardExportFromTheToolbarWritesOneCardPerContact)
{
    QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
    ASSERT_TRUE(exportAction);
    const QString target = env.path(QStringLiteral("out.vcf"));
    bool encodingDisabled = false;
    onModals({[&](QWidget *w) {
        auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
        if (!panel)
            return false;
        auto *type = panel->findChild<QComboBox *>(QStringLiteral("docTypeList"));
        type->setCurrentIndex(type->findData(int(KTCMExportPanelController::VCard30)));
        encodingDisabled = !panel->findChild<QWidget *>(QStringLiteral("encodeList"))->isEnabled();
        EXPECT_TRUE(panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->text().endsWith(u".vcf"));
        panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
        panel->accept();
        return true;
    }});
    exportAction->trigger();
    waitForExchanges();
    EXPECT_TRUE(encodingDisabled) << "vCard 3.0 is always UTF-8";
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Every contact of the book, not only the group the list shows.
    EXPECT_EQ(text.count(QStringLiteral("BEGIN:VCARD")),
              book->managedObjectContext()->fetch(ContactXMLItem::entityName()).size());
    EXPECT_TRUE(text.contains(QStringLiteral("VERSION:3.0\r\n")));
}

// The export of a book of some thousand contacts: the text is made in turns
// of the window's event loop and written on a worker, under a sheet that
// counts the contacts; its cancel, clicked once some text is written,
// leaves the file that was there and nothing beside it.
TEST(BigBookExport, TheWindowAnswersAndACancelKeepsTheOldFile)
{
    registerContactListPane();
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Big.vrb29")), 18, 3000));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    const auto closing = qScopeGuard([doc] {
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("out"))));
    const QString target = env.path(QStringLiteral("out/book.xml"));
    const auto exportXML = [&] {
        onModals({[&](QWidget *w) {
            auto *panel = dynamic_cast<KTCMExportPanelController *>(w);
            if (!panel)
                return false;
            auto *type = panel->findChild<QComboBox *>(QStringLiteral("docTypeList"));
            type->setCurrentIndex(type->findData(int(KTCMExportPanelController::ContactXML)));
            // Every character of the generated contacts can be written.
            panel->findChild<KTCMEncodingPopUpButton *>(QStringLiteral("encodeList"))
                ->setEncoding(vp::Encoding::UTF8, false);
            panel->findChild<QLineEdit *>(QStringLiteral("exportPath"))->setText(target);
            panel->accept();
            return true;
        }});
        QAction *exportAction = vp::CommandRouter::shared().existingAction(QStringLiteral("exportDocument:"));
        QTest::mouseClick(qobject_cast<QToolButton *>(c->toolbar()->widgetForAction(exportAction)), Qt::LeftButton);
        waitForExchanges();
    };
    // Any warning is noted and closed, so that none waits for a person (the
    // question before replacing the file is answered below).
    QStringList warnings;
    QTimer boxes;
    boxes.setInterval(0);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->objectName() != QLatin1String("KTCMExportReplaceAlert")) {
            warnings << box->text();
            box->reject();
        }
    });
    boxes.start();

    int turnsDuring = 0;
    QString lastCaption;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        turnsDuring += KTCMBackgroundExport::running();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ProgressPanelController") && w->isVisible())
                lastCaption = w->findChild<QLabel *>(QStringLiteral("ProgressCaption"))->text();
    });
    turns.start();
    exportXML();
    EXPECT_GT(turnsDuring, 1);
    EXPECT_TRUE(lastCaption.startsWith(QStringLiteral("連絡先を書き出しています...["))) << lastCaption.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(text.count(QStringLiteral("<ContactXMLItem>")), 3000);
        EXPECT_TRUE(text.endsWith(QStringLiteral("</ContactXML>\r\n")) || text.endsWith(QStringLiteral("</ContactXML>\n")));
    }

    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    QApplication::setActiveWindow(c->window());
    bool clicked = false;
    QTimer canceller;
    canceller.setInterval(0);
    cancelWhenTheSheetCounts(canceller, clicked, QStringLiteral("[1000/3000]"));
    canceller.start();
    // The panel asks before replacing the file.
    onModals({pressInMessageBox(QStringLiteral("置き換える"))});
    exportXML();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(env.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{u"book.xml"_qs});
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("ProgressPanelController") && w->isVisible())
            << "the sheet stays open";
}

class ImportedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerContactListPane();
        registerKTCMDocumentClass();
        KTCMImportDocumentReader::registerImportReaders();
    }
    void TearDown() override
    {
        closeAllDocumentsDiscardingChanges();
    }
    QString write(const QString &name, const QByteArray &bytes) { return writeTestFile(env, name, bytes); }
    BookEnvironment env;
};

TEST_F(ImportedFiles, AVCardFileOpensAsANewUnsavedBook)
{
    const QString path = write(QStringLiteral("携帯.vcf"),
                               QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nTEL;TYPE=CELL:090-1111-2222\r\n"
                                              "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:佐藤;花子;;;\r\nEND:VCARD")
                                   .toUtf8());
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(openImportedBook(vp::DocumentController::shared(), path, &error));
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    KTCMAddressBook *opened = doc->addressBook();
    ASSERT_EQ(opened->arrangedContacts().size(), 2);
    EXPECT_EQ(opened->arrangedContacts().first()->lastName(), QStringLiteral("山田"));
    EXPECT_TRUE(opened->file().path().isEmpty()) << "the vCard file is never written";
    EXPECT_EQ(doc->displayName(), QStringLiteral("携帯"));
    EXPECT_TRUE(doc->isDocumentEdited());
    ASSERT_TRUE(opened->undoManager());
    EXPECT_FALSE(opened->undoManager()->canUndo());
    EXPECT_EQ(shownContactCount(doc->mainWindowController()), 2);
}

TEST_F(ImportedFiles, ACSVFileOpensThroughTheImportPanel)
{
    const QString path = write(QStringLiteral("list.csv"),
                               vp::TextEncoding::encode(QStringLiteral("姓,名,自宅郵便番号\r\n田中,一郎,100-0001\r\n"),
                                                        vp::Encoding::ShiftJIS));
    bool panelShown = false;
    onModals({[&](QWidget *w) {
        auto *panel = dynamic_cast<KTCMReadCSVPanel *>(w);
        if (!panel)
            return false;
        panelShown = true;
        panel->run();
        return true;
    }});
    vp::Error error;
    auto *doc = dynamic_cast<KTCMMainWindow *>(openImportedBook(vp::DocumentController::shared(), path, &error));
    ASSERT_TRUE(panelShown);
    ASSERT_TRUE(doc) << error.localizedDescription().toStdString();
    const QList<ContactXMLItem *> contacts = doc->addressBook()->arrangedContacts();
    ASSERT_FALSE(contacts.isEmpty());
    bool found = false;
    for (ContactXMLItem *c : contacts)
        found = found || c->lastName() == QStringLiteral("田中");
    EXPECT_TRUE(found);
}

// Opened as a new book, a CSV file reads beside its window under the import
// sheet; its cancel closes the window again and writes nothing beside the
// file, as the cancel of the column panel.
TEST_F(ImportedFiles, ACSVFileCancelledAtTheProgressPanelOpensNothing)
{
    const QString path = writeManyRecords(env.path(QStringLiteral("many.csv")), 1200);
    const qsizetype before = vp::DocumentController::shared().documents().size();
    const QStringList filesBefore = QDir(env.path(QString())).entryList(QDir::Files);
    CancelWhenProgressShows cancel;
    onModals({runImportPanel()});
    vp::Error error;
    EXPECT_FALSE(openImportedBook(vp::DocumentController::shared(), path, &error));
    EXPECT_TRUE(cancel.clicked) << "no progress panel showed";
    EXPECT_EQ(vp::DocumentController::shared().documents().size(), before);
    EXPECT_EQ(QDir(env.path(QString())).entryList(QDir::Files), filesBefore);
}

TEST_F(ImportedFiles, ABrokenVCardFileIsRefusedWithAClearError)
{
    const QString path = write(QStringLiteral("broken.vcf"), QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:a;b\r\n"));
    const qsizetype before = vp::DocumentController::shared().documents().size();
    vp::Error error;
    // The window that showed says why, then closes.
    QString alert;
    vp::Document *doc = openImportedBook(vp::DocumentController::shared(), path, &error, &alert);
    EXPECT_FALSE(doc);
    EXPECT_TRUE(alert.contains(QStringLiteral("END:VCARD"))) << alert.toStdString();
    EXPECT_EQ(vp::DocumentController::shared().documents().size(), before);
}
