// The estimate step's upload progress: the bar and the "sent MB/total MB"
// text under it, over the bytes of the order bodies written and sent. The
// total is unknown (the bar spins) until the bodies are written.
#pragma once

#include <QList>
#include <QtGlobal>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QString;
class QWidget;

class KTCreateNetPrintEstimateProgress {
public:
    // The bar and the text go into `layout`, as children of `owner`.
    KTCreateNetPrintEstimateProgress(QWidget *owner, QBoxLayout *layout);

    // Bytes: the bodies' total (-1 before they are written) and sent so far.
    qint64 totalBytes() const { return m_totalBytes; }
    qint64 totalBytesSent() const { return m_totalBytesSent; }
    QString sendByteText() const;
    QProgressBar *progressIndicator() const { return m_progress; }

    // Bodies are being written anew: the total starts from nothing.
    void startBodies();
    // One more order's body of `bytes` was written.
    void addBody(qint64 bytes);
    // Bytes of the current order went out; never more than the total.
    void addSent(qint64 bytes);
    // The order about to be sent again starts from where the orders before it ended.
    void rewindToOrder(int order);
    // Every body is sent.
    void finishAll();
    void update();

private:
    qint64 m_totalBytes = -1;
    qint64 m_totalBytesSent = 0;
    // The bytes sent once each order has gone, the first being none.
    QList<qint64> m_sendByteEachOrder{0};
    QProgressBar *m_progress = nullptr;
    QLabel *m_sendByteField = nullptr;
};
