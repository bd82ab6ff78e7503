/*
 * Lays out the pen's settings panel and turns its controls into signals. The panel hands itself to
 * the width and colour controls and answers for the current pen from m_width and m_color. A choice
 * made in a control goes out as a signal and leaves these two values alone; they change when
 * showPen is called, so the receiver has to call it for the panel to follow.
 */
#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"

#include "KTHandwritingPen/KTHandwritingPenColorButtonAndColorWellView.h"
#include "KTHandwritingPen/KTHandwritingPenWidthButtonView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KTHandwritingPenInspectorView::KTHandwritingPenInspectorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTHandwritingPenInspectorView"));
    auto *layout = new QVBoxLayout(this);
    // m_width and m_color already have their defaults here, so the controls can ask the panel for
    // the current pen as soon as they are made.
    m_widthButton = new KTHandwritingPenWidthButtonView(this, this);
    m_colorButton = new KTHandwritingPenColorButtonAndColorWellView(this, this);
    auto *pen = new QHBoxLayout;
    pen->addWidget(new QLabel(QStringLiteral("太さ"), this));
    pen->addWidget(m_widthButton);
    pen->addSpacing(12);
    pen->addWidget(new QLabel(QStringLiteral("色"), this));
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
    connect(m_widthButton, &KTHandwritingPenWidthButtonView::selectPenWidth, this,
            &KTHandwritingPenInspectorView::penWidthChosen);
    connect(m_colorButton, &KTHandwritingPenColorButtonAndColorWellView::selectColor, this,
            &KTHandwritingPenInspectorView::penColorChosen);
    connect(m_resetButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::resetClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::cancelClicked);
    connect(m_endButton, &QPushButton::clicked, this, &KTHandwritingPenInspectorView::endClicked);
    // Comes after both controls are made, because showPen calls them without a null test.
    showPen(m_width, m_color);
}

void KTHandwritingPenInspectorView::showPen(double width, const QColor &color)
{
    // Both values are stored before either control is updated, so whatever a control reads back
    // through currentPenWidth or currentPenColor is already the new pen.
    m_width = width;
    m_color = color;
    m_colorButton->updateView();
    m_widthButton->updateView();
}
