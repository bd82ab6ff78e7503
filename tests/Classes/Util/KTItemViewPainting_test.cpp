// A delegate that draws its own text paints the cell's background without
// the model's text.
#include "Classes/Util/KTItemViewPainting.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

QApplication *application()
{
    static int argc = 1;
    static char arg0[] = "KTItemViewPainting_test";
    static char *argv[] = {arg0, nullptr};
    static QApplication *app = qApp ? qApp : new QApplication(argc, argv);
    return app;
}

// Counts the dark pixels (text) of what a paint call drew on white.
int darkPixels(const std::function<void(QPainter *)> &paint)
{
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paint(&p);
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// Fills an option from the model as a delegate's paint does.
class OptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

} // namespace

TEST(ItemViewPainting, BackgroundLeavesTheModelsTextOut)
{
    application();
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("WWWWWWWWWWWWWWWW"));
    QTableView view;
    view.setModel(&model);
    OptionDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = QRect(0, 0, 200, 40);
    option.palette.setColor(QPalette::Text, Qt::black);
    delegate.initStyleOption(&option, model.index(0, 0));
    // Clearing the text before the base paint does not help: it fills the option again.
    QStyleOptionViewItem cleared = option;
    cleared.text.clear();
    ASSERT_GT(darkPixels([&](QPainter *p) { delegate.paint(p, cleared, model.index(0, 0)); }), 0);
    EXPECT_EQ(darkPixels([&](QPainter *p) { KTItemViewPainting::drawBackground(p, option); }), 0);
}
