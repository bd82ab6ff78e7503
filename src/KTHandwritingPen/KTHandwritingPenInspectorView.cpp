#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"

#include <QAction>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A sample line of the width in the colour, as the width button and its
// rows show it.
QIcon lineIcon(double width, const QColor &color, QSize size = QSize(80, 20))
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, size.height() / 2.0), QPointF(size.width() - 5, size.height() / 2.0));
    return QIcon(pixmap);
}

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(color);
    QPainter(&pixmap).drawRect(0, 0, 19, 19);
    return QIcon(pixmap);
}

} // namespace

const QList<double> &KTHandwritingPenInspectorView::penWidthInfos()
{
    static const QList<double> widths = {1, 3.25, 5.5, 7.75, 10};
    return widths;
}

const QList<QColor> &KTHandwritingPenInspectorView::paletteColors()
{
    static const QList<QColor> colors = {
        QColor(0, 0, 0),      QColor(128, 128, 128), QColor(255, 255, 255), QColor(200, 30, 40),
        QColor(240, 120, 30), QColor(250, 210, 30),  QColor(60, 160, 60),   QColor(30, 90, 200),
        QColor(120, 60, 170), QColor(240, 130, 170), QColor(140, 90, 40),   QColor(200, 170, 90),
    };
    return colors;
}

KTHandwritingPenInspectorView::KTHandwritingPenInspectorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTHandwritingPenInspectorView"));
    auto *layout = new QVBoxLayout(this);
    m_widthButton = new QToolButton(this);
    m_widthButton->setObjectName(QStringLiteral("penWidthButton"));
    m_widthButton->setToolTip(QStringLiteral("ペンの太さを選択するには、ここをクリックします。"));
    m_widthButton->setPopupMode(QToolButton::InstantPopup);
    m_widthButton->setIconSize(QSize(80, 20));
    m_colorButton = new QToolButton(this);
    m_colorButton->setObjectName(QStringLiteral("penColorButton"));
    m_colorButton->setToolTip(QStringLiteral("ペンの色を選択するには、ここをクリックします。"));
    m_colorButton->setPopupMode(QToolButton::InstantPopup);
    auto *pen = new QHBoxLayout;
    pen->addWidget(m_widthButton);
    pen->addWidget(m_colorButton);
    pen->addStretch();
    layout->addLayout(pen);
    m_resetButton = new QPushButton(QStringLiteral("リセット"), this);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_endButton = new QPushButton(QStringLiteral("終了"), this);
    m_endButton->setObjectName(QStringLiteral("endButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_resetButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_endButton);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_resetButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::resetClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::cancelClicked);
    connect(m_endButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::endClicked);
    buildColorMenu();
    showPen(m_width, m_color);
}

void KTHandwritingPenInspectorView::buildWidthMenu()
{
    // The rows show the current colour, the current width checked.
    auto *menu = m_widthButton->menu() ? m_widthButton->menu() : new QMenu(m_widthButton);
    menu->clear();
    for (double w : penWidthInfos()) {
        QAction *a = menu->addAction(lineIcon(w, m_color), QString());
        a->setCheckable(true);
        a->setChecked(w == m_width);
        a->setData(w);
        connect(a, &QAction::triggered, this, [this, w] { Q_EMIT penWidthChosen(w); });
    }
    m_widthButton->setMenu(menu);
}

void KTHandwritingPenInspectorView::buildColorMenu()
{
    auto *menu = new QMenu(m_colorButton);
    for (const QColor &c : paletteColors()) {
        QAction *a = menu->addAction(swatch(c), c.name());
        a->setData(c);
        connect(a, &QAction::triggered, this, [this, c] { Q_EMIT penColorChosen(c); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("その他の色…")), &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(m_color, this, QStringLiteral("ペンの色"));
        if (c.isValid())
            Q_EMIT penColorChosen(c);
    });
    m_colorButton->setMenu(menu);
}

void KTHandwritingPenInspectorView::showPen(double width, const QColor &color)
{
    m_width = width;
    m_color = color;
    m_widthButton->setIcon(lineIcon(width, color));
    m_colorButton->setIcon(swatch(color));
    buildWidthMenu();
}
