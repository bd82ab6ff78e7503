// Shared by the design store tests: private settings, a temporary folder,
// and item-by-item, key-by-key comparison of two designs.
#pragma once
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "DesignFixture.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests derive from this to write a design with save(), read it into a second document with open()
// and compare both with expectSameItems(). The helpers are static apart from path(), which needs
// the test's folder.
class DesignStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created by the first test that needs it and shared by the later ones in the process,
        // since painting text requires a GUI application.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char arg0[] = "design-store-test";
            static char *argv[] = {arg0, nullptr};
            static QGuiApplication app(argc, argv);
        }
        ASSERT_TRUE(dir.isValid());
        // Each test has its own folder, so the variable is set again and the cached settings are
        // dropped every time. Otherwise a test could see the settings of the one before it.
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
        vp::Bundle::resetMainBundle();
    }
    // Only builds the name; no file is created. Whatever is written there disappears with the
    // folder at the end of the test.
    QString path(const QString &name) const { return dir.filePath(name); }

    static std::unique_ptr<KTDEDocument> fixture(DesignFixtures::Kind kind = DesignFixtures::Kind::Postcard,
                                                 bool vertical = true, quint32 seed = 1)
    {
        auto doc = std::make_unique<KTDEDocument>();
        DesignFixtures::Options o;
        o.kind = kind;
        o.vertical = vertical;
        o.seed = seed;
        DesignFixtures::fill(*doc, o);
        return doc;
    }
    // Goes straight to the store, without a desktop document around it. The result must be checked
    // by the caller, as a failure is only returned and, if error is given, described there.
    static bool save(KTDEDocument &doc, const QString &p, KTDESaveOperation op = KTDESaveOperation::SaveAs,
                     vp::Error *error = nullptr)
    {
        return doc.store().writeSafelyToURL(p, QStringLiteral("KTDEDocument"), op, error);
    }
    static std::unique_ptr<KTDEDocument> open(const QString &p, vp::Error *error = nullptr)
    {
        // Reading starts from a fresh document, so nothing can be carried over from the design
        // that was saved. On failure the half-read document is dropped and the caller gets null,
        // which it must test before use.
        auto doc = std::make_unique<KTDEDocument>();
        if (!doc->store().readFromURL(p, QStringLiteral("KTDEDocument"), error))
            return nullptr;
        return doc;
    }

    // Numbers compare within a tolerance (the store keeps millimetres);
    // everything else exactly, key by key.
    static void expectSameValue(const QVariant &a, const QVariant &b, const QString &where)
    {
        if (a.typeId() == QMetaType::QVariantMap && b.typeId() == QMetaType::QVariantMap) {
            const QVariantMap ma = a.toMap(), mb = b.toMap();
            // Reports keys found on one side only. The loop then goes through the keys of a, so a
            // key that only b has is noticed here and nowhere else.
            EXPECT_EQ(ma.keys(), mb.keys()) << qPrintable(where);
            for (auto it = ma.cbegin(); it != ma.cend(); ++it)
                expectSameValue(it.value(), mb.value(it.key()), where + QLatin1Char('.') + it.key());
            return;
        }
        if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
            const QVariantList la = a.toList(), lb = b.toList();
            // The sizes must agree before lb is indexed. A fatal failure leaves only this call, so
            // the caller goes on with the remaining values.
            ASSERT_EQ(la.size(), lb.size()) << qPrintable(where);
            for (qsizetype i = 0; i < la.size(); ++i)
                expectSameValue(la[i], lb[i], where + QStringLiteral("[%1]").arg(i));
            return;
        }
        // One double is enough to choose this branch, because a whole number may come back as an
        // integer: 72 against 72.0000004 passes, 72 against 72.00001 fails.
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
            EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-6) << qPrintable(where);
            return;
        }
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
            // Points and rectangles are written as "{x, y}" texts.
            const QString sa = a.toString(), sb = b.toString();
            if (sa.startsWith(QLatin1Char('{')) && sb.startsWith(QLatin1Char('{'))) {
                const QStringList na = QString(sa).remove(QRegularExpression(QStringLiteral("[{}]"))).split(QLatin1Char(','));
                const QStringList nb = QString(sb).remove(QRegularExpression(QStringLiteral("[{}]"))).split(QLatin1Char(','));
                ASSERT_EQ(na.size(), nb.size()) << qPrintable(where);
                for (qsizetype i = 0; i < na.size(); ++i)
                    EXPECT_NEAR(na[i].toDouble(), nb[i].toDouble(), 1e-6) << qPrintable(where) << " " << qPrintable(sa)
                                                                          << " / " << qPrintable(sb);
                return;
            }
        }
        // Equal bytes need no unpacking. Archives that differ are opened, because their
        // dictionaries may still agree within the tolerance. If either one is not a dictionary,
        // control falls through to the exact comparison, which then fails.
        if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray && a != b) {
            // Archives of dictionaries compare entry by entry.
            const QVariant ua = KTDEObjectPlist::unarchive(a.toByteArray()), ub = KTDEObjectPlist::unarchive(b.toByteArray());
            if (ua.typeId() == QMetaType::QVariantMap && ub.typeId() == QMetaType::QVariantMap) {
                expectSameValue(ua, ub, where);
                return;
            }
        }
        EXPECT_EQ(a, b) << qPrintable(where);
    }
    // Some items settle what they derive from their content when they are
    // drawn (a QR code its version), so both sides are drawn once before
    // they are compared.
    static void drawOnce(const KTDEDocument &d)
    {
        // The pixels are thrown away; the drawing matters only for what it settles in the items,
        // so the size of the image is of no interest.
        QImage scratch(8, 8, QImage::Format_RGB32);
        QPainter painter(&scratch);
        d.drawGraphics(painter);
    }
    static void expectSameItems(const KTDEDocument &a, const KTDEDocument &b)
    {
        drawOnce(a);
        drawOnce(b);
        // Items are paired by index, so a changed stacking order counts as a difference. Unequal
        // counts stop here, before b is indexed past its end.
        ASSERT_EQ(a.graphics().size(), b.graphics().size());
        for (qsizetype i = 0; i < a.graphics().size(); ++i) {
            const KTDEObject &x = *a.graphics()[i], &y = *b.graphics()[i];
            const QString where = QStringLiteral("item %1 (%2)").arg(i).arg(x.className());
            EXPECT_EQ(x.className(), y.className()) << qPrintable(where);
            EXPECT_EQ(x.state().isLocked(), y.state().isLocked()) << qPrintable(where);
            // Copies, since entries that cannot be compared are taken out of them below.
            QVariantMap px = x.propertyListRepresentation(), py = y.propertyListRepresentation();
            // A date keeps only the attributes of its text (the text is the
            // date of the day it is shown).
            if (x.className() == QLatin1String("KTDEDate")) {
                // take() also removes the entry, so the archived text does not reach
                // expectSameValue(), where the differing date would fail.
                auto tx = KTDETextStorage::textFromArchivedData(px.take(QStringLiteral("Date")).toByteArray());
                auto ty = KTDETextStorage::textFromArchivedData(py.take(QStringLiteral("Date")).toByteArray());
                // Both texts are dereferenced next, so a missing one ends the whole comparison and
                // later items are not looked at.
                ASSERT_TRUE(tx && ty) << qPrintable(where);
                EXPECT_TRUE(tx->attributesAt(0) == ty->attributesAt(0)) << qPrintable(where);
            }
            // A comment shows a fixed word and the sender placeholder the
            // sender's data from the address book: neither text is stored.
            for (const char *key : {"Comment", "AutoSender"}) {
                // Removed from both sides, so that the comparison of the key lists still holds.
                // For items without these keys this does nothing.
                px.remove(QLatin1String(key));
                py.remove(QLatin1String(key));
            }
            expectSameValue(px, py, where);
        }
    }

    QTemporaryDir dir;
};
