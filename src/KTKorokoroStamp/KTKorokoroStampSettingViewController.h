// The stamp panel shown in the design window's settings area: the stamps
// page by page (arrows and dots page round in a circle), a size slider in
// tenths of a millimetre, a random-size box, and Cancel and Close. Every
// choice goes to the delegate; at start the slider's value and the box's
// state are reported so the overlay starts with them.
#pragma once

#include "KTKorokoroStamp/KTKorokoroStampSelectViewController.h"

#include "Platform/UI/PageController.h"

#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

class KTKorokoroStampSettingView;

class KTKorokoroStampSettingViewControllerDelegate {
public:
    virtual ~KTKorokoroStampSettingViewControllerDelegate() = default;
    virtual void didSelectItemChange(const QString &stampName) = 0;
    virtual void didChangeStampSizeSliderValue(double value) = 0;
    virtual void didChangeStampSizeRandom(bool random) = 0;
    virtual void cancelStamp() = 0;
    virtual void closeStamp() = 0;
};

class KTKorokoroStampSettingViewController : private vp::PageController::Delegate,
                                             private KTKorokoroStampSelectViewControllerDelegate {
public:
    // The slider's range and start, in tenths of a millimetre.
    static constexpr int kMinimumStampSize = 50;
    static constexpr int kMaximumStampSize = 300;
    static constexpr int kDefaultStampSize = 100;

    explicit KTKorokoroStampSettingViewController(QWidget *window);
    ~KTKorokoroStampSettingViewController() override;
    KTKorokoroStampSettingViewController(const KTKorokoroStampSettingViewController &) = delete;
    KTKorokoroStampSettingViewController &operator=(const KTKorokoroStampSettingViewController &) = delete;

    void setDelegate(KTKorokoroStampSettingViewControllerDelegate *delegate) { m_delegate = delegate; }
    // The panel, built on the first call (the host's widgets come to own it).
    KTKorokoroStampSettingView *view();

    // "N", "1" ... "N", "1" for N pages.
    static QStringList pageArray(int pages);

    vp::PageController *stampPreviewPageController() const { return m_stampPreviewPageController; }
    QSlider *stampSizeSlider() const { return m_stampSizeSlider; }
    QCheckBox *stampSizeRandomCheckButton() const { return m_stampSizeRandomCheckButton; }
    QAbstractButton *leftArrowButton() const;
    QAbstractButton *rightArrowButton() const;
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    // The page's controller once the page was shown.
    KTKorokoroStampSelectViewController *selectViewControllerForPage(int page) const;

private:
    QWidget *windowKey() const;
    void viewDidLoad();
    void setupPageControls();
    void layoutPageControls();

    QString pageControllerIdentifierForObject(vp::PageController *, const QString &object) override;
    QWidget *pageControllerViewControllerForIdentifier(vp::PageController *, const QString &identifier) override;
    void pageControllerDidTransitionToObject(vp::PageController *, const QString &object) override;
    void didSelectItemChange(const QString &stampName) override;

    KTKorokoroStampSettingViewControllerDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_window;
    QPointer<KTKorokoroStampSettingView> m_view;
    QPointer<vp::PageController> m_stampPreviewPageController;
    QPointer<QSlider> m_stampSizeSlider;
    QPointer<QCheckBox> m_stampSizeRandomCheckButton;
    QPointer<QAbstractButton> m_leftArrow, m_rightArrow;
    QPointer<QPushButton> m_cancelButton, m_closeButton;
    std::map<QString, std::unique_ptr<KTKorokoroStampSelectViewController>> m_pages;
};
