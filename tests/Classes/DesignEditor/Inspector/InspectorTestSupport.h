// A real design window on a postcard design, for driving its inspectors.
#pragma once
#include "PrintTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace inspectortest {
// Text committed by the input method, as full-width digits arrive.
inline void commitText(QWidget *edit, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}
} // namespace inspectortest

class InspectorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printtest::application();
        qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
        design = printtest::makePostcard();
        window = std::make_unique<KTDEDesignWindowController>(design.get());
    }
    void TearDown() override { window.reset(); }

    // A new item of the kind on the design, not selected.
    template <typename T>
    std::shared_ptr<T> add(const QRectF &frame)
    {
        auto item = std::make_shared<T>();
        item->setDocument(design.get());
        item->setBounds(frame);
        design->insertGraphicAtIndex(item, 0);
        return item;
    }
    // Selects the items on the canvas; answers the pane the settings area shows.
    QWidget *select(const QList<KTDEObject *> &items)
    {
        window->canvas()->designItemController()->clearSelection();
        for (KTDEObject *item : items)
            window->canvas()->designItemController()->selectGraphic(item);
        return window->settingScrollView()->widget();
    }

    // Text committed into the field by the input method (as full-width
    // digits arrive), then Return.
    static void commit(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(field, &e);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The picture items at the design's top level, front first.
    QList<KTDEImage *> pictures() const
    {
        QList<KTDEImage *> found;
        for (const KTDEObjectRef &g : design->graphics())
            if (auto *p = dynamic_cast<KTDEImage *>(g.get()))
                found << p;
        return found;
    }
    // The undo action name shown for the key.
    static QString undoName(const char *key)
    {
        return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
    }

    QTemporaryDir dir;
    std::unique_ptr<KTDEDocument> design;
    std::unique_ptr<KTDEDesignWindowController> window;
};
