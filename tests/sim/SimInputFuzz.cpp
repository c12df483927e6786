// libFuzzer target over what the simulated instrument takes from a client:
// the SCPI byte stream (framing, parsing, every Mox command) and the ONC RPC
// records of the VXI-11 and port mapper channels.
#include "instrument-sim/Instrument.h"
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
    ivra::sim::Instrument instrument({}, &clock);
    instrument.setDialect(std::make_unique<ivra::sim::MoxDialect>(instrument.timeSource(), 1.0, "MOX40-10"));
    ivra::sim::Session session(instrument, QStringLiteral("fuzz"), "\n");
    // Feed in two pieces so that framing across reads is exercised too.
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % bytes.size();
    session.feed(bytes.left(cut));
    session.feed(bytes.mid(cut));
    session.endOfMessage();
    clock.advanceMs(data[0]);
    instrument.handle("PROG:EXEC?;:READ:VOLT?;:FETC:CURR?;:STAT:QUES:COND?\n");
    return 0;
}
