#pragma once
// The maker's legacy command set: header-less line commands, one per line
// ("IDN?", "ERR?", "NEWSEQ 1,2", "STEP?,1" ...), answered as the instrument
// family named by the model does: sequence memory, runs, measurements and the
// status word over a LegacyModel (the Lom has no memory: it is a unit behind a
// Fej63 controller, addressed by node). A serial client ends its lines in
// CR; replies end as the transport ends them (CR LF on the pseudo-terminal).

#include "Dialect.h"
#include "Instrument.h"
#include "LegacyModel.h"
#include "LegacyOptions.h"

#include <array>

namespace ivra::sim {

class Call;

class LegacyCommands final : public Dialect {
public:
    static constexpr char kName[] = "legacy";

    enum class Family { Sov, Kev, Tiv, Duv, Lom };
    // The family whose word the model begins with (case ignored: "SOV20-5",
    // "kev", "TIV35-3", "DUV300-3W", "LOM20-10"); Sov for any other model.
    static Family familyOf(const QString& model);

    // What tells the families apart.
    struct Row {
        enum class Layout { Supply, Tiv, Load, None };
        Layout layout = Layout::Supply;
        QList<int> codes;                     // the "NEWSEQ" codes the memory takes
        bool editState = true;                // memory edits only after "EXECUTE 0"
        const char* modeQuery = nullptr;      // "SEQMODE?" or "SEQMOD?"
        std::array<const char*, 3> measure{}; // current, voltage, power queries
        const char* output = nullptr;         // "OUT" or "LOAD"
        std::array<int, 3> alarmBits{};       // OHP, OVP, OCP
        int cvLamp = 0;
        int ccLamp = 0;
        int outputBit = 0;
        bool zeros = true; // "ERR?" replies "000" and three digits; else plain numbers
    };
    static Row rowOf(Family family);

    // The identity, the clock and the error queue are the instrument's.
    LegacyCommands(Instrument& instrument, double speed, LegacyOptions options = {});

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    bool usesCommonCommands() const override { return false; }
    QList<ScpiCommand> parse(const QByteArray& message) const override { return parseLine(message); }
    bool crEndsMessage() const override { return true; }
    // Status-word bits of the family's own alarms.
    void raiseAlarm(int bits) override { m_model.raiseAlarm(bits); }
    void reset() override;

    Family family() const { return m_family; }
    const Row& row() const { return m_row; }
    LegacyModel& model() { return m_model; }
    const LegacyOptions& options() const { return m_options; }
    // The reply to "IDN?": "SOV <model> VER<firmware>" (Kev and Tiv alike),
    // "<model> VER<firmware>" for Duv, the controller's
    // "<maker>,FEJ6350,<serial>,<firmware>" for Lom.
    QByteArray identityReply() const;
    // The reply to "ERR?" for a queue code: "000" or the code as three digits;
    // Lom's controller "0" or the plain number.
    QByteArray errorReply(int code) const;
    // "STS?": alarm bits, the lamp of the regulation while the output is on,
    // the output bit.
    int statusWord();

    // One line as one command: the header runs to the first blank or comma,
    // a '?' at its end makes it a query, and a comma right after the header
    // ("STEP?,1", "SEQUENCE? ,1") is no parameter.
    static QList<ScpiCommand> parseLine(const QByteArray& message);

private:
    void addMemoryCommands(CommandTable& t);
    void addRunCommands(CommandTable& t);
    void addLomCommands(CommandTable& t);
    bool editable(Call& c);
    // Checks the fields of a "STEP" line of the memory's type; level, time
    // and output of the step.
    bool readStep(const QList<QByteArray>& fields, LegacyModel::Step& step) const;
    QByteArray stepReply(int number, const LegacyModel::Step& step) const;
    double measured(int quantity); // 0 current, 1 voltage, 2 power

    Instrument* m_instrument; // a pointer, so that a saved state can be assigned back
    LegacyOptions m_options;
    Family m_family;
    Row m_row;
    LegacyModel m_model;
    double m_ratedVolt = 1000.0;
    double m_ratedCurr = 1000.0;
    int m_selected = 0; // "PROGRAM"
    int m_node = 0;     // "NODE" (Lom)
    double m_ovp = 0.0, m_ocp = 0.0;
    double m_tivLimits[4] = {}; // Tiv: +V, +I, -V, -I
    double m_limitOvp = 0.0;    // Tiv: the OVP of the voltage limit
};

} // namespace ivra::sim
