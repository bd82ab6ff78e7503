// When a catalogue browser asks again for a thumbnail that failed: not on
// every redraw, but once a wait is over that doubles with every further
// failure of the same item (the first wait is the browser's setting, over
// the injectable clock). Items are known by identity.
#pragma once

#include <QDateTime>
#include <QHash>

class KTThumbnailRequest;

class KTThumbnailRetryBackoff {
public:
    void noteFailure(const KTThumbnailRequest *request, qint64 firstWaitMsecs);
    void noteSuccess(const KTThumbnailRequest *request) { m_failures.remove(request); }
    // The item failed and its wait is not over yet.
    bool isWaiting(const KTThumbnailRequest *request) const;
    void clear() { m_failures.clear(); }

private:
    struct Failure {
        int count = 0;
        QDateTime retryAt;
    };
    QHash<const KTThumbnailRequest *, Failure> m_failures;
};
