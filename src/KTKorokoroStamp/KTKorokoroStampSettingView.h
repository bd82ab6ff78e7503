// The stamp panel's view: it keeps the page dots, lays them out centred
// above the pages whenever its size changes, and turns Escape into cancel.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class KTKorokoroStampPageControl;

class KTKorokoroStampSettingView : public QWidget {
    Q_OBJECT
public:
    explicit KTKorokoroStampSettingView(QWidget *parent = nullptr);

    const QList<KTKorokoroStampPageControl *> &pageControls() const { return m_pageControls; }
    void addPageControl(KTKorokoroStampPageControl *control);
    // Called on every size change to place the dots.
    void setLayoutPageControls(std::function<void()> layout) { m_layoutPageControls = std::move(layout); }
    void setCancelOperation(std::function<void()> cancel) { m_cancelOperation = std::move(cancel); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<KTKorokoroStampPageControl *> m_pageControls;
    std::function<void()> m_layoutPageControls;
    std::function<void()> m_cancelOperation;
};
