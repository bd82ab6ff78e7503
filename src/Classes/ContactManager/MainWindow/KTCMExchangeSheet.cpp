/*
 * Puts a window-modal progress panel over a window and hands out two callables through which a
 * running job reports its counts and learns whether to stop. Both hold a guarded pointer to the
 * panel by value, so they may outlive the sheet object, and they answer "stop" once the panel is
 * gone or its state is 0. Closing hides the panel, deletes it later and returns the keyboard to
 * the window below.
 */
#include "KTCMExchangeSheet.h"

#include "KTCMProgressPanelController.h"

#include <QApplication>
#include <QProgressBar>

#include <algorithm>
#include <climits>

KTCMExchangeSheet::KTCMExchangeSheet(QWidget *window, const QString &caption, Stop stop) : m_caption(caption)
{
    auto *panel = new KTCMProgressPanelController(window);
    panel->setWindowModality(Qt::WindowModal);
    panel->setCancellable(stop == CanStop);
    panel->initProgress(0);
    panel->setCaption(caption);
    panel->show();
    m_sheet = panel;
}

KTImportProgressHandler KTCMExchangeSheet::progress() const
{
    return [sheet = m_sheet, caption = m_caption](qint64 done, qint64 total) {
        if (!sheet || sheet->state() == 0)
            return false;
        // Totals beyond an int are capped for the bar only: 3,000,000,000 gives a range up to
        // 2,147,483,647, while the caption keeps the full number.
        const int count = int(std::min<qint64>(total, INT_MAX));
        if (sheet->progressIndicator()->maximum() != count)
            sheet->progressIndicator()->setRange(0, count);
        sheet->setCaption(QStringLiteral("%1[%2/%3]").arg(caption).arg(done).arg(total));
        sheet->setProgress(int(std::min<qint64>(done, count)));
        return true;
    };
}

std::function<bool()> KTCMExchangeSheet::stopped() const
{
    return [sheet = m_sheet] { return !sheet || sheet->state() == 0; };
}

void KTCMExchangeSheet::close() const
{
    if (!m_sheet)
        return;
    // The keyboard goes back to the window the sheet was on, unless another
    // window took it meanwhile (not every window manager gives it back).
    QWidget *window = m_sheet->parentWidget() ? m_sheet->parentWidget()->window() : nullptr;
    // Must be read before hide(), which can itself change the active window.
    const bool hadKeyboard = !QApplication::activeWindow() || QApplication::activeWindow() == m_sheet;
    m_sheet->hide();
    m_sheet->deleteLater();
    if (window && hadKeyboard && window->isVisible())
        window->activateWindow();
}
