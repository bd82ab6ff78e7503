// KTCMPrintCheckboxCell: a check box that shows the application's print-mark
// images for its state instead of the platform's check indicator.
#pragma once

#include <QCheckBox>
#include <QImage>

class KTCMPrintCheckboxCell : public QCheckBox
{
    Q_OBJECT
public:
    explicit KTCMPrintCheckboxCell(QWidget *parent = nullptr);

    // The mixed state shows its alternative image.
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted);

    // The print-mark image of a cell state (1 on, 0 off, -1 mixed) and flag;
    // other states have none. Each of the six images is loaded by name the
    // first time it is asked for and then shared by every cell.
    static QImage imageForState(int state, bool inverted);
    // The image this cell draws now.
    QImage prv_imageForCurrentState() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_inverted = false;
};
