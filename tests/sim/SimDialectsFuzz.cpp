// libFuzzer target over what the simulated instrument's other dialects take
// from a client (fuzz_sim_input covers the Mox, a Sov and the RPC records):
// the legacy command set of the Tiv, Kev, Duv3w and Lom, the Narla and Narl
// AC sources (sequences, special mode, wave banks), the Duv4w and Zok
// programs, the Hov load, the Narm and the Rin. The first byte picks the
// dialect and where the stream is cut; the rest is the byte stream, fed in
// two pieces so that framing across reads is exercised too, followed by the
// queries a driver's poll sends. Each instrument is made once; after each
// input its dialect is given back the state it had when it was made, so that
// every input starts from a fresh instrument (a crash repeats from its input
// alone) and what the input made is freed with it.
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/Duv4wDialect.h"
#include "instrument-sim/HovDialect.h"
#include "instrument-sim/Instrument.h"
#include "instrument-sim/LegacyCommands.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument-sim/NarmDialect.h"
#include "instrument-sim/RinDialect.h"
#include "instrument-sim/Session.h"
#include "instrument-sim/Simulator.h"
#include "instrument-sim/ZokDialect.h"
#include "support/FakeClock.h"
#include "support/FuzzSupport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

struct Target {
    const char* dialect;
    const char* model;                  // null: the dialect's own
    std::array<const char*, 5> queries; // after the input, as a poll sends them
};

const std::array<Target, 10> kTargets = {{
    {"legacy", "TIV35-3", {"RUNNING?\r", "IOUT?\r", "STS?\r", "STEP?,1\r", "SEQUENCE?,1\r"}},
    {"legacy", "KEV20-10", {"RUNNING?\r", "VOUT?\r", "SEQMODE?\r", "STEP?,1\r", "SEQUENCE?,1\r"}},
    {"legacy", "DUV300-3W", {"RUNNING?\r", "POW?\r", "SEQMOD?\r", "STEP? ,1\r", "SEQUENCE? ,1\r"}},
    {"legacy", "LOM20-10", {"STS?\r", "ERR?\r", "POUT?\r", "OVSET?\r", "LON? 1,5,\"040002\"\r"}},
    {"narla", nullptr, {"RUNNING?\n", "SELFTEST?\n", "SEDIT 0?\n", "WATT?\n", "ERR?\n"}},
    {"narla", "NARL150", {"RUNNING?\n", "SEDIT 1?\n", "SEQEND?\n", "IOUT?\n", "ERR?\n"}},
    {"duv4w", nullptr, {"PROG:EXEC?\n", "STAT:QUES:COND?\n", "PROG:NSP:EDIT? 1\n", "MEAS:POW?\n", "SYST:ERR?\n"}},
    {"zok", nullptr, {"PROG:STAT?\n", "PROG:STEP:EXEC?\n", "PROG:STEP1?\n", "PROG:REP?\n", "SYST:ERR?\n"}},
    {"hov", nullptr, {"FAU?\n", "LOAD?\n", "CURR?\n", "CCRP?\n", "ERR?\n"}},
    {"rin", nullptr, {"STAT:QUES:COND?\n", "MEAS:VOLT?\n", "OUTP?\n", "SYST:ERR?\n", "VOLT:PROT?\n"}},
}};

ivra::test::FakeClock& fakeClock()
{
    static ivra::test::FakeClock clock;
    return clock;
}

// One instrument of a dialect D, and how to give it back its state as made.
struct Bench {
    std::unique_ptr<ivra::sim::Instrument> instrument;
    std::function<void()> restore;
};

template <typename D> Bench make(const char* dialect, const char* model)
{
    ivra::sim::SimulatorOptions options = ivra::sim::optionsFor(QString::fromLatin1(dialect));
    if (model) {
        options.identity.model = QString::fromLatin1(model);
    }
    Bench b;
    b.instrument = std::make_unique<ivra::sim::Instrument>(options.identity, &fakeClock());
    b.instrument->transcript().setMemoryLimit(1); // nothing reads it
    std::unique_ptr<ivra::sim::Dialect> made = ivra::sim::makeDialect(options, *b.instrument);
    D* d = dynamic_cast<D*>(made.get());
    ivra::test::require(d != nullptr);
    auto pristine = std::make_shared<D>(*d);
    b.instrument->setDialect(std::move(made));
    ivra::sim::Instrument* i = b.instrument.get();
    b.restore = [d, pristine, i] {
        *d = *pristine;
        i->errorQueue().clear();
        i->transcript().clear();
    };
    return b;
}

// The instrument of kTargets[pick] (pick 10: the Narm), made at its first use.
Bench& bench(int pick)
{
    static std::array<Bench, kTargets.size() + 1> benches;
    Bench& b = benches[size_t(pick)];
    if (!b.instrument) {
        using namespace ivra::sim;
        const char* const model = pick < int(kTargets.size()) ? kTargets[size_t(pick)].model : nullptr;
        const QByteArray dialect = pick < int(kTargets.size()) ? kTargets[size_t(pick)].dialect : "narm";
        if (dialect == "legacy") {
            b = make<LegacyCommands>("legacy", model);
        } else if (dialect == "narla") {
            b = make<NarlaDialect>("narla", model);
        } else if (dialect == "duv4w") {
            b = make<Duv4wDialect>("duv4w", model);
        } else if (dialect == "zok") {
            b = make<ZokDialect>("zok", model);
        } else if (dialect == "hov") {
            b = make<HovDialect>("hov", model);
        } else if (dialect == "rin") {
            b = make<RinDialect>("rin", model);
        } else {
            b = make<NarmDialect>("narm", model);
        }
    }
    return b;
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
    // Every eleventh input goes to the Narm (its replies hold no program).
    const int pick = data[0] % 11;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    Bench& b = bench(pick);
    ivra::sim::Instrument& instrument = *b.instrument;
    ivra::sim::Session session(instrument, QStringLiteral("fuzz"), "\n");
    const qsizetype cut = bytes.isEmpty() ? 0 : (data[0] / 11) % bytes.size();
    session.feed(bytes.left(cut));
    session.feed(bytes.mid(cut));
    session.endOfMessage();
    fakeClock().advanceMs(data[0]);
    if (pick < 10) {
        for (const char* query : kTargets[size_t(pick)].queries) {
            instrument.handle(query);
        }
    } else {
        for (const char* query : {"STAT:QUES:COND?\n", "MEAS:CURR:AC?\n", "OUTP:COUP?\n", "STS?\n", "MOD?\n"}) {
            instrument.handle(query);
        }
    }
    b.restore();
    return 0;
}
