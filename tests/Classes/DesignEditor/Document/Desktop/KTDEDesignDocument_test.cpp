// The design as a desktop document: save as, reopen through the document
// kind, the change count following the design's undo, and the registration.
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "DesignFixture.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/DocumentController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(KTDEDesignDocument, SavesReopensAndCountsChanges)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "design-document-test";
        static char *argv[] = {arg0, nullptr};
        static QApplication app(argc, argv);
    }
    QTemporaryDir dir;
    qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
    vp::UserDefaults::resetStandardUserDefaults();

    KTDEDesignDocument doc;
    DesignFixtures::fill(doc.design(), {});
    const QString path = dir.filePath(QStringLiteral("年賀状.vrd29"));
    vp::Error error;
    ASSERT_TRUE(doc.saveAs(path, QStringLiteral("KTDEDocument"), &error)) << qPrintable(error.localizedDescription());
    EXPECT_EQ(doc.filePath(), path);
    EXPECT_FALSE(doc.isDocumentEdited());

    auto rect = std::make_shared<KTDERectangle>();
    rect->setBounds(QRectF(0, 0, 10, 10));
    doc.design().insertGraphicAtIndex(rect, 0);
    doc.undoManager()->processEndOfEvent();
    EXPECT_TRUE(doc.isDocumentEdited());
    ASSERT_TRUE(doc.save(&error)) << qPrintable(error.localizedDescription());
    EXPECT_FALSE(doc.isDocumentEdited());

    KTDEDesignDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path, QStringLiteral("KTDEDocument"), &error));
    EXPECT_EQ(reopened.design().graphics().size(), doc.design().graphics().size());

    // A file of an older release opens untitled, named after the file.
    const QString older = dir.filePath(QStringLiteral("去年.vrd28"));
    ASSERT_TRUE(QFile::copy(path, older));
    KTDEDesignDocument migrated;
    migrated.setFilePath(older);
    ASSERT_TRUE(migrated.readFromFile(older, QStringLiteral("KTDEDocument"), &error));
    EXPECT_TRUE(migrated.filePath().isEmpty());
    EXPECT_EQ(migrated.displayName(), QStringLiteral("去年"));

    registerKTDEDocumentClass();
    EXPECT_EQ(KTDEDesignDocument::designSaveOperation(vp::Document::AutosaveOperation, true),
              KTDESaveOperation::AutosaveInPlace);
    EXPECT_EQ(KTDEDesignDocument::designSaveOperation(vp::Document::SaveToOperation, false), KTDESaveOperation::SaveTo);
}
