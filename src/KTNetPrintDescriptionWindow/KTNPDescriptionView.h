// The root view of the description page: it tells its delegate whenever its
// effective appearance (light or dark) changes.
#pragma once

#include <QWidget>

class KTNPDescriptionView;

class KTNPDescriptionViewDelegate {
public:
    virtual ~KTNPDescriptionViewDelegate() = default;
    virtual void didChangeEffectiveAppearance(KTNPDescriptionView *view) = 0;
};

class KTNPDescriptionView : public QWidget {
    Q_OBJECT
public:
    explicit KTNPDescriptionView(QWidget *parent = nullptr);

    void setDelegate(KTNPDescriptionViewDelegate *delegate) { m_delegate = delegate; }
    KTNPDescriptionViewDelegate *delegate() const { return m_delegate; }

protected:
    void changeEvent(QEvent *event) override;

private:
    KTNPDescriptionViewDelegate *m_delegate = nullptr;
};
