#pragma once
// What a driver needs of the instrument link, whatever the series: open and
// close, one command line out, one reply line in, raw blocks both ways, and
// the message of the last failure. The program's CInterface serves it through
// InterfaceDriverLink, a single transport through TransportDriverLink; tests
// give a scripted link or the simulated instrument.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ivra {

class DriverLink {
public:
    virtual ~DriverLink() = default;

    // Opens the configured transport; shows its own message on failure.
    virtual bool Open() = 0;
    // The transports' second opening form (RS-232C with a 1 s read time-out,
    // the USB resource by product and serial number), which one series'
    // run start uses; a link without one opens as usual.
    virtual bool OpenAlternate() { return Open(); }
    // Closes the transport; safe when it is already closed.
    virtual bool Close() = 0;
    // Sends one command line; the transport adds its terminator.
    virtual bool SendLine(const QString& line) = 0;
    // Reads one reply line without its terminator.
    virtual bool ReadLine(QString& reply) = 0;
    // Reads one definite-length block of at most maxLength bytes; data holds
    // exactly what came (header and bytes). False when the read failed or the
    // block was short or malformed (the link has its message).
    virtual bool ReadBytes(QByteArray& data, int maxLength) = 0;
    // Writes a raw block as it is.
    virtual bool WriteBytes(const QByteArray& data) = 0;
    // The paced raw write of the NI-488.2 link; other links succeed at once.
    virtual bool WriteBytesPaced(const QByteArray& data) = 0;
    // Shows the last failure of the current transport.
    virtual void ReportError() = 0;
    // Changes whenever the link's settings change: the instrument behind it
    // may be another one.
    virtual std::uint64_t settingsGeneration() const { return 0; }
};

// ReadBytes through a link or transport whose ReadBytes fills a buffer and
// tells how many bytes came: data holds exactly those.
template <typename Source> bool readBytesFrom(Source& source, QByteArray& data, int maxLength)
{
    data = QByteArray(maxLength > 0 ? maxLength : 0, '\0');
    int received = 0;
    const bool ok = source.ReadBytes(data.data(), int(data.size()), received) != 0;
    data.truncate(received);
    return ok;
}

} // namespace ivra
