#pragma once
// What every series driver that speaks SCPI is made of: its row of the
// dialects, the shared exchange helper over the driver's link (the program's
// CInterface, or any DriverLink a tool or test gives), and the command role
// that the console, the interface dialog and the direct-control and
// protection dialogs use. A series adds its command tables and jobs.

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"

#include <memory>

namespace ivra {

class CInterface;

class ScpiDriver : public CommandRole {
public:
    ScpiDriver(DriverLink& link, ScpiDialect dialect);
    // The driver of the program's link.
    ScpiDriver(CInterface& link, ScpiDialect dialect);
    ~ScpiDriver() override;
    ScpiDriver(const ScpiDriver&) = delete;
    ScpiDriver& operator=(const ScpiDriver&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings a series reads beyond what the roles pass it
    // (its speed, ranges, limits ...). The frame binds its own once; null
    // (the default) reads the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }

    // One command, and for a query (a '?' outside quoted text) its reply
    // line; then the error query unless skipErrorCheck. With keepOpen 0 the
    // link is opened, the identity checked and the link closed again. An
    // instrument error gives -1 with text 245 and the error in the reply. While a
    // transfer of this driver is in progress it fails with a message.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override
    {
        return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
    }
    // With the link open: the identity query as the series' row says, then
    // its clear lines. 1 accepted, 0 link failure, another instrument the
    // row's result (0 or 9) after its message.
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override { m_exchange.ResetIdentity(); }
    // With the link open: the error query; an error is shown and gives 0.
    int CheckError() { return m_exchange.CheckError(); }

protected:
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }

    std::unique_ptr<DriverLink> m_ownLink;
    ScpiExchange m_exchange;

private:
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
};

} // namespace ivra
