// A colour well tied to a design item. Activating it opens the shared colour
// panel on the well's colour; while the panel already shows this colour for an
// item being edited, activating only brings the panel to the front.
// The item tells that it is being edited by its property "isEditing".
#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>

class QColorDialog;

class KTColorWell : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit KTColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QObject *targetObject() const { return m_target; }
    void setTargetObject(QObject *target) { m_target = target; }

    bool isActive() const { return m_active; }
    void activate(bool exclusive);
    void deactivate();

    // The colour panel all wells share.
    static QColorDialog *sharedColorPanel();

signals:
    void colorChanged(const QColor &color);

protected:
    // Draws the button and, inside it, a swatch of the colour (black too).
    void paintEvent(QPaintEvent *event) override;

private:
    bool targetIsEditing() const;
    QColor m_color = Qt::black;
    QPointer<QObject> m_target;
    bool m_active = false;
};
