// The roller stamp as its host sees it: the overlay to lay over the design,
// the settings panel for the settings area, and the delegate that receives
// one picture per stroke and hears Cancel and Close. Choices made in the
// panel go to the overlay.
#pragma once

#include "KTKorokoroStamp/KTKorokoroStampLayoutViewController.h"
#include "KTKorokoroStamp/KTKorokoroStampSettingViewController.h"

#include <QObject>
#include <QPointer>

class KTKorokoroStampFuncControllerDelegate {
public:
    virtual ~KTKorokoroStampFuncControllerDelegate() = default;
    // The picture of one stroke, stampImageMagnification() times the size
    // of the item it becomes, and its top-left point in canvas coordinates.
    virtual void createdStamp(const QImage &image, QPointF point) = 0;
    // Remove what this run of the tool made, and end it.
    virtual void cancelStamp() = 0;
    // Select what this run of the tool made, and end it.
    virtual void closeStamp() = 0;
};

class KTKorokoroStampFuncController : public QObject,
                                      private KTKorokoroStampLayoutViewControllerDelegate,
                                      private KTKorokoroStampSettingViewControllerDelegate {
    Q_OBJECT
public:
    explicit KTKorokoroStampFuncController(QWidget *window);
    ~KTKorokoroStampFuncController() override;

    // 2 on a high-density screen, else 4.
    static double stampImageMagnification();

    KTKorokoroStampFuncControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(KTKorokoroStampFuncControllerDelegate *delegate) { m_delegate = delegate; }
    KTKorokoroStampLayoutViewController &layoutViewController() { return m_layoutViewController; }
    KTKorokoroStampSettingViewController &settingViewController() { return m_settingViewController; }

private:
    void createdStamp(const QImage &image, QPointF point) override;
    void cancelStamp() override;
    void closeStamp() override;
    void didSelectItemChange(const QString &stampName) override;
    void didChangeStampSizeSliderValue(double value) override;
    void didChangeStampSizeRandom(bool random) override;

    KTKorokoroStampFuncControllerDelegate *m_delegate = nullptr;
    KTKorokoroStampLayoutViewController m_layoutViewController;
    KTKorokoroStampSettingViewController m_settingViewController;
};
