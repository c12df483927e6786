#include "instrument/exchange/ScpiDriver.h"

#include "instrument/link/InterfaceDriverLink.h"

namespace ivra {

ScpiDriver::ScpiDriver(DriverLink& link, ScpiDialect dialect) : m_exchange(link, std::move(dialect))
{
}

ScpiDriver::ScpiDriver(CInterface& link, ScpiDialect dialect)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)), m_exchange(*m_ownLink, std::move(dialect))
{
}

ScpiDriver::~ScpiDriver() = default;

} // namespace ivra
