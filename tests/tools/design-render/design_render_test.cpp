#include "AddressBookFixture.h"
#include "PdfReadBack.h"

#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "GroupInfItem.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "design_render_test";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun render(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VP_DESIGN_RENDER), args);
    ToolRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class DesignRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        design = dir.filePath(QStringLiteral("card.vrd29"));
        book = dir.filePath(QStringLiteral("book.vpab"));
        KTDEDocument d;
        d.setLayoutSize(QSizeF(100, 148));
        auto text = std::make_shared<KTDETextArea>();
        text->setBounds(QRectF(20, 300, 200, 40));
        text->setContents(QStringLiteral("DESIGN"));
        d.insertGraphicAtIndex(text, 0);
        vp::Error error;
        ASSERT_TRUE(d.writeSafelyToURL(design, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error))
            << error.localizedDescription().toStdString();
        AddressBookFixture::Options o;
        o.contacts = 7;
        ASSERT_TRUE(AddressBookFixture::write(KTCMContactListMigrationManager::managedObjectModelForVersion(18), 18,
                                              book, o, &error))
            << error.localizedDescription().toStdString();
    }
    QTemporaryDir dir;
    QString design, book;
};

} // namespace

TEST_F(DesignRenderTest, OnePagePerAddresseeInListOrder)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ToolRun r = render({design, book, pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto pages = pdfreadback::readPages(pdf);
    ASSERT_EQ(pages.size(), 7);
    for (const auto &page : pages)
        EXPECT_TRUE(pdfreadback::pageText(page).contains(QStringLiteral("DESIGN")));

    const ToolRun limited = render({design, book, pdf, QStringLiteral("--limit"), QStringLiteral("3")});
    ASSERT_EQ(limited.exitCode, 0) << limited.err.toStdString();
    EXPECT_EQ(pdfreadback::readPages(pdf).size(), 3);
}

TEST_F(DesignRenderTest, AGroupPrintsItsMembersOnly)
{
    const QString pdf = dir.filePath(QStringLiteral("group.pdf"));
    const ToolRun r = render({design, book, pdf, QStringLiteral("--group"), QStringLiteral("家族")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const qsizetype pages = pdfreadback::readPages(pdf).size();
    EXPECT_GT(pages, 0);
    EXPECT_LT(pages, 7);
    const ToolRun missing = render({design, book, pdf, QStringLiteral("--group"), QStringLiteral("無い")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("無い")));
}

TEST_F(DesignRenderTest, BadFilesAndArgumentsGiveAClearMessage)
{
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    QFile broken(dir.filePath(QStringLiteral("broken.vrd29")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a design");
    broken.close();
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{dir.filePath(QStringLiteral("none.vrd29")), book, pdf}, 1},
        {{broken.fileName(), book, pdf}, 1},
        {{design, dir.filePath(QStringLiteral("none.vpab")), pdf}, 1},
        {{design, broken.fileName(), pdf}, 1},
        {{design, book, dir.filePath(QStringLiteral("no/such/dir/x.pdf"))}, 1},
        {{design, book}, 2},
        {{design, book, pdf, QStringLiteral("--limit"), QStringLiteral("many")}, 2},
        {{design, book, pdf, QStringLiteral("--colour")}, 2},
    };
    for (const Case &c : cases) {
        const ToolRun r = render(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(pdf));
}
