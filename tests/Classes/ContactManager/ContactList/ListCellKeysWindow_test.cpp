// The contact list's cells edited as a user edits them, in the window of a
// saved book: clicks on the cells, keys typed into the widget that has the
// focus, the candidate panel answered with its own button; then the book is
// saved, read again from its file, and compared with what the window showed.
#include "ListWindow.h"

#include "KTCMContactListCellEditing.h"
#include "KTCMListCellDelegate.h"

#include "Classes/Common/KTAppMenu.h"
#include "Classes/ContactManager/Card/KTCMCardPanelController.h"
#include "Classes/ContactManager/Card/KTCMNameInfoViewController.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "KTCMMainWindowViewTypes.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <map>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One step of what the user does while a cell is being edited.
struct Step {
    QString text;                            // typed, when not empty
    int key = 0;                             // else this key
    Qt::KeyboardModifiers modifiers = {};
};
Step typed(const char16_t *text) { return {QString::fromUtf16(text)}; }
Step key(int k, Qt::KeyboardModifiers m = {}) { return {{}, k, m}; }

struct CellKeys : ListWindow {
    explicit CellKeys(int contacts) : ListWindow(contacts)
    {
        if (!list)
            return;
        // Without sections, so the rows are the contacts in order.
        pane->setSectionMode(6);
        outline()->setClickEditDelay(0);
        list->cellEditing()->setShiftToEditDelay(0);
        // The program's menu bar, whose shortcuts (Ctrl+Z) the keys reach.
        KTAppMenu::install();
        vp::CommandRouter::shared().installMenuBar(controller->window());
        QWidget *window = controller->window();
        window->resize(1200, 700);
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }

    // Lets the posted work of the last gesture run (edits that follow a key,
    // the end of the event's undo group), as the event loop would.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    QList<ContactXMLItem *> shown() const { return list->displayedContacts(); }
    QModelIndex cell(ContactXMLItem *c, const QString &id) const { return list->model()->indexForContact(c, column(id)); }
    QPoint pointOf(ContactXMLItem *c, const QString &id) const
    {
        outline()->scrollTo(cell(c, id));
        return outline()->visualRect(cell(c, id)).center();
    }
    void click(ContactXMLItem *c, const QString &id) const
    {
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, pointOf(c, id));
        settle();
    }
    // A plain click on a text cell selects its row and edits the cell, once
    // no second click made it a double click.
    void clickToEdit(ContactXMLItem *c, const QString &id) const { click(c, id); }
    static QWidget *focused() { return QApplication::focusWidget(); }
    // Plain letters as keys; Japanese as the input method commits it.
    static void type(QWidget *target, const QString &text)
    {
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(target, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(target, &commit);
    }
    void run(const QList<Step> &steps) const
    {
        for (const Step &s : steps) {
            QWidget *target = focused();
            ASSERT_TRUE(target);
            if (!s.text.isEmpty())
                type(target, s.text);
            else
                QTest::keyClick(target, Qt::Key(s.key), s.modifiers);
            settle();
        }
    }
    // The cell whose editor has the keyboard, as identifier and row.
    QString editedIdentifier() const
    {
        const QModelIndex at = outline()->editedCell();
        return at.isValid() && outline()->indexWidget(at) ? list->model()->columns().value(at.column()) : QString();
    }
    ContactXMLItem *editedContact() const
    {
        const QModelIndex at = outline()->editedCell();
        const KTCMListNode *n = at.isValid() ? list->model()->nodeForIndex(at) : nullptr;
        return n ? n->contact : nullptr;
    }
    // Saves the book and reads the stored values of the keys from the file
    // again, by contact.
    std::map<QString, QStringList> reread(const QStringList &keys) const
    {
        vp::Error e;
        EXPECT_TRUE(book()->save(KTCMAddressBook::SaveOperation::Save, book()->file().path(), &e))
            << e.localizedDescription().toStdString();
        std::unique_ptr<KTCMAddressBook> again = openBook(book()->file().path());
        std::map<QString, QStringList> out;
        if (!again) {
            ADD_FAILURE() << "the saved book does not open";
            return out;
        }
        for (ContactXMLItem *c : again->contacts()) {
            QStringList values;
            for (const QString &k : keys)
                values << c->valueForKey(k).toString();
            out[c->uniqueID()] = values;
        }
        return out;
    }
    static QStringList valuesOf(ContactXMLItem *c, const QStringList &keys)
    {
        QStringList values;
        for (const QString &k : keys)
            values << c->valueForKey(k).toString();
        return values;
    }
    // Every shown contact as the file has it now equals what the window showed.
    void expectFileMatchesWindow(const QStringList &keys) const
    {
        const std::map<QString, QStringList> stored = reread(keys);
        for (ContactXMLItem *c : shown()) {
            const auto at = stored.find(c->uniqueID());
            ASSERT_NE(at, stored.end()) << c->uniqueID().toStdString();
            EXPECT_EQ(at->second, valuesOf(c, keys)) << c->uniqueID().toStdString();
            for (const QString &k : keys) {
                if (column(k) >= 0) {
                    EXPECT_EQ(cell(c, k).data().toString(), c->valueForKey(k).toString()) << k.toStdString();
                }
            }
        }
    }
    // The Edit menu's entry of the command, validated as before the menu shows.
    static QAction *editItem(const QString &command)
    {
        vp::CommandRouter &router = vp::CommandRouter::shared();
        QAction *a = router.action(command);
        a->setEnabled(router.validate(command, a) == vp::CommandResponse::Enabled);
        return a;
    }
};

// Runs action on the next modal window named name, from the modal run's own loop.
void onNextModal(const QString &name, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer();
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        QWidget *w = QApplication::activeModalWidget();
        // Any other window (an alert) is a failure: closed, so the test goes on.
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            ADD_FAILURE() << "unexpected alert: " << box->text().toStdString();
            box->reject();
            return;
        }
        if (!w || w->objectName() != name || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

const QStringList kNames = {u"lastName"_qs, u"firstName"_qs};

} // namespace

// Tab and Return go to the next editable cell of the row, Shift+Tab to the
// one before, whatever started the edit; text typed right after the key
// goes into the new cell; Escape drops the edit; up and down stay in it.
TEST(ListCellKeysWindow, KeysMoveAlongTheRowAndWriteEachCellIntoItsOwnRecord)
{
    using Mod = Qt::KeyboardModifier;
    const struct Case {
        const char *name;
        const char16_t *start;
        QList<Step> steps;
        const char16_t *lastName, *firstName; // nullptr: as it was
        const char16_t *editingAfter;         // the cell edited at the end
    } cases[] = {
        {"Tab goes on within the row", u"lastName", {typed(u"ghi"), key(Qt::Key_Tab), typed(u"jkl"), key(Qt::Key_Enter)},
         u"ghi", u"jkl", u""},
        {"Shift+Tab goes back", u"firstName",
         {typed(u"xyz"), key(Qt::Key_Tab, Mod::ShiftModifier), typed(u"uvw"), key(Qt::Key_Enter)}, u"uvw", u"xyz", u""},
        {"Backtab goes back", u"firstName", {typed(u"b1"), key(Qt::Key_Backtab, Mod::ShiftModifier)}, nullptr, u"b1",
         u"lastName"},
        {"Return after a click goes to the next cell", u"lastName",
         {typed(u"abc"), key(Qt::Key_Return), typed(u"def"), key(Qt::Key_Return)}, u"abc", u"def", nullptr},
        {"Escape keeps the old value", u"lastName", {typed(u"zzz"), key(Qt::Key_Escape)}, nullptr, nullptr, u""},
        {"Tab without typing writes nothing", u"lastName", {key(Qt::Key_Tab), key(Qt::Key_Tab, Mod::ShiftModifier)},
         nullptr, nullptr, u"lastName"},
        {"up and down move the caret, not the row", u"lastName",
         {typed(u"mid"), key(Qt::Key_Up), typed(u"A"), key(Qt::Key_Down), typed(u"Z"), key(Qt::Key_Enter)}, u"AmidZ",
         nullptr, u""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        CellKeys w(3);
        ASSERT_TRUE(w.list);
        ASSERT_GE(w.column(u"lastName"_qs), 0);
        ASSERT_GE(w.column(u"firstName"_qs), 0);
        ASSERT_LT(w.outline()->header()->visualIndex(w.column(u"lastName"_qs)),
                  w.outline()->header()->visualIndex(w.column(u"firstName"_qs)));
        const QList<ContactXMLItem *> rows = w.shown();
        ContactXMLItem *c = rows[1];
        const QStringList before = CellKeys::valuesOf(c, kNames);
        const QStringList othersBefore = CellKeys::valuesOf(rows[2], kNames) + CellKeys::valuesOf(rows[0], kNames);
        w.clickToEdit(c, QString::fromUtf16(k.start));
        ASSERT_EQ(w.editedIdentifier(), QString::fromUtf16(k.start));
        // The editor opens with the text selected: what is typed replaces it.
        ASSERT_NO_FATAL_FAILURE(w.run(k.steps));
        const QStringList expected = {k.lastName ? QString::fromUtf16(k.lastName) : before[0],
                                      k.firstName ? QString::fromUtf16(k.firstName) : before[1]};
        EXPECT_EQ(CellKeys::valuesOf(c, kNames), expected);
        EXPECT_EQ(CellKeys::valuesOf(rows[2], kNames) + CellKeys::valuesOf(rows[0], kNames), othersBefore)
            << "the other rows are untouched";
        if (k.editingAfter) {
            EXPECT_EQ(w.editedIdentifier(), QString::fromUtf16(k.editingAfter));
            if (!QString::fromUtf16(k.editingAfter).isEmpty()) {
                EXPECT_EQ(w.editedContact(), c) << "editing stays in the row";
            }
        } else {
            // Return after 名 goes on to the cell after it in the same row.
            EXPECT_EQ(w.editedContact(), c);
            EXPECT_GT(w.outline()->header()->visualIndex(w.column(w.editedIdentifier())),
                      w.outline()->header()->visualIndex(w.column(u"firstName"_qs)));
        }
        EXPECT_EQ(w.shown(), rows) << "the rows stay where they are";
        QTest::keyClick(CellKeys::focused(), Qt::Key_Escape);
        w.expectFileMatchesWindow(kNames);
    }
}

// Tab past the last editable cell of a row goes on to the next row's first,
// Shift+Tab before the first to the previous row's last.
TEST(ListCellKeysWindow, TabPastTheRowsEndsGoesToTheNeighbouringRow)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> rows = w.shown();
    QHeaderView *h = w.outline()->header();
    KTCMContactListCellEditing *editing = w.list->cellEditing();
    const QModelIndex first = editing->nextEditableCell(w.cell(rows[1], u"lastName"_qs), -1);
    const QModelIndex last = editing->previousEditableCell(w.cell(rows[1], u"lastName"_qs), h->count());
    ASSERT_TRUE(first.isValid() && last.isValid());
    const QString firstId = w.list->model()->columns().value(first.column());
    const QString lastId = w.list->model()->columns().value(last.column());
    w.clickToEdit(rows[1], lastId);
    ASSERT_EQ(w.editedIdentifier(), lastId);
    ASSERT_NO_FATAL_FAILURE(w.run({key(Qt::Key_Tab)}));
    EXPECT_EQ(w.editedContact(), rows[2]);
    EXPECT_EQ(w.editedIdentifier(), firstId);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {rows[2]});
    ASSERT_NO_FATAL_FAILURE(w.run({key(Qt::Key_Tab, Qt::ShiftModifier)}));
    EXPECT_EQ(w.editedContact(), rows[1]);
    EXPECT_EQ(w.editedIdentifier(), lastId);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {rows[1]});
}

// A click on another row's cell while a cell is being edited writes the
// edit into the record it was made in.
TEST(ListCellKeysWindow, AClickElsewhereWritesTheEditIntoItsOwnRecord)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> rows = w.shown();
    const QStringList second = CellKeys::valuesOf(rows[2], kNames);
    w.clickToEdit(rows[0], u"firstName"_qs);
    ASSERT_NO_FATAL_FAILURE(w.run({typed(u"ぴよ")}));
    w.click(rows[2], u"lastName"_qs);
    EXPECT_EQ(rows[0]->valueForKey(u"firstName"_qs).toString(), u"ぴよ"_qs);
    EXPECT_EQ(CellKeys::valuesOf(rows[2], kNames), second);
    EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {rows[2]});
    EXPECT_EQ(w.editedContact(), rows[2]);
    EXPECT_EQ(w.editedIdentifier(), u"lastName"_qs) << "the click edits the cell clicked";
    QTest::keyClick(CellKeys::focused(), Qt::Key_Escape);
    w.expectFileMatchesWindow(kNames);
}

// Turns the look-up on Tab out of a postal code on and shows the home
// address columns (the bottom bar's set 自宅), as a user does.
static void showHomeAddressWithLookUp(CellKeys &w)
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QVariantMap input = defaults.dictionaryForKey(u"KTInputSettings"_qs);
    QVariantMap listSettings = input.value(u"ListWindowSettings"_qs).toMap();
    listSettings.insert(u"AutoPostCode"_qs, true);
    input.insert(u"ListWindowSettings"_qs, listSettings);
    ASSERT_TRUE(defaults.setObject(input, u"KTInputSettings"_qs));
    vp::NotificationCenter::defaultCenter().postNotification(u"KTCMSettingDidChange"_qs, nullptr, {});
    // The bottom bar's set of columns: 自宅.
    auto *sets = w.controller->window()->findChild<QComboBox *>(u"SelectTemplete"_qs);
    ASSERT_TRUE(sets);
    const int home = sets->findText(u"自宅"_qs);
    ASSERT_GE(home, 0);
    sets->setFocus();
    for (int i = 0; i < 4 && sets->currentIndex() < home; ++i)
        QTest::keyClick(sets, Qt::Key_Down);
    CellKeys::settle();
    ASSERT_EQ(sets->currentIndex(), home);
    ASSERT_GE(w.column(u"homePostCode"_qs), 0);
    ASSERT_GE(w.column(u"homeAddressLine1"_qs), 0);
}

// Tab out of a postal-code cell looks the typed code up for the contact
// whose cell it is; the candidate panel's OK writes its code and address.
TEST(ListCellKeysWindow, APostalLookUpOnTabFillsTheEditedContact)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    ASSERT_NO_FATAL_FAILURE(showHomeAddressWithLookUp(w));
    const QStringList keys = {u"homePostCode"_qs, u"homeAddressLine1"_qs};
    const QList<ContactXMLItem *> rows = w.shown();
    const QStringList next = CellKeys::valuesOf(rows[1], keys);
    const QStringList previous = CellKeys::valuesOf(rows[2], keys);

    w.clickToEdit(rows[0], u"homePostCode"_qs);
    ASSERT_EQ(w.editedIdentifier(), u"homePostCode"_qs);
    QTest::keyClicks(CellKeys::focused(), u"0600001"_qs);
    bool panelShown = false;
    onNextModal(u"LUZipPanel"_qs, [&](QWidget *panel) {
        panelShown = true;
        // The selection stays on the edited contact while the panel asks.
        EXPECT_EQ(w.list->selectedContacts(), QList<ContactXMLItem *> {rows[0]});
        auto *ok = panel->findChild<QPushButton *>(u"okButton"_qs);
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(CellKeys::focused(), Qt::Key_Tab);
    CellKeys::settle();
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(CellKeys::valuesOf(rows[0], keys), QStringList({u"060-0001"_qs, u"北海道札幌市中央区北１条西"_qs}));
    EXPECT_EQ(CellKeys::valuesOf(rows[1], keys), next);
    EXPECT_EQ(CellKeys::valuesOf(rows[2], keys), previous);
    // Editing goes on in the filled-in address, the caret at its end.
    EXPECT_EQ(w.editedContact(), rows[0]);
    EXPECT_EQ(w.editedIdentifier(), u"homeAddressLine1"_qs);
    auto *line = qobject_cast<QLineEdit *>(w.outline()->indexWidget(w.cell(rows[0], u"homeAddressLine1"_qs)));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->cursorPosition(), line->text().size());
    QTest::keyClick(line, Qt::Key_Escape);
    w.expectFileMatchesWindow(keys);
    // The offscreen platform leaves no window active after a modal one.
    QApplication::setActiveWindow(w.controller->window());

    // Cancelled, the typed code is written as typed and Tab goes on.
    w.clickToEdit(rows[1], u"homePostCode"_qs);
    QTest::keyClicks(CellKeys::focused(), u"0600001"_qs);
    onNextModal(u"LUZipPanel"_qs, [](QWidget *panel) {
        auto *cancel = panel->findChild<QPushButton *>(u"cancelButton"_qs);
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QTest::keyClick(CellKeys::focused(), Qt::Key_Tab);
    CellKeys::settle();
    EXPECT_EQ(rows[1]->valueForKey(u"homePostCode"_qs).toString(), u"0600001"_qs);
    EXPECT_EQ(rows[1]->valueForKey(u"homeAddressLine1"_qs).toString(), next[1]);
    EXPECT_EQ(w.editedContact(), rows[1]);
    EXPECT_EQ(w.editedIdentifier(), u"homeAddressLine1"_qs);
    QTest::keyClick(w.outline()->indexWidget(w.cell(rows[1], u"homeAddressLine1"_qs)), Qt::Key_Escape);
    w.expectFileMatchesWindow(keys);
}

// Tab through a postal-code cell nobody typed in looks nothing up: the
// contact keeps its own address and the row can be walked past the cell.
TEST(ListCellKeysWindow, ATabThroughAnUntouchedPostalCodeKeepsTheAddress)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    ASSERT_NO_FATAL_FAILURE(showHomeAddressWithLookUp(w));
    const QStringList keys = {u"homePostCode"_qs, u"homeAddressLine1"_qs};
    ContactXMLItem *contact = w.shown().value(0);
    ASSERT_TRUE(contact);
    // The contact's own address, whose code the dictionary knows.
    contact->setValueForKey(u"6008216"_qs, u"homePostCode"_qs);
    contact->setValueForKey(u"京都市下京区テスト町"_qs, u"homeAddressLine1"_qs);
    w.list->model()->refreshValues();
    CellKeys::settle();
    const QStringList before = CellKeys::valuesOf(contact, keys);

    // A panel that shows anyway is answered with OK, as the user did.
    bool panelShown = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *panel = QApplication::activeModalWidget();
        auto *ok = panel && panel->objectName() == u"LUZipPanel"_qs ? panel->findChild<QPushButton *>(u"okButton"_qs)
                                                                  : nullptr;
        if (!ok || !panel->isVisible())
            return;
        panelShown = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    watch.start();
    for (int pass = 0; pass < 2; ++pass) {
        w.clickToEdit(contact, u"homePostCode"_qs);
        ASSERT_EQ(w.editedIdentifier(), u"homePostCode"_qs);
        ASSERT_NO_FATAL_FAILURE(w.run({key(Qt::Key_Tab)}));
        EXPECT_FALSE(panelShown) << "pass " << pass;
        EXPECT_EQ(w.editedContact(), contact);
        EXPECT_EQ(w.editedIdentifier(), u"homeAddressLine1"_qs) << "Tab goes on past the cell";
        EXPECT_EQ(CellKeys::valuesOf(contact, keys), before);
        QTest::keyClick(CellKeys::focused(), Qt::Key_Escape);
        CellKeys::settle();
    }
    watch.stop();
    w.expectFileMatchesWindow(keys);
}

// A click on a greeting cell of a list scrolled to the right edits that
// cell, and the columns stay where they were.
TEST(ListCellKeysWindow, AClickOnAGreetingCellFarRightEditsThatCell)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    w.controller->viewTypes().setCardViewType(1);
    CellKeys::settle();
    const QList<ContactXMLItem *> rows = w.shown();
    ASSERT_FALSE(rows.isEmpty());
    // The greeting column furthest right that the contact has an entry in.
    QHeaderView *h = w.outline()->header();
    QString id;
    for (int v = h->count() - 1; v >= 0 && id.isEmpty(); --v) {
        const int c = h->logicalIndex(v);
        const QModelIndex at = w.list->model()->indexForContact(rows[0], c);
        if (!h->isSectionHidden(c) && KTCMListCellDelegate::editsAsPopUp(at) && (at.flags() & Qt::ItemIsEditable)
            && w.list->model()->columns().value(c).startsWith(u"greeting"_qs))
            id = w.list->model()->columns().value(c);
    }
    ASSERT_FALSE(id.isEmpty()) << "the fixture's contacts have greeting entries";
    // A window narrow enough to scroll to that column.
    w.controller->window()->resize(500, 600);
    CellKeys::settle();
    w.outline()->horizontalScrollBar()->setValue(w.outline()->horizontalScrollBar()->maximum());
    ASSERT_GT(w.outline()->horizontalScrollBar()->value(), 0);
    const QModelIndex target = w.cell(rows[0], id);
    const QRect at = w.outline()->visualRect(target);
    ASSERT_TRUE(w.outline()->viewport()->rect().contains(at.center()));
    const int scrolled = w.outline()->horizontalScrollBar()->value();
    QTest::mouseClick(w.outline()->viewport(), Qt::LeftButton, {}, at.center());
    CellKeys::settle();
    EXPECT_EQ(w.outline()->horizontalScrollBar()->value(), scrolled);
    EXPECT_EQ(w.editedIdentifier(), id);
    EXPECT_EQ(w.editedContact(), rows[0]);
    EXPECT_TRUE(qobject_cast<QComboBox *>(w.outline()->indexWidget(target)));
    QTest::keyClick(CellKeys::focused(), Qt::Key_Escape);
}

// Each cell edit is one named step: the Edit menu names the item, undo
// puts the old value back, redo the new one, time after time.
TEST(ListCellKeysWindow, UndoAndRedoOfACellEditAreOneNamedStep)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> rows = w.shown();
    ContactXMLItem *c = rows[1];
    const QString title = w.title(u"firstName"_qs);
    ASSERT_FALSE(title.isEmpty());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString old = c->valueForKey(u"firstName"_qs).toString();
        const QString typedName = u"名前%1"_qs.arg(round);
        w.clickToEdit(c, u"firstName"_qs);
        ASSERT_EQ(w.editedIdentifier(), u"firstName"_qs);
        CellKeys::type(CellKeys::focused(), typedName);
        // Return writes it; the next cell's editor has the keyboard.
        QTest::keyClick(CellKeys::focused(), Qt::Key_Return);
        CellKeys::settle();
        ASSERT_EQ(c->valueForKey(u"firstName"_qs).toString(), typedName);
        EXPECT_EQ(CellKeys::editItem(u"undo:"_qs)->text(), u"「%1」を取り消す"_qs.arg(title));
        EXPECT_TRUE(w.doc->isDocumentEdited());
        QTest::keySequence(CellKeys::focused(), CellKeys::editItem(u"undo:"_qs)->shortcut());
        CellKeys::settle();
        EXPECT_EQ(c->valueForKey(u"firstName"_qs).toString(), old);
        EXPECT_EQ(w.cell(c, u"firstName"_qs).data().toString(), old);
        EXPECT_EQ(CellKeys::editItem(u"redo:"_qs)->text(), u"「%1」をやり直す"_qs.arg(title));
        ASSERT_TRUE(CellKeys::focused());
        QTest::keySequence(CellKeys::focused(), CellKeys::editItem(u"redo:"_qs)->shortcut());
        CellKeys::settle();
        EXPECT_EQ(c->valueForKey(u"firstName"_qs).toString(), typedName);
        EXPECT_EQ(w.cell(c, u"firstName"_qs).data().toString(), typedName);
        if (QWidget *f = CellKeys::focused())
            QTest::keyClick(f, Qt::Key_Escape);
        w.expectFileMatchesWindow(kNames);
    }
}

// An edit, its undo and its redo while the list alone shows wait for the
// hidden card: each time its area is back, the card shows the contact as
// the last step left it.
TEST(ListCellKeysWindow, StepsBesideTheHiddenCardShowOnItWhenItComesBack)
{
    CellKeys w(3);
    ASSERT_TRUE(w.list);
    auto *card = qobject_cast<KTCMCardPanelController *>(w.controller->cardPane());
    ASSERT_TRUE(card);
    ContactXMLItem *c = w.shown()[1];
    const QString old = c->valueForKey(u"lastName"_qs).toString();
    w.clickToEdit(c, u"lastName"_qs);
    ASSERT_EQ(w.editedIdentifier(), u"lastName"_qs);
    CellKeys::type(CellKeys::focused(), u"新井"_qs);
    QTest::keyClick(CellKeys::focused(), Qt::Key_Return);
    CellKeys::settle();
    ASSERT_EQ(c->valueForKey(u"lastName"_qs).toString(), u"新井"_qs);
    QTest::keyClick(CellKeys::focused(), Qt::Key_Escape);
    const auto cardOnReturnShows = [&](const QString &name) {
        w.controller->setCardViewVisible(true);
        CellKeys::settle();
        EXPECT_EQ(card->shownContacts(), QList<ContactXMLItem *> {c});
        EXPECT_EQ(card->nameInfoViewController()->lastNameField()->text(), name);
        w.controller->setCardViewVisible(false);
        CellKeys::settle();
        w.outline()->setFocus();
    };
    cardOnReturnShows(u"新井"_qs);
    for (const auto &[command, name] : {std::pair {u"undo:"_qs, old}, std::pair {u"redo:"_qs, u"新井"_qs}}) {
        SCOPED_TRACE(command.toStdString());
        QTest::keySequence(CellKeys::focused(), CellKeys::editItem(command)->shortcut());
        CellKeys::settle();
        ASSERT_EQ(c->valueForKey(u"lastName"_qs).toString(), name);
        cardOnReturnShows(name);
    }
}

// A change of other contacts while a cell is edited redraws the list's rows
// (every row's values are shown again), yet the open editor keeps its place
// and takes its own cell's new value.
TEST(ListCellKeysWindow, ValuesShownAgainWhileACellIsEditedReachTheOpenEditor)
{
    CellKeys w(12);
    ASSERT_TRUE(w.list);
    const QList<ContactXMLItem *> rows = w.shown();
    ContactXMLItem *edited = rows[4];
    w.clickToEdit(edited, u"firstName"_qs);
    ASSERT_EQ(w.editedIdentifier(), u"firstName"_qs);
    ASSERT_EQ(w.editedContact(), edited);
    auto *editor = qobject_cast<QLineEdit *>(w.outline()->indexWidget(w.outline()->editedCell()));
    ASSERT_TRUE(editor);

    // Another contact and the edited one change outside the editor (as a sync would).
    rows[9]->setValueForKey(u"松本"_qs, u"lastName"_qs);
    edited->setValueForKey(u"同期"_qs, u"firstName"_qs);
    w.moc()->processPendingChanges();

    EXPECT_EQ(w.editedIdentifier(), u"firstName"_qs);
    EXPECT_EQ(w.editedContact(), edited);
    EXPECT_EQ(editor->text(), u"同期"_qs);
    EXPECT_EQ(w.cell(rows[9], u"lastName"_qs).data().toString(), u"松本"_qs);
    // Return writes what the editor holds.
    QTest::keyClick(editor, Qt::Key_Return);
    CellKeys::settle();
    EXPECT_EQ(edited->valueForKey(u"firstName"_qs).toString(), u"同期"_qs);
}
