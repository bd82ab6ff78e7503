// The recipient name item: what it takes from the contact, the name block
// drawn into a PDF and read back (honorific after the name, organization
// before it), joint names, the stored form.
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "JointNameItem.h"
#include "LayoutItemsTestSupport.h"

namespace {

// Builds contacts with names and joint names, and reads back the characters that the item's
// layouter placed.
class AutoName : public layoutitems::Fixture {
protected:
    // setValueForKey takes the value first and the key second; both are strings here, so swapping
    // them would still compile. An empty honorific leaves the attribute unset, which makes the
    // item fall back to its default, 様.
    ContactXMLItem *person(const QString &last, const QString &first, const QString &honorific = {})
    {
        ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("100-0001"), QStringLiteral("千代田区"));
        c->setValueForKey(last, QStringLiteral("lastName"));
        c->setValueForKey(first, QStringLiteral("firstName"));
        if (!honorific.isEmpty())
            c->setValueForKey(honorific, QStringLiteral("honorificName"));
        return c;
    }
    void addJoint(ContactXMLItem *c, int slot, const QString &name, bool print, const QString &hon = {})
    {
        // The joint names of a contact share one JointNameItem, made on the first call and reused
        // for later slots. If setting the relation from the contact does not show in its getter,
        // it is set from the other side.
        auto *j = c->jointNameItems();
        if (!j) {
            j = dynamic_cast<JointNameItem *>(ctx->insertNewObject(QStringLiteral("JointNameItem")));
            c->setValueForKey(QVariant::fromValue<vp::ManagedObject *>(j), QStringLiteral("jointNameItems"));
            if (!c->jointNameItems())
                j->setValueForKey(QVariant::fromValue<vp::ManagedObject *>(c), QStringLiteral("contactXMLItem"));
        }
        // A failed ASSERT returns from this helper alone, not from the test that called it, and it
        // needs the helper to return void.
        ASSERT_TRUE(c->jointNameItems());
        j->setValueForKey(name, QStringLiteral("name%1").arg(slot));
        j->setValueForKey(print, QStringLiteral("isToPrint%1").arg(slot));
        if (!hon.isEmpty())
            j->setValueForKey(hon, QStringLiteral("honorificName%1").arg(slot));
    }
    // Joins the characters of the layout array in the order they were placed, passing over entries
    // whose kind is 0. The array is the result of drawing, so the item has to be drawn before this
    // is called.
    static QString placed(const KTDEAutoName &item)
    {
        QString s;
        for (const AtLayData &e : item.autoLayouter().layoutArray())
            if (e.kind)
                s += QChar(char16_t(e.kind));
        return s;
    }
    // The image only gives the painter something to draw on and its pixels are never looked at;
    // the result is the text that was placed.
    static QString draw(KTDEAutoName &item)
    {
        QImage img(400, 400, QImage::Format_ARGB32);
        QPainter p(&img);
        item.drawItem(p, nullptr, false);
        return placed(item);
    }
};

TEST_F(AutoName, NameAndHonorificVertical)
{
    ContactXMLItem *c = person(QStringLiteral("山田"), QStringLiteral("太郎"));
    KTDEAutoName item;
    item.setBounds(QRectF(100, 40, 80, 320));
    item.setVertical(true);
    item.state().setContactXMLItem(c);
    // The page is 283.46 by 419.53 points, which is 100 by 148 mm, and holds the item's box whole.
    const auto pages = layoutitems::drawPagesAndRead(QSizeF(283.46, 419.53), 1,
                                                     [&](QPainter &p, int) { item.drawItem(p, nullptr, false); });
    // This check does not need the PDF reader, so it stands before the skip and still runs where
    // pdftotext is missing.
    EXPECT_EQ(placed(item), QStringLiteral("山田太郎様"));
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Keyed by text, so a repeated character would overwrite the earlier one. The five characters
    // of this name and its honorific all differ.
    QMap<QString, QRectF> at;
    for (const auto &w : pages.first()) {
        at.insert(w.text, w.box);
        EXPECT_TRUE(item.bounds().adjusted(-1, -1, 1, 1).contains(w.box.center())) << qPrintable(w.text);
    }
    ASSERT_TRUE(at.contains(QStringLiteral("様")));
    // One column, top to bottom: surname, given name, then the honorific.
    for (const char16_t *ch : {u"山", u"田", u"太", u"郎"}) {
        const QString k = QString::fromUtf16(ch);
        ASSERT_TRUE(at.contains(k)) << qPrintable(k);
        // Half a point of overlap is allowed, because the boxes read from the PDF need not match
        // the inked shapes exactly.
        EXPECT_LT(at[k].bottom(), at[QStringLiteral("様")].top() + 0.5) << qPrintable(k);
        EXPECT_NEAR(at[k].center().x(), at[QStringLiteral("様")].center().x(), 6);
    }
    EXPECT_LT(at[QStringLiteral("山")].top(), at[QStringLiteral("田")].top());
    EXPECT_LT(at[QStringLiteral("田")].top(), at[QStringLiteral("太")].top());
}

TEST_F(AutoName, NameKeepsAConstantPitchAndTheHonorificApart)
{
    // A tall, narrow column: spreading the name over it would set its
    // characters further apart than the honorific stands from the name.
    ContactXMLItem *c = person(QStringLiteral("山田"), QStringLiteral("太郎"));
    // The boxes are 10, 5 and 4 times as tall as they are wide, so there is spare length for five
    // characters in each of them.
    for (const QRectF &bounds : {QRectF(100, 20, 40, 400), QRectF(100, 20, 60, 300), QRectF(100, 20, 80, 320)}) {
        KTDEAutoName item;
        item.setBounds(bounds);
        item.setVertical(true);
        item.state().setContactXMLItem(c);
        // The page is taller than in the test before, because the first box ends at 20 + 400 = 420
        // points.
        const auto pages = layoutitems::drawPagesAndRead(QSizeF(283.46, 500), 1,
                                                         [&](QPainter &p, int) { item.drawItem(p, nullptr, false); });
        if (pages.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        QMap<QString, QRectF> at;
        for (const auto &w : pages.first())
            at.insert(w.text, w.box);
        // All five characters have to be present before the lambdas below run: operator[] on the
        // map would quietly add an empty box for a missing one and compare with zeros.
        for (const char16_t *ch : {u"山", u"田", u"太", u"郎", u"様"})
            ASSERT_TRUE(at.contains(QString::fromUtf16(ch))) << bounds.height();
        auto top = [&](const char16_t *ch) { return at[QString::fromUtf16(ch)].top(); };
        // The blank between two characters, from the bottom of the first to the top of the second.
        // It is negative if they overlap.
        auto gap = [&](const char16_t *a, const char16_t *b) {
            return at[QString::fromUtf16(b)].top() - at[QString::fromUtf16(a)].bottom();
        };
        // One pitch in the surname and in the given name.
        EXPECT_NEAR(top(u"田") - top(u"山"), top(u"郎") - top(u"太"), 0.5) << bounds.height();
        // The honorific stands at least as far from the name as the name's characters from each other.
        EXPECT_LE(gap(u"山", u"田"), gap(u"郎", u"様") + 0.3) << bounds.height();
        EXPECT_LE(gap(u"太", u"郎"), gap(u"郎", u"様") + 0.3) << bounds.height();
        // The surname at the start, the honorific at the end of the column.
        EXPECT_LT(top(u"山") - bounds.top(), 0.25 * bounds.width()) << bounds.height();
        // The limits grow with the column width. For the box 40 wide and ending at 420, the
        // surname must start within 10 points of the top and the honorific must end below 380.
        EXPECT_GT(at[QStringLiteral("様")].bottom(), bounds.bottom() - bounds.width()) << bounds.height();
    }
}

TEST_F(AutoName, HorizontalNamesKeepTheirGapsFromCardToCard)
{
    // Surnames of one to three characters meet given names of one to three, so the total varies
    // from three to five while the box stays the same.
    struct Name {
        QString last, first;
    } names[] = {{QStringLiteral("山田"), QStringLiteral("太郎")},   {QStringLiteral("佐藤"), QStringLiteral("花子")},
                 {QStringLiteral("長谷川"), QStringLiteral("一")},   {QStringLiteral("林"), QStringLiteral("美咲")},
                 {QStringLiteral("鈴木"), QStringLiteral("一二三")}};
    QList<double> familyToGiven, givenToHonorific;
    for (const Name &n : names) {
        KTDEAutoName item;
        // No direction is set, so this relies on a new item being horizontal.
        item.setBounds(QRectF(20, 100, 240, 40));
        item.state().setContactXMLItem(person(n.last, n.first));
        // Called for its effect: it fills the layout array read below, and the returned text is
        // not needed.
        draw(item);
        // The cells the engine placed, in order: surname, given name, honorific.
        QList<AtRect> cells;
        for (const AtLayData &e : item.autoLayouter().layoutArray())
            if (e.kind)
                cells << e.rect;
        const qsizetype ns = n.last.size(), ng = n.first.size();
        // One cell for each character and one for 様. With 長谷川 and 一, ns is 3 and ng is 1: cells 0
        // to 2 are the surname, 3 the given name and 4 the honorific. The ASSERT protects the
        // index arithmetic that follows.
        ASSERT_EQ(cells.size(), ns + ng + 1) << qPrintable(n.last + n.first);
        familyToGiven << cells[ns].left - cells[ns - 1].right;
        givenToHonorific << cells[ns + ng].left - cells[ns + ng - 1].right;
    }
    // Within a fifth of a point: cells are laid on the whole-point pitch.
    for (qsizetype i = 1; i < familyToGiven.size(); ++i) {
        // Each card is compared with the first, not with its neighbour, so small differences
        // cannot add up along the list.
        EXPECT_NEAR(familyToGiven[i], familyToGiven[0], 0.25) << qPrintable(names[i].last + names[i].first);
        EXPECT_NEAR(givenToHonorific[i], givenToHonorific[0], 0.25) << qPrintable(names[i].last + names[i].first);
    }
}

TEST_F(AutoName, HonorificsAndJointNames)
{
    ContactXMLItem *c = person(QStringLiteral("山田"), QStringLiteral("太郎"), QStringLiteral("無"));
    KTDEAutoName item;
    item.setBounds(QRectF(0, 0, 320, 120));
    item.state().setContactXMLItem(c);
    EXPECT_EQ(draw(item), QStringLiteral("山田太郎")); // "無": no honorific

    ContactXMLItem *d = person(QStringLiteral("山田"), QStringLiteral("太郎"));
    // Three cases in three slots: 花子 has no honorific of its own, 次郎 is not to be printed, and 一郎
    // brings くん.
    addJoint(d, 1, QStringLiteral("花子"), true);
    addJoint(d, 2, QStringLiteral("次郎"), false);
    addJoint(d, 3, QStringLiteral("一郎"), true, QStringLiteral("くん"));
    item.state().setContactXMLItem(d);
    item.setSetting(KTDEAutoName::NameArangement, 1); // up to two joint names on lines of their own
    const QString twoLines = draw(item);
    // Here each printed joint name has its own honorific, and 花子, who holds none, gets the default
    // 様. 次郎 does not appear at all.
    EXPECT_EQ(twoLines, QStringLiteral("山田太郎様花子様一郎くん"));
    item.setSetting(KTDEAutoName::NameArangement, 2); // joined on one line, with the joint honorific
    // The two printed names are joined by ・ and a single honorific follows the last of them. The
    // arrangement stays set on the item, so the next check is made with it too.
    EXPECT_EQ(draw(item), QStringLiteral("山田太郎様花子・一郎くん"));
    item.setSetting(KTDEAutoName::IsNameHonorific, 1); // only the primary name
    EXPECT_EQ(draw(item), QStringLiteral("山田太郎様花子・一郎"));
}

// Printed down the card, each joint name stands in a column of its own with
// its own honorific under it: the one it holds, the default one when it holds
// none, none for "無".
TEST_F(AutoName, EachJointNamePrintsItsOwnHonorificVertically)
{
    // printed is the honorific expected on the card, and is empty where the stored 無 asks for
    // none. No character occurs twice among all the names and honorifics, which the lookup by
    // character below depends on.
    const struct {
        QString name, honorific, printed;
    } joints[] = {{u"花子"_qs, u"殿"_qs, u"殿"_qs}, {u"健二"_qs, u"君"_qs, u"君"_qs}, {u"勇気"_qs, u"無"_qs, QString()}};
    ContactXMLItem *c = person(u"山田"_qs, u"太郎"_qs, u"先生"_qs);
    // Slots are numbered from 1, hence i + 1.
    for (int i = 0; i < 3; ++i)
        addJoint(c, i + 1, joints[i].name, true, joints[i].honorific);
    KTDEAutoName item;
    item.setBounds(QRectF(40, 40, 200, 320));
    item.setVertical(true);
    item.setSetting(KTDEAutoName::NameArangement, 0); // up to three joint names on lines of their own
    item.state().setContactXMLItem(c);
    const auto pages = layoutitems::drawPagesAndRead(QSizeF(283.46, 419.53), 1,
                                                     [&](QPainter &p, int) { item.drawItem(p, nullptr, false); });
    EXPECT_EQ(placed(item), u"山田太郎先生花子殿健二君勇気"_qs);
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // A multimap keeps repeated characters, so that column can check that each was printed exactly
    // once.
    QMultiMap<QString, QRectF> at;
    for (const auto &w : pages.first())
        at.insert(w.text, w.box);
    // Gives one box for each character of the text. It uses EXPECT because ASSERT cannot be used
    // where a value is returned; a missing character yields an empty box and the test goes on.
    const auto column = [&](const QString &text) {
        QList<QRectF> boxes;
        for (const QChar ch : text) {
            EXPECT_EQ(at.count(QString(ch)), 1) << qPrintable(QString(ch));
            boxes << at.value(QString(ch));
        }
        return boxes;
    };
    const QRectF primaryHonorific = column(u"先生"_qs).first();
    // Starts at the column of the given name and then moves to each joint name in turn, so the
    // order of the columns is checked pair by pair from right to left.
    double lastX = column(u"太郎"_qs).first().center().x();
    for (const auto &j : joints) {
        const QList<QRectF> name = column(j.name);
        ASSERT_EQ(name.size(), 2);
        // A column of its own, to the left of the one before.
        EXPECT_LT(name.first().center().x(), lastX - 4) << qPrintable(j.name);
        lastX = name.first().center().x();
        // For 勇気 there is no honorific box to look for; the comparison of the placed text above
        // has already shown that nothing follows the name.
        if (j.printed.isEmpty())
            continue;
        const QList<QRectF> honorific = column(j.printed);
        ASSERT_EQ(honorific.size(), 1);
        // lastX now holds this name's own column, so the honorific is compared with the name it
        // belongs to.
        EXPECT_NEAR(honorific.first().center().x(), lastX, 6) << qPrintable(j.name);
        EXPECT_GT(honorific.first().top(), name.last().bottom() - 0.5) << qPrintable(j.name);
        // Joint honorifics stand at about the height of 先生, the honorific of the main name,
        // instead of closing up to their own names at any height.
        EXPECT_NEAR(honorific.first().top(), primaryHonorific.top(), 40) << qPrintable(j.name);
    }
}

TEST_F(AutoName, OrganizationAndTitle)
{
    ContactXMLItem *c = person(QStringLiteral("山田"), QStringLiteral("太郎"));
    c->setValueForKey(QStringLiteral("(株)山田商事"), QStringLiteral("organizationName"));
    c->setValueForKey(QStringLiteral("営業部"), QStringLiteral("departmentLine1"));
    c->setValueForKey(QStringLiteral("部長"), QStringLiteral("jobTitle"));
    KTDEAutoName item;
    item.setBounds(QRectF(0, 0, 320, 160));
    item.state().setContactXMLItem(c);
    EXPECT_EQ(draw(item), QStringLiteral("山田太郎様")); // not printed without occupationToPrint
    c->setValueForKey(true, QStringLiteral("occupationToPrint"));
    item.state().setContactXMLItem(c);
    // With the conversion on, (株) is written out as 株式会社. Arrangement 0 places the department and
    // the title between the organization and the name.
    item.setSetting(KTDEAutoName::IsOrganizationNameConvert, 1);
    item.setSetting(KTDEAutoName::PositionNameArrangement, 0); // title before the name
    EXPECT_EQ(draw(item), QStringLiteral("株式会社山田商事営業部部長山田太郎様"));

    // An organization alone takes the organization honorific.
    ContactXMLItem *o = contact(QStringLiteral("会社"), {}, QStringLiteral("港区"));
    // This contact has no person's name, so 御中 replaces 様. The item keeps its settings from above,
    // but the name has no (株) to convert.
    o->setValueForKey(QStringLiteral("山田商事"), QStringLiteral("organizationName"));
    o->setValueForKey(true, QStringLiteral("occupationToPrint"));
    item.state().setContactXMLItem(o);
    EXPECT_EQ(draw(item), QStringLiteral("山田商事御中"));
}

TEST_F(AutoName, HostileContactsDrawSomething)
{
    ContactXMLItem *c = person(QString(70, QChar(u'長')) + QStringLiteral("😀\u202B"), QStringLiteral("\u202A\u202C9"));
    // Nine slots are filled, each with an unusual name and an honorific of twelve characters, so
    // that the joint names compete for space as well.
    for (int i = 1; i <= 9; ++i)
        addJoint(c, i, QStringLiteral("名前%1\u202B\u202C").arg(i), true, QString(12, QChar(u'様')));
    KTDEAutoName item;
    item.state().setContactXMLItem(c);
    // One roomy box, one of 3 by 3 points that is too small for any readable text, and one narrow
    // strip. With two directions and three arrangements this makes 18 drawings from one item,
    // which also carries its state from each to the next.
    for (const QRectF &r : {QRectF(0, 0, 320, 160), QRectF(0, 0, 3, 3), QRectF(0, 0, 40, 400)})
        for (bool v : {false, true}) {
            item.setBounds(r);
            item.setVertical(v);
            for (qint64 a = 0; a < 3; ++a) {
                item.setSetting(KTDEAutoName::NameArangement, a);
                item.setSetting(KTDEAutoName::IsJointNameJoinSingleLine, a == 1);
                // What is placed is not compared; the check is that drawing returns without an
                // exception.
                EXPECT_NO_THROW(draw(item));
            }
        }
}

TEST_F(AutoName, StoredForm)
{
    KTDEAutoName item;
    item.setVertical(true);
    // 150 is above the limit, and the setter stores 99 instead of refusing the value.
    item.setSetting(KTDEAutoName::OrganizationNameThreshold, 150);
    EXPECT_EQ(item.setting(KTDEAutoName::OrganizationNameThreshold), 99);
    item.setSetting(KTDEAutoName::NameAlignment, 1);
    item.setSetting(KTDEAutoName::IsDepartmentSizeSmall, 1);
    const QVariantMap plist = item.propertyListRepresentation();
    // Counts the keys this item adds to those of a plain KTDEObject. Adding or removing a stored
    // setting changes the number, so it has to be updated along with the item.
    EXPECT_EQ(plist.size() - KTDEObject().propertyListRepresentation().size(), 18);
    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    // n points into the object owned by loaded, which must stay alive for the checks below.
    auto *n = dynamic_cast<KTDEAutoName *>(loaded.get());
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isVertical());
    EXPECT_EQ(n->setting(KTDEAutoName::OrganizationNameThreshold), 99);
    EXPECT_EQ(n->setting(KTDEAutoName::NameAlignment), 1);
    EXPECT_EQ(n->setting(KTDEAutoName::IsDepartmentSizeSmall), 1);
    // The same setting has to be reachable by its key name as well as by its enumerator.
    EXPECT_EQ(n->valueForKey(QStringLiteral("nameAlignment")).toLongLong(), 1);
}

} // namespace
