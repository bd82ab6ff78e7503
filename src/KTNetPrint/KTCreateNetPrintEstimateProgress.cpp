// The estimate step's upload progress.
#include "KTNetPrint/KTCreateNetPrintEstimateProgress.h"

#include "KTNetPrint/KTNetPrintCommonUtil.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include <algorithm>

KTCreateNetPrintEstimateProgress::KTCreateNetPrintEstimateProgress(QWidget *owner, QBoxLayout *layout)
{
    m_progress = new QProgressBar(owner);
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    layout->addWidget(m_progress);
    m_sendByteField = new QLabel(owner);
    m_sendByteField->setObjectName(QStringLiteral("sendByteField"));
    m_sendByteField->setAlignment(Qt::AlignRight);
    layout->addWidget(m_sendByteField);
}

void KTCreateNetPrintEstimateProgress::startBodies()
{
    m_totalBytes = 0;
    // Entry i is the sum of the bodies before order i: bodies of 300 and 200 bytes give 0, 300,
    // 500, so rewindToOrder(1) sets the sent count to 300.
    m_sendByteEachOrder = {0};
}

void KTCreateNetPrintEstimateProgress::addBody(qint64 bytes)
{
    m_totalBytes += bytes;
    m_sendByteEachOrder.append(m_totalBytes);
}

void KTCreateNetPrintEstimateProgress::addSent(qint64 bytes)
{
    // Bytes are summed whole; only the display is in megabytes.
    m_totalBytesSent += bytes;
    // A negative total means the size is unknown, so there is nothing to cap at; otherwise the cap
    // keeps the bar within 100 and the text from passing the total.
    if (m_totalBytes >= 0)
        m_totalBytesSent = std::min(m_totalBytesSent, m_totalBytes);
    update();
}

void KTCreateNetPrintEstimateProgress::rewindToOrder(int order)
{
    // value() gives 0 for an order outside the table.
    m_totalBytesSent = m_sendByteEachOrder.value(order);
    update();
}

void KTCreateNetPrintEstimateProgress::finishAll()
{
    m_totalBytesSent = m_totalBytes;
    update();
}

QString KTCreateNetPrintEstimateProgress::sendByteText() const
{
    const qint64 total = std::max<qint64>(m_totalBytes, 0);
    return QStringLiteral("%1MB/%2MB")
        .arg(KTNetPrintCommonUtil::convertMegaByte(m_totalBytesSent), 0, 'f', 2)
        .arg(KTNetPrintCommonUtil::convertMegaByte(total), 0, 'f', 2);
}

void KTCreateNetPrintEstimateProgress::update()
{
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    if (m_totalBytes < 0) {
        m_progress->setRange(0, 0);
        m_progress->setValue(0);
    } else {
        m_progress->setRange(0, 100);
        // A total of 0 is shown as 0, which avoids a division by zero; otherwise the fraction is
        // cut off: 150 of 400 bytes give 37.
        m_progress->setValue(m_totalBytes == 0 ? 0 : int(double(m_totalBytesSent) / double(m_totalBytes) * 100.0));
    }
    m_sendByteField->setText(sendByteText());
}
