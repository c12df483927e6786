// libFuzzer target over what the simulated instrument takes from a client:
// the SCPI byte stream (framing, parsing, every Mox command), the lines of
// the legacy command set (a Sov's memory, run and status) and the ONC RPC
// records of the VXI-11 and port mapper channels.
#include "instrument-sim/Instrument.h"
#include "instrument-sim/LegacyCommands.h"
#include "instrument-sim/MoxDialect.h"
#include "instrument-sim/OncRpc.h"
#include "instrument-sim/Session.h"
#include "support/FakeClock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1) {
        bool error = false;
        ivra::sim::rpc::RecordReader reader;
        for (const QByteArray& record : reader.feed(bytes, &error)) {
            ivra::sim::rpc::Call call;
            bool wrongVersion = false;
            if (ivra::sim::rpc::parseCall(record, &call, &wrongVersion)) {
                ivra::sim::rpc::XdrReader r(record, call.argsOffset);
                QByteArray text;
                std::uint32_t v = 0;
                while (r.u32(&v) && r.opaque(&text, 4096)) {
                }
            }
        }
        return 0;
    }
    static ivra::test::FakeClock clock;
    // The legacy dialect (a Sov) takes every fourth input.
    const bool legacy = (data[0] & 6) == 6;
    ivra::sim::Identity identity;
    identity.model = legacy ? QStringLiteral("SOV20-5") : QStringLiteral("MOX40-10");
    ivra::sim::Instrument instrument(identity, &clock);
    if (legacy) {
        instrument.setDialect(std::make_unique<ivra::sim::LegacyCommands>(instrument, 1.0));
    } else {
        instrument.setDialect(std::make_unique<ivra::sim::MoxDialect>(instrument.timeSource(), 1.0, "MOX40-10"));
    }
    ivra::sim::Session session(instrument, QStringLiteral("fuzz"), "\n");
    // Feed in two pieces so that framing across reads is exercised too.
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % bytes.size();
    session.feed(bytes.left(cut));
    session.feed(bytes.mid(cut));
    session.endOfMessage();
    clock.advanceMs(data[0]);
    if (legacy) {
        for (const char* query : {"RUNNING?\r", "IOUT?\r", "VOUT?\r", "STS?\r", "STEP?,1\r", "SEQUENCE?,1\r"}) {
            instrument.handle(query);
        }
    } else {
        instrument.handle("PROG:EXEC?;:READ:VOLT?;:FETC:CURR?;:STAT:QUES:COND?\n");
    }
    return 0;
}
