// The contact list's outline view: section rows span the row, the header is
// 32 points high, a floating header shows the title of the section at the
// top while scrolling, and Delete asks the controller to delete.
#pragma once

#include <QTreeView>

class QLabel;

class KTCMTableView : public QTreeView {
    Q_OBJECT
public:
    explicit KTCMTableView(QWidget *parent = nullptr);

    void applyFontSize(int fontSize);
    int fontSize() const { return m_fontSize; }
    // Spans the section rows and expands them (after every reload).
    void decorateSections();
    // The floating header's title ("" while the top row is no section's).
    QString floatingTitle() const;
    QLabel *floatingSectionView() const { return m_floating; }
    void updateFloatingSectionHeader();

signals:
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    QLabel *m_floating;
    int m_fontSize = 13;
};
