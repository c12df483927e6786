/*
 * QtTimers makes one QTimer per number at its first start and reuses it afterwards; each timeout
 * calls fire with that number, which passes it to the handler.
 */
#include "platform/Timers.h"

#include <QTimer>

namespace ivra {

QtTimers::QtTimers(QObject* parent) : QObject(parent)
{
}

QtTimers::~QtTimers() = default; // the QTimers are children

void QtTimers::start(int id, int intervalMs, bool singleShot)
{
    // operator[] inserts a null entry for a new id, which is filled just below.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, this, [this, id] { fire(id); });
    }
    timer->setSingleShot(singleShot);
    timer->start(intervalMs);
}

void QtTimers::stop(int id)
{
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second->stop();
    }
}

bool QtTimers::isActive(int id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

} // namespace ivra
