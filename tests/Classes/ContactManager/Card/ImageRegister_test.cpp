// The picture album: folder names made only of UUIDs, stored paths that stay
// inside the data folder, numbering from the highest number after removals,
// scaling to 1,024 pixels, unreadable lists kept, names, drops, the
// selection states and the delete confirmation, on a real book and card.
#include "KTCMCardPanelController.h"
#include "KTCMImageRegister.h"
#include "KTCMImageRegisterViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the album in two layers. The plain tests call KTCMImageRegister's static functions for
// paths, numbers, scaling, archives and names, on temporary files or on text alone. The Album
// fixture then opens the album of one contact in a real card and adds, drops, renames, deletes and
// undoes pictures through it, comparing the view, the files on disk and the list stored in the
// contact. The shared data folder points to a temporary one during these tests, and settle()
// carries changes between the book and the card.
QApplication *app()
{
    static int argc = 1;
    static char name[] = "ImageRegister_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return a;
}

// Valid UUID texts, because albumFolderPath() refuses other names. The Album fixture gives them to
// its book and first contact, so the expected folder is known in advance.
const QString kBookID = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
const QString kContactID = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7");

// Answers the next message box with the button of the given role.
void answerNextMessageBox(QMessageBox::ButtonRole role)
{
    // A message box runs its own event loop and holds up its caller, so this is called before the
    // action that asks. The timer looks every 5 ms and leaves other modal widgets alone.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, role] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == role) {
                // Leaves the loop at once, since the click closes the box whose buttons are being
                // walked.
                b->click();
                return;
            }
    });
    timer->start();
}

TEST(ImageRegisterPaths, FolderNamesAreMadeOnlyOfUUIDs)
{
    // The test doesn't create this folder, so the paths have to come from the names alone.
    const QString common = QStringLiteral("/data/common");
    struct Case {
        QString common, book, contact;
        bool ok;
    } cases[] = {
        {common, kBookID, kContactID, true},
        {common, kBookID.toLower(), kContactID, true},
        {common, QStringLiteral(".."), kContactID, false},
        {common, kBookID, QStringLiteral("../../etc"), false},
        {common, kBookID, kContactID + QStringLiteral("/x"), false},
        {common, QString(), kContactID, false},
        {QString(), kBookID, kContactID, false},
    };
    for (const Case &c : cases) {
        const QString folder = KTCMImageRegister::albumFolderPath(c.common, c.book, c.contact);
        // An empty path is the sign of refusal, so callers must check for it before creating
        // anything. One bad part is enough: an unusable common folder, book or contact.
        EXPECT_EQ(!folder.isEmpty(), c.ok) << qPrintable(c.book) << " " << qPrintable(c.contact);
        if (c.ok) {
            // The IDs go into the path as they are written. The lower-case book ID is accepted and
            // stays lower-case.
            EXPECT_EQ(folder, c.common + QLatin1Char('/') + c.book + QLatin1Char('/') + c.contact);
        }
    }
}

TEST(ImageRegisterPaths, StoredPathsStayInsideTheDataFolder)
{
    const QString common = QStringLiteral("/data/common");
    struct Case {
        QString stored, resolved;
    } cases[] = {
        {QStringLiteral("B/C/Picture0001.jpeg"), QStringLiteral("/data/common/B/C/Picture0001.jpeg")},
        // Lists of earlier versions hold absolute paths.
        {QStringLiteral("/data/common/B/C/Picture0001.jpeg"), QStringLiteral("/data/common/B/C/Picture0001.jpeg")},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("../outside.jpeg"), QString()},
        {QStringLiteral("B/../../outside.jpeg"), QString()},
        {QStringLiteral("/data/common2/x.jpeg"), QString()},
        {QStringLiteral("."), QString()},
        {QString(), QString()},
    };
    // /data/common2 begins with the same characters as the data folder but lies outside it, so a
    // plain prefix comparison isn't enough. B/../../outside.jpeg enters a subfolder and then
    // climbs out, so the dots have to be resolved before the check. The data folder itself, ".",
    // doesn't count as a picture either.
    for (const Case &c : cases)
        EXPECT_EQ(KTCMImageRegister::resolvedPath(common, c.stored), c.resolved) << qPrintable(c.stored);
    // storedPath() goes the opposite way: it cuts off the data folder and leaves
    // B/C/Picture0002.jpeg. A file elsewhere has no stored form and gives an empty string.
    EXPECT_EQ(KTCMImageRegister::storedPath(common, QStringLiteral("/data/common/B/C/Picture0002.jpeg")),
              QStringLiteral("B/C/Picture0002.jpeg"));
    EXPECT_TRUE(KTCMImageRegister::storedPath(common, QStringLiteral("/tmp/x.jpeg")).isEmpty());
}

TEST(ImageRegisterFiles, NumbersFollowTheHighestNumberInUse)
{
    QTemporaryDir dir;
    // An empty folder starts the numbering at 1.
    EXPECT_EQ(KTCMImageRegister::nextPictureNumber(dir.path()), 1);
    EXPECT_EQ(KTCMImageRegister::pictureFileName(1), QStringLiteral("Picture0001.jpeg"));
    // Four digits are the minimum width, so 12345 is written in full and not cut.
    EXPECT_EQ(KTCMImageRegister::pictureFileName(12345), QStringLiteral("Picture12345.jpeg"));
    // The text file and Picture0009.png don't match the album's file names; if the .png counted,
    // the next number would be 10 instead of 6.
    for (const char *name : {"Picture0001.jpeg", "Picture0005.jpeg", "notes.txt", "Picture0009.png"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        // Opening for writing creates the file. It stays empty, as the names alone matter here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Two files but the highest is 5: counting would give 3 and could reuse a name.
    EXPECT_EQ(KTCMImageRegister::nextPictureNumber(dir.path()), 6);
    // A listed picture whose file is gone still holds its number.
    EXPECT_EQ(KTCMImageRegister::nextPictureNumber(dir.path(), {{QStringLiteral("B/C/Picture0011.jpeg"), {}}}), 12);
}

TEST(ImageRegisterFiles, LargePicturesAreScaledToFit1024AndNothingIsOverwritten)
{
    app();
    QTemporaryDir dir;
    struct Case {
        // The longer side decides the scale: 4000 x 3000 is multiplied by 0.256 and 600 x 2048 by
        // 0.5. 800 x 600 already fits and isn't enlarged.
        QSize source, stored;
    } cases[] = {{{4000, 3000}, {1024, 768}}, {{800, 600}, {800, 600}}, {{600, 2048}, {300, 1024}}};
    int n = 0;
    for (const Case &c : cases) {
        QImage image(c.source, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString source = dir.filePath(QStringLiteral("source%1.png").arg(n));
        ASSERT_TRUE(image.save(source));
        // The number goes up in this expression, so source0.png is stored as Picture0001.jpeg and
        // every case writes to a fresh target.
        const QString target = dir.filePath(KTCMImageRegister::pictureFileName(++n));
        ASSERT_TRUE(KTCMImageRegister::saveImage(source, target));
        QImageReader stored(target);
        // The sources are PNG files, so the pictures are encoded again as JPEG and not merely
        // copied.
        EXPECT_EQ(stored.format(), "jpeg");
        EXPECT_EQ(stored.size(), c.stored);
        // The same name again fails and keeps the file.
        const QByteArray before = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        vp::Error error;
        EXPECT_FALSE(KTCMImageRegister::saveImage(source, target, &error));
        EXPECT_EQ(error.code(), 516);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Comparing the bytes also catches a call that reports failure but has already emptied or
        // changed the file.
        EXPECT_EQ(f.readAll(), before);
    }
    // A text file named like a picture is no picture.
    const QString fake = dir.filePath(QStringLiteral("fake.jpeg"));
    // The temporary QFile closes at the end of this statement and leaves a file without content,
    // so the name is all that makes it look like a picture.
    QFile(fake).open(QIODevice::WriteOnly);
    EXPECT_FALSE(KTCMImageRegister::saveImage(fake, dir.filePath(QStringLiteral("out.jpeg"))));
    // A failed save must leave no target behind, since a leftover file would take up a number.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.jpeg"))));
}

TEST(ImageRegisterList, StoredListsRoundTripAndBrokenOnesAreUnreadable)
{
    const QList<KTCMImageRegister::Entry> entries = {{QStringLiteral("B/C/Picture0001.jpeg"), QStringLiteral("海")},
                                                     {QStringLiteral("B/C/Picture0002.jpeg"), QStringLiteral("山")}};
    QList<KTCMImageRegister::Entry> read;
    // Archiving and loading must give back both the paths and the names, in the same order.
    EXPECT_EQ(KTCMImageRegister::load(KTCMImageRegister::archive(entries), &read),
              KTCMImageRegister::LoadStatus::Loaded);
    EXPECT_EQ(read, entries);
    EXPECT_EQ(KTCMImageRegister::load({}, &read), KTCMImageRegister::LoadStatus::Empty);
    // read still held the two entries from before, so this also shows that load() clears its
    // output when there is no data.
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(KTCMImageRegister::load("not an archive", &read), KTCMImageRegister::LoadStatus::Unreadable);
    // A valid archive cut to 20 bytes must come out as Unreadable and not as Empty: an empty list
    // may be written over, an unreadable one may not.
    EXPECT_EQ(KTCMImageRegister::load(KTCMImageRegister::archive({}).left(20), &read),
              KTCMImageRegister::LoadStatus::Unreadable);
}

TEST(ImageRegisterList, DisplayNamesKeepTheOldNameWhenEmptyAndAreCutTo20)
{
    // The second argument is the present name, which is kept when the new one is empty.
    EXPECT_EQ(KTCMImageRegister::validatedDisplayName(QString(), QStringLiteral("旅行")), QStringLiteral("旅行"));
    EXPECT_EQ(KTCMImageRegister::validatedDisplayName(QString(25, QChar(u'あ')), QString()), QString(20, QChar(u'あ')));
    // Characters, not code units: 𠮷 is one.
    const QString yoshi = QStringLiteral("𠮷");
    // 𠮷 takes two UTF-16 units, so the 21 characters are 42 units long and the result is 40.
    // Cutting after 20 units would leave ten characters.
    EXPECT_EQ(KTCMImageRegister::validatedDisplayName(yoshi.repeated(21), QString()), yoshi.repeated(20));
}

// The album on a real book inside a card.
class Album : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
        // The configuration object is shared by the whole process. It must point to the temporary
        // folder before the album works out any path, or pictures would land in another data
        // folder.
        KTCommonConfig::sharedKTCommonConfig()->setVarnoCommonPath(common.path());
        book.makeEmpty();
        book.setupAfterLoad();
        // The album's folder is made from the book's and the contact's IDs, so both are fixed
        // before the card shows the book.
        book.root()->setUniqueID(kBookID);
        for (int i = 0; i < 2; ++i)
            contacts << book.addRecord();
        // Ids are written once; a stored book may hold anything.
        contacts[0]->vp::ManagedObject::setValueForKey(kContactID, QStringLiteral("uniqueID"));
        settle();
        card.setCurrentDoc(&book);
        card.resize(600, 800);
        card.show();
        // The contact is selected and settled before the album opens, because the card leaves the
        // album when no contact is selected.
        book.setSelectedContacts({contacts[0]});
        settle();
        card.showImageRegisterView();
        settle();
    }
    // The configuration outlives the fixture, so the path is cleared rather than left pointing to
    // a folder that QTemporaryDir is about to remove.
    void TearDown() override { KTCommonConfig::sharedKTCommonConfig()->setVarnoCommonPath(QString()); }

    void settle()
    {
        // The store's pending changes go first, then the undo manager's end of event, so that the
        // step is closed, and then the Qt events that update the card.
        book.managedObjectContext()->processPendingChanges();
        book.undoManager()->processEndOfEvent();
        QApplication::processEvents();
    }
    QUrl picture(const QString &name, QSize size = {64, 48})
    {
        // Writes a real file among the sources. QImage::save() picks the format from the suffix,
        // so the name decides what kind of picture it is. A name such as trip/in.jpg needs its
        // folder made first.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = sources.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    }
    KTCMImageRegisterViewController *album() { return card.imageRegisterViewController(); }
    // Put together from the IDs and not asked of the album, so a wrong folder in the album shows
    // up as a missing file.
    QString folder() const { return common.path() + QLatin1Char('/') + kBookID + QLatin1Char('/') + kContactID; }
    void selectRows(const QList<int> &rows)
    {
        // setSelected() adds to a selection, so the old one is cleared first; adding pictures
        // leaves them selected.
        album()->imageCollectionView()->clearSelection();
        for (int r : rows)
            album()->imageCollectionView()->item(r)->setSelected(true);
    }

    // Must stay above card, as a widget can't be built before the QApplication.
    QApplication *application = app();
    // sources is separate from common, so a file found in common was put there by the album and
    // not by picture().
    QTemporaryDir config, common, sources;
    KTCMAddressBook book;
    QList<ContactXMLItem *> contacts;
    KTCMCardPanelController card;
};

} // namespace

TEST_F(Album, PicturesAreNumberedFromTheHighestAfterRemovalsAndStoredRelative)
{
    ASSERT_TRUE(card.isImageRegisterViewShown());
    EXPECT_TRUE(album()->dropHereImageView()->isVisible());
    // The return value is the number of pictures added, not the number of URLs given.
    EXPECT_EQ(album()->addImageByURLs({picture(QStringLiteral("a.png"))}), 1);
    settle();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Picture0001.jpeg")));
    ASSERT_EQ(album()->registeredImages().size(), 1);
    // The entry holds the path below the data folder, so a list stays usable when that folder has
    // another location.
    EXPECT_EQ(album()->registeredImages().first().path, kBookID + QLatin1Char('/') + kContactID +
                                                             QStringLiteral("/Picture0001.jpeg"));
    EXPECT_EQ(album()->registeredImages().first().displayName,
              vp::localizedString(QStringLiteral("ImageRegisterDefaultDisplayName")));
    EXPECT_FALSE(album()->dropHereImageView()->isVisible());
    // The thumbnail is decoded on the thread pool and then shown.
    vp::workerPool().waitForDone();
    // Events are processed after the wait, so that a thumbnail handed back to this thread can
    // reach its item before the icon is read.
    QApplication::processEvents();
    EXPECT_FALSE(album()->imageCollectionView()->item(0)->icon().isNull());
    // The stored list is the one shown.
    QList<KTCMImageRegister::Entry> stored;
    // Read from the contact's own data, to show that adding saved the list and didn't just update
    // the view.
    KTCMImageRegister::load(contacts[0]->imageRegisterData(), &stored);
    EXPECT_EQ(stored, album()->registeredImages());

    selectRows({0});
    // Armed first, because deleteSelectedImages() doesn't return until its question is answered.
    answerNextMessageBox(QMessageBox::DestructiveRole);
    album()->deleteSelectedImages();
    settle();
    EXPECT_TRUE(album()->registeredImages().isEmpty());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Picture0001.jpeg")));   // the file stays

    EXPECT_EQ(album()->addImageByURLs({picture(QStringLiteral("b.png"))}), 1);
    ASSERT_EQ(album()->registeredImages().size(), 1);
    // Picture0001.jpeg is no longer listed but still lies in the folder, so the next number is 2
    // and the old file isn't overwritten.
    EXPECT_TRUE(album()->registeredImages().first().path.endsWith(QStringLiteral("/Picture0002.jpeg")));
}

TEST_F(Album, AFolderAddsNothingAndOnlyPictureFilesOfADropAreAdded)
{
    // Must come before picture(), which doesn't create folders.
    QDir(sources.path()).mkdir(QStringLiteral("trip"));
    const QUrl inside = picture(QStringLiteral("trip/in.jpg"));
    const QUrl folderURL = QUrl::fromLocalFile(sources.filePath(QStringLiteral("trip")));
    // The drop is offered (the folder holds a picture) but the folder itself adds nothing.
    EXPECT_TRUE(KTCMImageRegisterCollectionView::hasImageFileInURLs({folderURL}, true));
    // The flag decides whether folders are looked into. Without it a folder's URL doesn't count as
    // a picture, whatever the folder holds.
    EXPECT_FALSE(KTCMImageRegisterCollectionView::hasImageFileInURLs({folderURL}, false));
    EXPECT_EQ(album()->addImageByURLs({folderURL}), 0);

    QFile note(sources.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("memo");
    note.close();
    QMimeData data;
    const QUrl one = picture(QStringLiteral("one.jpg"));
    ASSERT_TRUE(KTCMImageRegisterCollectionView::hasImageFileInURLs({one}, false));
    // Mixes a picture with a text file: the drop as a whole is accepted, and the text file is left
    // out when the pictures are added.
    data.setUrls({one, QUrl::fromLocalFile(note.fileName())});
    // Moves and drops reach the widget that accepted the drag's entry.
    QWidget *viewport = album()->imageCollectionView()->viewport();
    // The events are on the stack because sendEvent() doesn't take ownership. They point to data
    // without copying it, so data has to outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    settle();
    EXPECT_EQ(album()->registeredImages().size(), 1);
    EXPECT_EQ(album()->imageCollectionView()->count(), 1);
    (void)inside;
}

// A picture too large for the drawing layer is refused with a message that
// says so, and Qt's process-wide allocation limit is left as it was.
TEST_F(Album, APictureTooLargeToDecodeIsRefusedWithAMessage)
{
    // Read before any picture is decoded, so that the last line can tell whether the refusal or
    // the successful decoding changed it.
    const int qtLimit = QImageReader::allocationLimit();
    // A PNG header that claims 60000 x 60000 pixels.
    const QByteArray png = QByteArray::fromHex(
        "89504E470D0A1A0A0000000D494844520000EA600000EA60080600000080D275420000000C49444154789C6360A00C000000400001B7"
        "347CEF0000000049454E44AE426082");
    QFile huge(sources.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(png);
    huge.close();
    vp::Error error;
    EXPECT_FALSE(KTCMImageRegister::saveImage(huge.fileName(), sources.filePath(QStringLiteral("out.jpeg")), &error));
    // The error has a code of its own, so the size can be told apart from a file that can't be
    // read for other reasons.
    EXPECT_EQ(error.code(), vp::ImageIO::FileReadTooLargeError);
    EXPECT_EQ(album()->addImageByURLs({QUrl::fromLocalFile(huge.fileName())}), 0);
    EXPECT_TRUE(album()->messageView()->isVisibleTo(album()));
    // The message names the size that the header claims, 3.6 billion pixels, although the file
    // itself is tiny.
    EXPECT_TRUE(album()->messageView()->text().contains(QStringLiteral("60000 × 60000")));
    EXPECT_TRUE(album()->registeredImages().isEmpty());
    // A large photograph is decoded straight at the album's size.
    EXPECT_EQ(album()->addImageByURLs({picture(QStringLiteral("big.jpg"), QSize(3000, 2000))}), 1);
    // Checked after a refused and an accepted picture, so both ways out must leave the limit
    // alone.
    EXPECT_EQ(QImageReader::allocationLimit(), qtLimit);
}

TEST_F(Album, CancellingTheDeleteKeepsThePicturesAndRenamingFollowsTheRules)
{
    // Both pictures come in one call and get rows 0 and 1.
    album()->addImageByURLs({picture(QStringLiteral("a.png")), picture(QStringLiteral("b.png"))});
    settle();
    ASSERT_EQ(album()->imageCollectionView()->count(), 2);
    // The new pictures are the selection.
    EXPECT_EQ(album()->imageCollectionView()->selectedItems().size(), 2);
    EXPECT_TRUE(album()->deleteButton()->isEnabled());
    answerNextMessageBox(QMessageBox::RejectRole);
    album()->deleteSelectedImages();
    // Refusing leaves both entries, although both were selected.
    EXPECT_EQ(album()->registeredImages().size(), 2);

    album()->renameImage(1, QStringLiteral("家族旅行"));
    EXPECT_EQ(album()->registeredImages().at(1).displayName, QStringLiteral("家族旅行"));
    // An empty name isn't an error: the entry keeps the name given just before.
    album()->renameImage(1, QString());
    EXPECT_EQ(album()->registeredImages().at(1).displayName, QStringLiteral("家族旅行"));
    EXPECT_EQ(album()->imageCollectionView()->item(1)->text(), QStringLiteral("家族旅行"));
    // An edit in the thumbnail's title goes the same way.
    album()->imageCollectionView()->item(0)->setText(QString(25, QChar(u'山')));
    // The 25 characters typed into the item are cut to 20, as for any other rename.
    EXPECT_EQ(album()->registeredImages().at(0).displayName, QString(20, QChar(u'山')));
    // The cut name also goes back to the item; otherwise the view would go on showing all 25 while
    // the list holds 20.
    EXPECT_EQ(album()->imageCollectionView()->item(0)->text(), QString(20, QChar(u'山')));

    // Enlarging and back.
    album()->expandImageAt(0);
    EXPECT_TRUE(album()->isExpanded());
    EXPECT_EQ(album()->expandImageView()->toolTip(), QString(20, QChar(u'山')));
    album()->shrinkImage();
    EXPECT_FALSE(album()->isExpanded());
}

TEST_F(Album, AnUnreadableListIsKeptAsStored)
{
    const QByteArray broken("this is no keyed archive");
    // Written to the contact directly, past the album, as a damaged book would supply it.
    contacts[0]->setImageRegisterData(broken);
    settle();
    card.synchronizeViews();
    // Reads the contact's data again, so the checks below don't depend on the card having noticed
    // the change.
    album()->loadRegisteredImages();
    EXPECT_EQ(album()->loadStatus(), KTCMImageRegister::LoadStatus::Unreadable);
    EXPECT_TRUE(album()->registeredImages().isEmpty());
    // Adding would end in saving a new list over data that couldn't be read, so the button is off
    // while the status is Unreadable.
    EXPECT_FALSE(album()->addPopUpButton()->isEnabled());
    EXPECT_FALSE(album()->messageView()->isHidden());
    EXPECT_EQ(album()->addImageByURLs({picture(QStringLiteral("a.png"))}), 0);
    // Switching off the button isn't enough, as code can call these methods directly. Adding
    // returns 0 and saving returns false, and the stored bytes stay as they were.
    EXPECT_FALSE(album()->saveRegisteredImages());
    EXPECT_EQ(contacts[0]->imageRegisterData(), broken);
}

TEST_F(Album, AContactWhoseIdIsNoUUIDGetsNoFolder)
{
    // The qualified call goes straight to the base class's setter, past any override in
    // ContactXMLItem, so an ID that isn't a UUID can be put in place.
    contacts[1]->vp::ManagedObject::setValueForKey(QStringLiteral("../../escape"), QStringLiteral("uniqueID"));
    book.setSelectedContacts({contacts[1]});
    settle();
    card.showImageRegisterView();
    settle();
    // An empty path is how the album learns that the contact can have no folder; the add that
    // follows must then do nothing but show a message.
    EXPECT_TRUE(album()->createImageFilePathForVarnoCommon().isEmpty());
    EXPECT_EQ(album()->addImageByURLs({picture(QStringLiteral("a.png"))}), 0);
    EXPECT_FALSE(album()->messageView()->isHidden());
    // Checked after the attempt to add: not even the book's folder may have been created.
    EXPECT_TRUE(QDir(common.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Album, MissingFilesKeepTheirEntryAndUndoTakesAnAddBack)
{
    album()->addImageByURLs({picture(QStringLiteral("a.png"))});
    // Ends the event, so that adding is a finished undo step before undo() is called.
    settle();
    QFile::remove(folder() + QStringLiteral("/Picture0001.jpeg"));
    // The list is read again after the file has gone, so the item has to be built without its
    // picture.
    album()->loadRegisteredImages();
    ASSERT_EQ(album()->imageCollectionView()->count(), 1);
    EXPECT_FALSE(album()->imageCollectionView()->item(0)->icon().isNull());   // the no-data picture
    // A missing file doesn't remove its entry, so the name and the path are still there if the
    // file comes back.
    EXPECT_EQ(album()->registeredImages().size(), 1);

    book.undoManager()->undo();
    settle();
    // Undo may leave the contact without data or with the archive of an empty list; either one
    // counts as no pictures.
    EXPECT_TRUE(contacts[0]->imageRegisterData().isEmpty() ||
                [&] {
                    QList<KTCMImageRegister::Entry> e;
                    KTCMImageRegister::load(contacts[0]->imageRegisterData(), &e);
                    return e.isEmpty();
                }());
    // No load is asked for after the undo, so the view has to follow the change by itself.
    EXPECT_EQ(album()->imageCollectionView()->count(), 0);
}

TEST_F(Album, SeveralContactsShowTheNoticeAndNoneReturnsToTheAddresses)
{
    book.setSelectedContacts({contacts[0], contacts[1]});
    settle();
    // With two contacts the album stays open but shows a notice and can't add, since an album
    // belongs to a single contact.
    EXPECT_TRUE(card.isImageRegisterViewShown());
    EXPECT_TRUE(album()->multipleSelectionView()->isVisible());
    EXPECT_FALSE(album()->addPopUpButton()->isEnabled());
    book.setSelectedContacts({contacts[0]});
    settle();
    EXPECT_FALSE(album()->multipleSelectionView()->isVisible());
    EXPECT_TRUE(album()->addPopUpButton()->isEnabled());
    book.setSelectedContacts({});
    settle();
    // With no contact selected the card leaves the album altogether instead of showing it empty.
    EXPECT_FALSE(card.isImageRegisterViewShown());
    // Closing by the button does the same.
    book.setSelectedContacts({contacts[0]});
    settle();
    // Opened again so that closeAlbum() has something to close.
    card.showImageRegisterView();
    album()->closeAlbum();
    EXPECT_FALSE(card.isImageRegisterViewShown());
}

TEST_F(Album, ThumbnailsFitTheirSquare)
{
    const QImage thumb = KTCMImageRegister::thumbnail(picture(QStringLiteral("wide.jpg"), {1200, 300}).toLocalFile(),
                                                      KTCMImageRegisterViewController::ThumbnailSide);
    // 1200 x 300 is scaled by 96 / 1200 = 0.08, which gives 96 x 24. The proportions are kept and
    // the square isn't filled up.
    EXPECT_EQ(thumb.size(), QSize(96, 24));
    // A file that isn't there gives a null image, which a caller can test for before it shows
    // anything.
    EXPECT_TRUE(KTCMImageRegister::thumbnail(sources.filePath(QStringLiteral("gone.jpg")), 96).isNull());
}

TEST_F(Album, APhotoChosenInThePhotoPanelJoinsTheAlbum)
{
    // The add menu offers the photo panel (the user's Pictures folder).
    QAction *fromPhotos = nullptr;
    // The action is found by its title, so a changed title leaves fromPhotos null and the test
    // stops at the assertion.
    for (QAction *a : album()->addPopUpButton()->menu()->actions())
        if (a->text() == QStringLiteral("写真から追加..."))
            fromPhotos = a;
    ASSERT_TRUE(fromPhotos);
    fromPhotos->trigger();
    KTPhotoPanelWindowController *panel = KTPhotoPanelWindowController::sharedInstance();
    ASSERT_TRUE(panel->window());
    EXPECT_TRUE(panel->window()->isVisible());
    // The panel is a shared instance, so it has to know that this album receives the choice.
    EXPECT_EQ(panel->delegateOwner(), album());
    // Hands over a file as if it had been picked in the panel. It then goes into the album like
    // any other, copied under the next number.
    panel->chooseFile(picture(QStringLiteral("photo.png")).toLocalFile());
    settle();
    ASSERT_EQ(album()->registeredImages().size(), 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Picture0001.jpeg")));
    // The panel is shared and outlives this test, so it is hidden rather than left open for the
    // next one.
    panel->window()->hide();
}

TEST_F(Album, ARightClickOnAPictureIsToldAsTheThumbnailCellsRightClickAndOpensItsMenu)
{
    // Two pictures, so that a click on the second can be told from one that always reports row 0.
    ASSERT_EQ(album()->addImageByURLs({picture(QStringLiteral("a.png")), picture(QStringLiteral("b.png"))}), 2);
    settle();
    QListWidget *view = album()->imageCollectionView();
    QStringList posted;
    // The observer is kept in a named variable, because it has to last until after the click.
    vp::ScopedObserver told = vp::NotificationCenter::defaultCenter().observe(
        KTThumbnailCollectionViewItemRightClickNotification, view, [&](const vp::Notification &n) {
            posted << n.userInfo.value(KTThumbnailCollectionViewItemUserInfoKeyItem).toString();
        });
    QStringList menu;
    // Queued before the click, because an open menu can hold up the click's return. The titles are
    // collected first, and then the menu is closed.
    QTimer::singleShot(0, [&] {
        if (auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : shown->actions())
                menu << a->text();
            shown->close();
        }
    });
    // The click goes to the viewport, since visualItemRect() gives viewport coordinates.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualItemRect(view->item(1)).center());
    // The user info names the item by its row, and the notification comes once for one click.
    EXPECT_EQ(posted, QStringList{QStringLiteral("1")});
    // Both new pictures were selected until now. The right click narrows the selection to the one
    // under the pointer, so the menu acts on that picture.
    EXPECT_EQ(view->selectedItems(), QList<QListWidgetItem *>{view->item(1)});
    EXPECT_EQ(menu, (QStringList{QStringLiteral("拡大表示"), QStringLiteral("名前を変更"), QStringLiteral("削除...")}));
}

// The album takes the photo types of the collage, in both cases, and no
// other picture type the program could read.
TEST_F(Album, ItTakesTheCollagesPhotoTypesFromDropsTheOpenPanelAndAdds)
{
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"a.jpg", true}, {"b.JPEG", true}, {"c.png", true}, {"d.TIF", true},
                 {"e.bmp", false}, {"f.ppm", false}, {"g.xpm", false}};
    int expected = 0;
    for (const auto &c : cases) {
        const QUrl url = picture(QString::fromLatin1(c.name));
        SCOPED_TRACE(c.name);
        // The URL check, the drag's entry and the adding itself are separate ways in, and all
        // three must agree on each type.
        EXPECT_EQ(KTCMImageRegisterCollectionView::hasImageFileInURLs({url}, false), c.accepted);
        QMimeData data;
        data.setUrls({url});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(album()->imageCollectionView()->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        EXPECT_EQ(album()->addImageByURLs({url}), c.accepted ? 1 : 0);
        // Ends at 4, for the JPEG, PNG and TIFF files; the three other pictures add nothing.
        expected += c.accepted ? 1 : 0;
    }
    settle();
    EXPECT_EQ(album()->registeredImages().size(), expected);

    // The add button's file chooser lists the same types; a file of another
    // type named in it anyway adds nothing.
    QAction *fromFile = nullptr;
    for (QAction *a : album()->addPopUpButton()->menu()->actions())
        if (a->text() == QStringLiteral("ファイルから追加..."))
            fromFile = a;
    ASSERT_TRUE(fromFile);
    QStringList filters;
    // Queued before trigger(), which doesn't return while the chooser is open. If no file dialog
    // is found, filters stays empty and the size check below fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        filters = dialog->nameFilters();
        // The loop above already wrote e.bmp, so the chooser is given a file that exists but isn't
        // of a listed type.
        dialog->selectFile(sources.filePath(QStringLiteral("e.bmp")));
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base class still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    fromFile->trigger();
    settle();
    ASSERT_EQ(filters.size(), 1);
    // Samples from the single filter, with some types in both cases, because matching file names
    // can depend on the case.
    for (const char *pattern : {"*.jpg", "*.JPG", "*.pef", "*.PEF", "*.CR2", "*.rw2"})
        EXPECT_TRUE(filters.first().contains(QLatin1String(pattern))) << pattern;
    for (const char *pattern : {"*.bmp", "*.gif", "*.ppm", "*.xpm", "*.webp"})
        EXPECT_FALSE(filters.first().contains(QLatin1String(pattern))) << pattern;
    // The count is still 4: a name the filter doesn't list is turned away again when it reaches
    // the album.
    EXPECT_EQ(album()->registeredImages().size(), expected);
}
