#pragma once
// A way to reach the simulated instrument. Every transport lives in the
// simulator's thread, feeds what it receives to a Session per connection and
// writes back what the session gives.

#include <QObject>
#include <QString>

namespace ivra::sim {

class Transport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Transport() override = default;
    // Starts listening; false with a reason in *error.
    virtual bool start(QString* error) = 0;
    // What a client connects to, for the log ("tcp 127.0.0.1:5025").
    virtual QString describe() const = 0;
};

} // namespace ivra::sim
