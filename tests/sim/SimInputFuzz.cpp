// libFuzzer target over what the simulated instrument takes from a client:
// the SCPI byte stream (framing, parsing, every Mox command), the lines of
// the legacy command set (a Sov's memory, run and status) and the ONC RPC
// records of the VXI-11 and port mapper channels.
//
// The two instruments and their command tables are made once; after each
// input the dialect is given back the state it had when it was made, so that
// every input starts from a fresh instrument (a crash repeats from its input
// alone) and what the input made is freed with it (libFuzzer's leak check
// sees nothing kept from one input to the next).
#include "instrument-sim/Instrument.h"
#include "instrument-sim/LegacyCommands.h"
#include "instrument-sim/MoxDialect.h"
#include "instrument-sim/OncRpc.h"
#include "instrument-sim/Session.h"
#include "support/FakeClock.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using ivra::sim::Instrument;
using ivra::sim::LegacyCommands;
using ivra::sim::MoxDialect;

ivra::test::FakeClock& fakeClock()
{
    static ivra::test::FakeClock clock;
    return clock;
}

// One instrument with its dialect D, and a copy of the dialect as made.
template <typename D> struct Bench {
    template <typename Make> Bench(const QString& model, Make make) : instrument(identityOf(model), &fakeClock())
    {
        auto made = make(instrument);
        dialect = made.get();
        pristine = std::make_unique<D>(*made);
        instrument.setDialect(std::move(made));
    }

    static ivra::sim::Identity identityOf(const QString& model)
    {
        ivra::sim::Identity identity;
        identity.model = model;
        return identity;
    }

    void restore()
    {
        *dialect = *pristine;
        instrument.errorQueue().clear();
        instrument.transcript().clear();
    }

    Instrument instrument;
    D* dialect = nullptr;
    std::unique_ptr<D> pristine;
};

Bench<MoxDialect>& mox()
{
    static Bench<MoxDialect> bench(QStringLiteral("MOX40-10"), [](Instrument& i) {
        return std::make_unique<MoxDialect>(i.timeSource(), 1.0, QStringLiteral("MOX40-10"));
    });
    return bench;
}

Bench<LegacyCommands>& legacy()
{
    static Bench<LegacyCommands> bench(QStringLiteral("SOV20-5"),
                                       [](Instrument& i) { return std::make_unique<LegacyCommands>(i, 1.0); });
    return bench;
}

void fuzzRpc(const QByteArray& bytes)
{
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
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The transcript stamps every line with the local time: with the zone
    // given here, the C library does not look at /etc/localtime each time.
    qputenv("TZ", "UTC0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1) {
        fuzzRpc(bytes);
        return 0;
    }
    // The legacy dialect (a Sov) takes every fourth input.
    const bool isLegacy = (data[0] & 6) == 6;
    Instrument& instrument = isLegacy ? legacy().instrument : mox().instrument;
    ivra::sim::Session session(instrument, QStringLiteral("fuzz"), "\n");
    // Feed in two pieces so that framing across reads is exercised too.
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % bytes.size();
    session.feed(bytes.left(cut));
    session.feed(bytes.mid(cut));
    session.endOfMessage();
    fakeClock().advanceMs(data[0]);
    if (isLegacy) {
        for (const char* query : {"RUNNING?\r", "IOUT?\r", "VOUT?\r", "STS?\r", "STEP?,1\r", "SEQUENCE?,1\r"}) {
            instrument.handle(query);
        }
        legacy().restore();
    } else {
        instrument.handle("PROG:EXEC?;:READ:VOLT?;:FETC:CURR?;:STAT:QUES:COND?\n");
        mox().restore();
    }
    return 0;
}
