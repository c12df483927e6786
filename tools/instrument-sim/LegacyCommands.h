#pragma once
// The maker's legacy command set: header-less line commands, one per line
// ("IDN?", "ERR?", "NEWSEQ 1,2", "STEP?,1" ...), answered as the instrument
// family named by the model does. A serial client ends its lines in CR;
// replies end as the transport ends them (CR LF on the pseudo-terminal).

#include "Dialect.h"
#include "Instrument.h"
#include "LegacyOptions.h"

namespace ivra::sim {

class Call;

class LegacyCommands final : public Dialect {
public:
    static constexpr char kName[] = "legacy";

    enum class Family { Sov, Kev, Tiv, Duv, Lom };
    // The family whose word the model begins with (case ignored: "SOV20-5",
    // "kev", "TIV35-3", "DUV300-3W", "LOM20-10"); Sov for any other model.
    static Family familyOf(const QString& model);

    // The identity, the clock and the error queue are the instrument's.
    LegacyCommands(Instrument& instrument, double speed, LegacyOptions options = {});

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    bool usesCommonCommands() const override { return false; }
    QList<ScpiCommand> parse(const QByteArray& message) const override { return parseLine(message); }
    bool crEndsMessage() const override { return true; }
    void raiseAlarm(int bits) override;
    void reset() override;

    Family family() const { return m_family; }
    const LegacyOptions& options() const { return m_options; }
    // The reply to "IDN?": "SOV <model> VER<firmware>" (Kev and Tiv alike),
    // "<model> VER<firmware>" for Duv, the controller's
    // "<maker>,FEJ6350,<serial>,<firmware>" for Lom.
    QByteArray identityReply() const;
    // The reply to "ERR?" for a queue code: "000" or the code as three digits;
    // Lom's controller "0" or the plain number.
    QByteArray errorReply(int code) const;

    // One line as one command: the header runs to the first blank or comma,
    // a '?' at its end makes it a query, and a comma right after the header
    // ("STEP?,1", "SEQUENCE? ,1") is no parameter.
    static QList<ScpiCommand> parseLine(const QByteArray& message);

private:
    Instrument& m_instrument;
    double m_speed;
    LegacyOptions m_options;
    Family m_family;
};

} // namespace ivra::sim
