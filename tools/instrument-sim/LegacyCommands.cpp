#include "LegacyCommands.h"

#include "CommandTable.h"
#include "DialectRegistry.h"
#include "OptionValues.h"
#include "Simulator.h"
#include "platform/NumberText.h"

namespace ivra::sim {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isHeaderChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A command that takes its parameter and does nothing else here.
void accept(CommandTable& t, const char* pattern, int minCount, int maxCount)
{
    t.add(pattern, [minCount, maxCount](Call& c) { c.expect(minCount, maxCount); });
}

} // namespace

LegacyCommands::Family LegacyCommands::familyOf(const QString& model)
{
    const QString word = model.left(3).toUpper();
    if (word == u"KEV") {
        return Family::Kev;
    }
    if (word == u"TIV") {
        return Family::Tiv;
    }
    if (word == u"DUV") {
        return Family::Duv;
    }
    if (word == u"LOM") {
        return Family::Lom;
    }
    return Family::Sov;
}

LegacyCommands::LegacyCommands(Instrument& instrument, double speed, LegacyOptions options)
    : m_instrument(instrument), m_speed(speed), m_options(options), m_family(familyOf(instrument.identity().model))
{
}

QByteArray LegacyCommands::identityReply() const
{
    const Identity& id = m_instrument.identity();
    switch (m_family) {
    case Family::Sov:
        return ("SOV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Kev:
        return ("KEV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Tiv:
        return ("TIV " + id.model + " VER" + id.firmware).toUtf8();
    case Family::Duv:
        return (id.model + " VER" + id.firmware).toUtf8();
    case Family::Lom:
        return (id.maker + ",FEJ6350," + id.serial + ',' + id.firmware).toUtf8();
    }
    return {};
}

QByteArray LegacyCommands::errorReply(int code) const
{
    const int n = code < 0 ? -code : code;
    if (m_family == Family::Lom) {
        return num::sprintf("%d", n).toLatin1();
    }
    return num::sprintf("%03d", n % 1000).toLatin1();
}

void LegacyCommands::raiseAlarm(int)
{
}

void LegacyCommands::reset()
{
}

void LegacyCommands::addCommands(CommandTable& t)
{
    t.add("IDN?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(identityReply());
        }
    });
    t.add("ERR?", [this](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(errorReply(m_instrument.errorQueue().popCode()));
        }
    });
    // What the link sends after opening: replies without headers, line ends
    // as configured (the controller of the Lom spells the first "TRM"), and
    // on RS-232C no echo.
    accept(t, "TERM", 1, 1);
    accept(t, "TRM", 1, 1);
    accept(t, "HEAD", 1, 1);
    accept(t, "SILENT", 1, 1);
    if (m_family == Family::Lom) {
        t.add("*CLS", [this](Call& c) {
            if (c.expect(0, 0)) {
                m_instrument.errorQueue().clear();
            }
        });
    }
}

QList<ScpiCommand> LegacyCommands::parseLine(const QByteArray& message)
{
    QByteArray text = message;
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    qsizetype s = 0;
    while (s < text.size() && isBlank(text[s])) {
        ++s;
    }
    text = text.mid(s);
    if (text.isEmpty()) {
        return {};
    }
    ScpiCommand cmd;
    cmd.text = text;
    qsizetype h = 0;
    while (h < text.size() && !isBlank(text[h]) && text[h] != ',') {
        ++h;
    }
    QByteArray header = text.left(h);
    QByteArray rest = text.mid(h).trimmed();
    if (rest.startsWith(',')) {
        rest = rest.mid(1).trimmed();
    }
    cmd.parameters = rest;
    if (header.endsWith('?')) {
        cmd.query = true;
        header.chop(1);
    }
    cmd.common = header.startsWith('*');
    const QByteArray name = cmd.common ? header.mid(1) : header;
    bool valid = !name.isEmpty();
    for (const char c : name) {
        valid = valid && isHeaderChar(c);
    }
    if (valid) {
        cmd.nodes = {(cmd.common ? QByteArray("*") : QByteArray()) + name.toUpper()};
    }
    return {cmd};
}

DialectEntry legacyDialectEntry()
{
    DialectEntry e;
    e.name = QString::fromLatin1(LegacyCommands::kName);
    e.commands = QStringLiteral(
        "legacy: the older line commands of the Sov, Kev, Tiv, Duv3w and Lom series, one per line\n"
        "  (lines may end in CR; the family is the one the model begins with: SOV, KEV, TIV, DUV, LOM;\n"
        "  SOV for any other model):\n"
        "  IDN? (\"SOV <model> VER<firmware>\"; Lom: the controller \"<maker>,FEJ6350,<serial>,<fw>\"),\n"
        "  ERR? (\"000\" or the code; Lom \"0\" or the number), TERM 0, TRM 0, HEAD 0, SILENT 1, *CLS (Lom)\n");
    e.options = {
        {QCommandLineOption(QStringLiteral("node"),
                            QStringLiteral("legacy: node address of the Lom unit behind its controller (5 to 36). "
                                           "Default 5."),
                            QStringLiteral("N")),
         [](const QString& v, SimulatorOptions& o) { return wholeNumber(v, 5, 36, &o.legacy.node); }},
    };
    e.make = [](const SimulatorOptions& o, Instrument& instrument) -> std::unique_ptr<Dialect> {
        return std::make_unique<LegacyCommands>(instrument, o.speed, o.legacy);
    };
    return e;
}

} // namespace ivra::sim
