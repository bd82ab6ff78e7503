// The address and name inspectors with 50 automatic items selected (half
// recipient addresses or names, half sender blocks): a refresh of every
// control, and an option change written to all 50 items followed by the
// relayout and drawing of the card (target: one frame, 16 ms).
#include "Classes/DesignEditor/Inspector/KTDEAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "textinspectors_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VARNO_RESOURCES", VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources");
        static QTemporaryDir settings;
        qputenv("VARNO_CONFIG_HOME", settings.path().toUtf8());
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

// A card with 25 recipient items of the kind and 25 sender blocks.
template <typename Recipient>
struct Card {
    KTDEDocument design;
    QList<std::shared_ptr<KTDEObject>> kept;
    QList<KTDEObject *> items;
    Card()
    {
        design.setLayoutSize(QSizeF(100, 148));
        design.printSettings().setDocumentSize(QSizeF(283.46, 419.53));
        for (int i = 0; i < 50; ++i) {
            std::shared_ptr<KTDEObject> item;
            if (i % 2)
                item = std::make_shared<KTDESender>();
            else
                item = std::make_shared<Recipient>();
            item->setDocument(&design);
            item->setBounds(QRectF(5 + (i % 10) * 27, 5 + (i / 10) * 80, 25, 75));
            design.insertGraphicAtIndex(item, 0);
            kept.append(item);
            items.append(item.get());
        }
        design.undoManager()->removeAllActions();
    }
    void draw(QImage &image)
    {
        image.fill(Qt::white);
        QPainter p(&image);
        for (KTDEObject *item : items)
            item->drawItem(p, nullptr, false);
    }
};

template <typename Inspector, typename Recipient>
void refresh(benchmark::State &state)
{
    app();
    Card<Recipient> card;
    Inspector inspector(nullptr);
    inspector.setDocument(&card.design);
    inspector.setItems(card.items);
    for (auto _ : state)
        inspector.updateView();
}

void BM_AddressInspectorRefresh50(benchmark::State &state)
{
    refresh<KTDEAddressInspectorController, KTDEAutoAddress>(state);
}
BENCHMARK(BM_AddressInspectorRefresh50)->Unit(benchmark::kMillisecond);

void BM_NameInspectorRefresh50(benchmark::State &state)
{
    refresh<KTDENameInspectorController, KTDEAutoName>(state);
}
BENCHMARK(BM_NameInspectorRefresh50)->Unit(benchmark::kMillisecond);

// One click of a hyphen notation over the 50 items, then the card drawn
// again (every item lays itself out anew).
void BM_AddressOptionChangeAndRelayout50(benchmark::State &state)
{
    app();
    Card<KTDEAutoAddress> card;
    KTDEAddressInspectorController inspector(nullptr);
    inspector.setDocument(&card.design);
    inspector.setItems(card.items);
    QImage image(567, 839, QImage::Format_ARGB32_Premultiplied);
    card.draw(image);
    qint64 value = 0;
    for (auto _ : state) {
        value = (value + 1) % 4;
        inspector.setOptionForItems(KTDEAddressOptions::ConvertHyphenType, value);
        card.draw(image);
        card.design.undoManager()->removeAllActions();
    }
}
BENCHMARK(BM_AddressOptionChangeAndRelayout50)->Unit(benchmark::kMillisecond);

} // namespace
