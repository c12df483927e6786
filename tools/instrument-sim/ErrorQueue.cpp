/*
 * Keeps SCPI error codes oldest first in a list capped at kCapacity, and renders them as
 * <code>,"<text>". push overwrites the newest entry when the list is full; pop and format build
 * reply bytes through text.
 */
#include "ErrorQueue.h"

#include "platform/NumberText.h"

namespace ivra::sim {

void ErrorQueue::push(int code)
{
    // When the queue is full, the newest entry becomes -350. The queue stays at 16 entries, the
    // reader learns that errors were lost, and further pushes overwrite that same slot.
    if (m_codes.size() >= kCapacity) {
        m_codes.last() = scpi_error::kQueueOverflow;
        return;
    }
    m_codes.append(code);
}

QByteArray ErrorQueue::pop()
{
    if (m_codes.isEmpty()) {
        // An empty queue answers 0,"No error" and leaves the list unchanged.
        return format(0);
    }
    return format(m_codes.takeFirst());
}

QByteArray ErrorQueue::text(int code)
{
    switch (code) {
    case 0:
        return "No error";
    case scpi_error::kCommand:
        return "Command error";
    case scpi_error::kSyntax:
        return "Syntax error";
    case scpi_error::kDataType:
        return "Data type error";
    case scpi_error::kParameterNotAllowed:
        return "Parameter not allowed";
    case scpi_error::kMissingParameter:
        return "Missing parameter";
    case scpi_error::kUndefinedHeader:
        return "Undefined header";
    case scpi_error::kHeaderSuffixOutOfRange:
        return "Header suffix out of range";
    case scpi_error::kDataStale:
        return "Data stale";
    case scpi_error::kStringData:
        return "Invalid string data";
    case scpi_error::kBlockData:
        return "Invalid block data";
    case scpi_error::kExecution:
        return "Execution error";
    case scpi_error::kSettingsConflict:
        return "Settings conflict";
    case scpi_error::kDataOutOfRange:
        return "Data out of range";
    case scpi_error::kTooMuchData:
        return "Too much data";
    case scpi_error::kIllegalParameter:
        return "Illegal parameter value";
    case scpi_error::kOutOfMemory:
        return "Out of memory";
    case scpi_error::kQueueOverflow:
        return "Queue overflow";
    default:
        // Any code not listed, positive codes included, gets the generic device-specific text.
        return "Device-specific error";
    }
}

QByteArray ErrorQueue::format(int code)
{
    // For example, -113 becomes -113,"Undefined header".
    return num::sprintf("%d,\"", code).toLatin1() + text(code) + '"';
}

} // namespace ivra::sim
