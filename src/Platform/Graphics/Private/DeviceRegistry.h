// The recorders of one kind by the paint device they record: drawing code
// that gets only a painter finds the print run's recorder through its device.
// Print runs may draw on other threads, hence the lock.
#pragma once

#include <QHash>
#include <QMutex>

class QPaintDevice;

namespace vp {

template <typename Recorder>
class DeviceRegistry {
public:
    static void add(const QPaintDevice *device, Recorder *recorder)
    {
        QMutexLocker lock(&mutex());
        map().insert(device, recorder);
    }
    // Forgets device's recorder when it is still recorder.
    static void remove(const QPaintDevice *device, const Recorder *recorder)
    {
        QMutexLocker lock(&mutex());
        if (map().value(device) == recorder)
            map().remove(device);
    }
    static Recorder *find(const QPaintDevice *device)
    {
        QMutexLocker lock(&mutex());
        return map().value(device, nullptr);
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QHash<const QPaintDevice *, Recorder *> &map()
    {
        static QHash<const QPaintDevice *, Recorder *> m;
        return m;
    }
};

} // namespace vp
