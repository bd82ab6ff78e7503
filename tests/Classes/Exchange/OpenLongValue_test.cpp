// vCard and XML address files opened with the program's Open command, each
// with one value longer than any field keeps: the window that shows says
// why with a message naming the line and closes again; no book is left.
#include "BookTestSupport.h"
#include "OpenImportedBook.h"
#include "WindowTestSupport.h"

#include "Classes/Common/KTDocumentController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardParser.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"

#include <QDir>
#include <QFile>

namespace {

class OpenLongValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old shared controller goes first, then the new one is made and the pane, document
        // class and readers are registered, before any file is opened.
        vp::DocumentController::resetShared();
        controller = new KTDocumentController;
        registerContactListPane();
        registerKTCMDocumentClass();
        KTCMImportDocumentReader::registerImportReaders();
    }
    void TearDown() override
    {
        // Documents close before the shared controller is reset; env outlives both, as fixture
        // members are destroyed after TearDown.
        closeAllDocumentsDiscardingChanges();
        vp::DocumentController::resetShared();
    }
    BookEnvironment env;
    KTDocumentController *controller = nullptr;
};

TEST_F(OpenLongValue, AFileWithAValueLongerThanAnyFieldIsRefusedAndOpensNothing)
{
    // A line break and one space after each full run of 70 is vCard folding: unfolded, the value
    // is MaxValueLength characters long, and in the file it is longer.
    const QByteArray folded = QByteArray("x").repeated(KTVCardParser::MaxValueLength)
                                  .replace(QByteArray("x").repeated(70), QByteArray("x").repeated(70) + "\r\n ");
    const struct {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"note.vcf",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:佐藤;花子;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nNOTE:" +
             folded + "\r\nEND:VCARD\r\n",
         QStringLiteral("（8 行目）: 値が長すぎます")},
        {"text.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem><PersonName>"
         "<PersonNameItem>\n<LastName>" +
             QByteArray("山田\n").repeated(KTContactXML::MaxTextLength / 3 + 1) +
             "</LastName></PersonNameItem></PersonName></ContactXMLItem>\n</ContactXML>\n",
         QStringLiteral("4 行目の値が長すぎます。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(env.path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // Listed after the input file is written, so a difference later comes from the open.
        const QStringList filesBefore = QDir(env.path(QStringLiteral("."))).entryList(QDir::Files);
        const qsizetype before = controller->documents().size();
        vp::Error error;
        // The window that showed says why, then closes.
        QString alert;
        EXPECT_FALSE(openImportedBook(*controller, f.fileName(), &error, &alert));
        // A null document could also mean an open that failed without a window; the alert text
        // tells the two apart.
        EXPECT_TRUE(alert.contains(c.message)) << alert.toStdString();
        EXPECT_EQ(controller->documents().size(), before);
        EXPECT_EQ(QDir(env.path(QStringLiteral("."))).entryList(QDir::Files), filesBefore);
    }
}

} // namespace
