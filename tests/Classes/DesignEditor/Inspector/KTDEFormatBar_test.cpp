// The format bar of a real design window: it follows the canvas selection,
// shows the common size, position and angle, writes typed values to every
// selected item as one named undo step, and gives the contacts selected in
// the bound address book their own sender.
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDial>
#include <QLineEdit>
#include <QTest>

namespace {

// The tests make rectangles with the helpers, select them, drive the bar's widgets, and check the
// result on the items and on the design's undo manager. rects keeps a shared reference to each
// rectangle that rectangle() makes.
class FormatBar : public InspectorWindowTest {
protected:
    KTDEFormatViewController *bar() const { return window->settingsArea().formatViewController(); }
    std::shared_ptr<KTDERectangle> rectangle(double widthMM, double angle = 0)
    {
        // rects.size() is read before the push below, so the first rectangle is created at y 20 to
        // 70 and the second at 80 to 130, without overlap.
        auto r = add<KTDERectangle>(QRectF(20, 20 + 60 * double(rects.size()), 80, 50));
        r->setValueInMM(KTDEMMField::Width, widthMM);
        if (angle != 0)
            r->setBoundsRotation(angle);
        rects.push_back(r);
        return r;
    }
    // Commits text as a user would. setText alone emits neither textEdited nor editingFinished, so
    // without the Return key the new text would only stand in the field.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString undoName() const { return design->undoManager()->undoActionName(); }
    // The expected name is looked up by key in the UndoStrings table, so the comparison does not
    // depend on the language the tests run in.
    static QString named(const char *key) { return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings")); }
    std::vector<std::shared_ptr<KTDERectangle>> rects;
};

} // namespace

TEST_F(FormatBar, WidthsThatAgreeWithinATenthShowTheFirstAndTypingGivesEveryItemTheValue)
{
    ASSERT_TRUE(bar());
    EXPECT_FALSE(bar()->itemWidthField()->isEnabled()); // nothing selected
    // The limit is exclusive: 50 and 50.08 differ by 0.08 and count as equal, while 50 and 50.10
    // are a full tenth apart and already count as different.
    auto a = rectangle(50.0), b = rectangle(50.08), c = rectangle(50.10);
    select({a.get(), b.get()});
    EXPECT_EQ(bar()->itemWidthField()->text(), QStringLiteral("50"));
    select({a.get(), c.get()});
    QCoreApplication::processEvents(); // the selection is an undo step of its own
    EXPECT_TRUE(bar()->itemWidthField()->text().isEmpty());
    EXPECT_TRUE(bar()->itemWidthField()->isEnabled());

    vp::UndoManager *um = design->undoManager();
    // With the stack emptied here, a single undo can leave canUndo() false only if both widths
    // were written in one step.
    um->removeAllActions();
    // Full-width digits are read as a number, and the field then shows it in ASCII digits.
    type(bar()->itemWidthField(), QStringLiteral("６０"));
    EXPECT_NEAR(a->valueInMM(KTDEMMField::Width), 60, 0.01);
    EXPECT_NEAR(c->valueInMM(KTDEMMField::Width), 60, 0.01);
    EXPECT_EQ(bar()->itemWidthField()->text(), QStringLiteral("60"));
    EXPECT_EQ(undoName(), named("Set Size"));
    // The widths return to 50 and 50.10, which differ again, so the field must go back to empty.
    um->undo();
    EXPECT_FALSE(um->canUndo()); // one step for both
    EXPECT_NEAR(a->valueInMM(KTDEMMField::Width), 50, 0.01);
    EXPECT_NEAR(c->valueInMM(KTDEMMField::Width), 50.1, 0.01);
    EXPECT_TRUE(bar()->itemWidthField()->text().isEmpty()); // the bar follows the undo

    // An emptied field shows the common value again; bad texts change nothing.
    select({a.get(), b.get()});
    QCoreApplication::processEvents();
    um->removeAllActions();
    // Empty, not a number, negative and far too large: each leaves the width at 50 and puts the
    // common value back. The canUndo() check after the loop covers all four texts at once.
    for (const QString &text : {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("-4"), QStringLiteral("1e9")}) {
        type(bar()->itemWidthField(), text);
        EXPECT_NEAR(a->valueInMM(KTDEMMField::Width), 50, 0.01) << text.toStdString();
        EXPECT_EQ(bar()->itemWidthField()->text(), QStringLiteral("50")) << text.toStdString();
    }
    EXPECT_FALSE(um->canUndo());

    type(bar()->itemPosXField(), QStringLiteral("12.5"));
    EXPECT_NEAR(a->valueInMM(KTDEMMField::XPosition), 12.5, 0.01);
    EXPECT_NEAR(b->valueInMM(KTDEMMField::XPosition), 12.5, 0.01);
    EXPECT_EQ(undoName(), named("Move"));
}

TEST_F(FormatBar, AnglesShowAndTurnAsTheDialAndFieldSay)
{
    struct Shown {
        double angle;
        QString field;
        int slider;
    };
    // In these cases the dial stands at 90 minus the shown angle: 30 gives 60 and 90 gives 0.
    // 359.7 is shown as 0, so its dial stands at 90 like that of an unrotated item.
    for (const Shown &s : {Shown{30, "30", 60}, Shown{359.7, "0", 90}, Shown{0, "0", 90}, Shown{90, "90", 0}}) {
        auto r = rectangle(40, s.angle);
        select({r.get()});
        EXPECT_EQ(bar()->itemAngleField()->text(), s.field) << s.angle;
        EXPECT_EQ(bar()->itemAngleSlider()->value(), s.slider) << s.angle;
        EXPECT_TRUE(bar()->itemAngleSlider()->isEnabled());
    }
    // Only the value just below a full turn becomes 0; 360.05 comes back unchanged.
    EXPECT_DOUBLE_EQ(KTDEFormatViewObjects::shownAngle(360.05), 360.05);
    EXPECT_DOUBLE_EQ(KTDEFormatViewObjects::shownAngle(359.5), 0);

    // The start angle must not be 0. The dial would then already stand at 90, and setValue(90)
    // would emit no change and turn nothing.
    auto r = rectangle(40, 30);
    select({r.get()});
    bar()->itemAngleSlider()->setValue(90); // the slider's 90 is angle 0
    EXPECT_NEAR(r->angle(), 0, 1e-9);
    EXPECT_EQ(undoName(), named("Rotate"));
    struct Typed {
        QString text;
        double angle;
    };
    // Typed angles are rounded to one decimal place. 12.35 must go up to 12.4 although the nearest
    // double lies slightly below 12.35, and "-0" is accepted as 0.
    for (const Typed &t : {Typed{"12.345", 12.3}, Typed{"12.35", 12.4}, Typed{"-0", 0}}) {
        type(bar()->itemAngleField(), t.text);
        EXPECT_NEAR(r->angle(), t.angle, 1e-9) << t.text.toStdString();
        EXPECT_FALSE(r->state().isRotating());
    }
    // Differing angles: the field is empty and cannot be typed into.
    auto other = rectangle(40, 45);
    // r is at 0 after the last typed text and the other item at 45. Unlike the width field, which
    // stays enabled when values differ, the angle field is disabled.
    select({r.get(), other.get()});
    EXPECT_TRUE(bar()->itemAngleField()->text().isEmpty());
    EXPECT_FALSE(bar()->itemAngleField()->isEnabled());
}

TEST_F(FormatBar, LockedItemsKeepThePositionFieldsOnlyWhileOneCanMove)
{
    auto a = rectangle(30), b = rectangle(30);
    a->setLocked(true);
    select({a.get(), b.get()});
    EXPECT_TRUE(bar()->itemPosXField()->isEnabled());
    b->setLocked(true);
    // The items are selected again after the lock changes, so the bar is checked against a
    // selection in which both are locked.
    select({a.get(), b.get()});
    EXPECT_FALSE(bar()->itemPosXField()->isEnabled());
    EXPECT_FALSE(bar()->itemPosYField()->isEnabled());
}

TEST_F(FormatBar, TheIndividualSenderBoxSwitchesTheSelectedContactsOwnSenders)
{
    QCheckBox *box = bar()->itemIndividualSender();
    EXPECT_FALSE(box->isEnabled()); // no address book bound
    EXPECT_EQ(box->checkState(), Qt::Unchecked);

    auto book = printtest::makeBook(4);
    KTDEBookContactListSource source(book, QStringLiteral("家族"));
    QList<ContactXMLItem *> contacts = source.arrangedContacts();
    ASSERT_GE(contacts.size(), 3);
    // Own senders are cleared first, so that contact 0, given number 2 below, is the only one with
    // a sender of its own.
    for (ContactXMLItem *c : contacts)
        c->setAsBlankSender();
    contacts[0]->setValueForKey(qint64(2), QStringLiteral("senderNumber"));
    window->binding().bindToContactListSource(&source);
    source.setSelectionIndexes({0, 1, 2});
    EXPECT_FALSE(box->isEnabled()); // the design has no sender item yet

    auto sender = KTDEItemRegistry::createWithClassName(QStringLiteral("KTDESender"));
    ASSERT_TRUE(sender);
    sender->setDocument(design.get());
    design->insertGraphicAtIndex(sender, 0);
    // The sender item was put straight into the design, so the bar is told to read its state
    // again.
    bar()->update();
    EXPECT_TRUE(box->isEnabled());
    // Contact 0 has its own sender and contacts 1 and 2 have none, hence the mixed state.
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);

    // The default of 5 differs from contact 0's 2, so the checks can tell a kept sender from a
    // newly assigned one.
    vp::UserDefaults::standard().setInteger(5, QStringLiteral("KTDefaultSender"));
    box->click(); // mixed: the others get the default sender
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(contacts[0]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 2);
    EXPECT_EQ(contacts[1]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 5);
    EXPECT_EQ(contacts[2]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 5);
    EXPECT_FALSE(contacts[3]->hasIndivisualSender()); // not selected
    box->click(); // on: every one loses its own sender
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(contacts[i]->hasIndivisualSender()) << i;
    box->click(); // off: every one gets the default sender
    // Contact 0 now has 5 as well: its 2 survived the click from the mixed state but was lost when
    // the box was switched off.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(contacts[i]->valueForKey(QStringLiteral("senderNumber")).toLongLong(), 5) << i;
    // The source is local to this test while the window belongs to the fixture, so it is unbound
    // before it is destroyed. The box goes off although the design still has its sender item.
    window->binding().bindToContactListSource(nullptr);
    EXPECT_FALSE(box->isEnabled());
}
