/*
 * Turns the simulator's argument list into a CommandLine: a help text, the help and version flags,
 * and SimulatorOptions holding transports, identity, speed, dialect options and a FaultPlan. parse
 * registers the fixed options and then every option each registered dialect adds, and builds the
 * help text before parsing, so the caller has it even when parsing fails. Values are then checked
 * one option at a time, and the first bad one returns false with a message in *error. Identity
 * fields are taken from what out->options already holds, then the chosen dialect, then --model,
 * --serial and --firmware, so the explicit options win.
 */
#include "CommandLine.h"

#include "DialectRegistry.h"
#include "OptionValues.h"
#include "platform/NumberText.h"

#include <QCommandLineParser>

namespace ivra::sim {
namespace {

// Names of all registered dialects in registry order, joined with ", " for the --dialect help
// line.
QString dialectNames()
{
    QStringList names;
    for (const DialectEntry& entry : dialects()) {
        names << entry.name;
    }
    return names.join(QStringLiteral(", "));
}

const char* const kDescription = "Simulated Torvane instrument for testing Ivra without hardware.\n"
                                 "It answers the command set of its dialect (mox: identity, error queue, program\n"
                                 "memory, scripts, runs, measurements, alarms, user-waveform slots) on the\n"
                                 "transports chosen below and can record a transcript and inject faults.\n"
                                 "\n"
                                 "A command pattern (CMD) matches a command that equals it or begins with it\n"
                                 "followed by a blank, '?', ':' or ',' (case and blanks do not matter):\n"
                                 "\"OUTP\" matches \"OUTP 0\" and \"OUTP?\"; \"PROG:EDIT:STEP:SEL 500\" matches\n"
                                 "that step only.";

// The epilog ends in the "Dialects:" heading because parse appends the command texts of all
// dialects right after it.
const char* const kEpilog = "\nExamples:\n"
                            "  ivra-sim --tcp 5025 --transcript /tmp/sim.log\n"
                            "  ivra-sim --vxi11                 (then: lxi scpi -a 127.0.0.1 \"*IDN?\")\n"
                            "  ivra-sim --pty /tmp/ttyMOX --model MOX20-20 --firmware 2.10\n"
                            "  ivra-sim --tcp 0 --error-on \"PROG:EDIT:STEP:SEL 500\" --alarm 5000:0x01\n"
                            "\nThe simulator listens on 127.0.0.1 unless --bind says otherwise; it prints\n"
                            "one line per transport (\"tcp 127.0.0.1:5025\") when it is ready.\n"
                            "Unknown or malformed commands leave an error in the queue, as an instrument does.\n"
                            "\nDialects:\n";

// "MS:BITS", bits decimal or 0x hex.
bool alarmValue(const QString& text, FaultPlan::Alarm* alarm)
{
    // Splits at the first colon; a missing colon or one at the start fails. Both parts are
    // trimmed, so "5000 : 0x01" gives atMs 5000 and bits 1. MS must be a non-negative number, and
    // a fraction is cut toward zero ("2.9:1" gives atMs 2). *alarm is written only when every
    // check passes.
    const int colon = static_cast<int>(text.indexOf(QLatin1Char(':')));
    if (colon <= 0) {
        return false;
    }
    const QString ms = text.left(colon).trimmed();
    const QString bits = text.mid(colon + 1).trimmed();
    if (!num::isNumber(ms) || num::toDouble(ms) < 0) {
        return false;
    }
    bool ok = false;
    // A "0x" or "0X" prefix reads the rest as hex, anything else as decimal; "0x" alone leaves
    // nothing to read and fails.
    const int b =
        bits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? bits.mid(2).toInt(&ok, 16) : bits.toInt(&ok, 10);
    // Zero or negative bits would raise nothing, so they are refused, as are values that do not
    // fit an int.
    if (!ok || b <= 0) {
        return false;
    }
    alarm->atMs = static_cast<std::int64_t>(num::toDouble(ms));
    alarm->bits = b;
    return true;
}

// C escapes: \n, \r, \t, \\, \xHH.
bool unescape(const QByteArray& text, QByteArray* out)
{
    // *out is cleared first and filled byte by byte; on failure it keeps the bytes decoded so far.
    // Example: the text A\x41\n gives the bytes 'A', 'A' and a line feed.
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->append(text[i]);
            continue;
        }
        // A backslash as the last byte has nothing to escape and fails.
        if (++i >= text.size()) {
            return false;
        }
        switch (text[i]) {
        case 'n':
            out->append('\n');
            break;
        case 'r':
            out->append('\r');
            break;
        case 't':
            out->append('\t');
            break;
        case '\\':
            out->append('\\');
            break;
        case 'x': {
            bool ok = false;
            const int v = text.mid(i + 1, 2).toInt(&ok, 16);
            // Exactly two hex digits must follow: "\x4" at the end of the text gives a one-byte
            // piece and fails.
            if (!ok || text.mid(i + 1, 2).size() != 2) {
                return false;
            }
            out->append(static_cast<char>(v));
            // Skips the two digits; the loop's own increment then moves past the second one.
            i += 2;
            break;
        }
        default:
            // Any other escaped byte, such as \a or \0, fails.
            return false;
        }
    }
    return true;
}

} // namespace

bool CommandLine::parse(const QStringList& arguments, CommandLine* out, QString* error)
{
    QCommandLineParser p;
    p.setApplicationDescription(QString::fromUtf8(kDescription));
    // A single-dash word is read as a long option, so "-tcp 5025" means the same as "--tcp 5025"
    // rather than a row of one-letter options.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are plain options: parse only records them in out->help and out->version
    // and prints nothing itself.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Raw SCPI over TCP on PORT (0: a free port). Lines end LF, "
                                                "replies end LF."),
                                 QStringLiteral("PORT"));
    const QCommandLineOption pty(QStringLiteral("pty"),
                                 QStringLiteral("Create a pseudo-terminal and a symbolic link to it at PATH, "
                                                "for a serial (RS-232C) client. Replies end CR LF."),
                                 QStringLiteral("PATH"));
    const QCommandLineOption vxi11(QStringLiteral("vxi11"),
                                   QStringLiteral("VXI-11 core channel on loopback (TCPIP::127.0.0.1::inst0::INSTR). "
                                                  "Clients find it through the port mapper on port 111, which the "
                                                  "simulator serves itself when it can bind that port and otherwise "
                                                  "registers with (rpcbind, or another simulator)."));
    const QCommandLineOption vxi11Port(QStringLiteral("vxi11-port"),
                                       QStringLiteral("TCP port of the VXI-11 core channel. Default: a free port."),
                                       QStringLiteral("PORT"));
    const QCommandLineOption portmapper(QStringLiteral("portmapper"),
                                        QStringLiteral("Port of the port mapper for --vxi11 (default 111), or "
                                                       "\"none\"."),
                                        QStringLiteral("PORT"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Listen on ADDRESS instead of 127.0.0.1."),
                                  QStringLiteral("ADDRESS"));
    const QCommandLineOption transcript(QStringLiteral("transcript"),
                                        QStringLiteral("Append every message received and sent, with a time "
                                                       "stamp, to FILE."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption dialect(QStringLiteral("dialect"),
                                     QStringLiteral("The instrument family's command set: %1. Default %2.")
                                         .arg(dialectNames(), dialects().first().name),
                                     QStringLiteral("NAME"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Model in the identity reply (the mox dialect takes its ratings "
                                                  "from it: \"MOX40-10\" is 40 V, 10 A). Default MOX40-10."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption serial(QStringLiteral("serial"),
                                    QStringLiteral("Serial number in the identity reply. Default SIM00001."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("Firmware version in the identity reply. Default 2.20."),
                                      QStringLiteral("VERSION"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Run programs N times faster than real time. Default 1."),
                                   QStringLiteral("N"));
    const QCommandLineOption noReply(QStringLiteral("no-reply"), QStringLiteral("Fault: answer no query at all."));
    const QCommandLineOption noReplyOn(QStringLiteral("no-reply-on"),
                                       QStringLiteral("Fault: answer no query that matches CMD."),
                                       QStringLiteral("CMD"));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Fault: answer every query with garbage bytes."));
    const QCommandLineOption garbageOn(QStringLiteral("garbage-on"),
                                       QStringLiteral("Fault: answer queries that match CMD with garbage."),
                                       QStringLiteral("CMD"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                       QStringLiteral("Fault: close the connection after N messages (once)."),
                                       QStringLiteral("N"));
    const QCommandLineOption dropOn(QStringLiteral("drop-on"),
                                    QStringLiteral("Fault: close the connection, without executing it, when a "
                                                   "command matching CMD arrives (once)."),
                                    QStringLiteral("CMD"));
    const QCommandLineOption errorOn(QStringLiteral("error-on"),
                                     QStringLiteral("Fault: refuse commands matching CMD with -200 \"Execution "
                                                    "error\" in the error queue. May be repeated."),
                                     QStringLiteral("CMD"));
    const QCommandLineOption replyOn(QStringLiteral("reply-on"),
                                     QStringLiteral("Fault: answer queries matching CMD with TEXT instead (C escapes "
                                                    "\\n, \\r, \\xHH allowed). May be repeated."),
                                     QStringLiteral("CMD=TEXT"));
    const QCommandLineOption alarm(QStringLiteral("alarm"),
                                   QStringLiteral("Fault: raise the questionable-status BITS (0x01 OVP, 0x02 OCP, "
                                                  "0x10 OHP, 0x20 OPP ...) MS milliseconds after start; the "
                                                  "output trips off and a running program stops. May be "
                                                  "repeated."),
                                   QStringLiteral("MS:BITS"));
    // The order given here is the order of the options in the help text.
    p.addOptions({help,       version,   tcp,       vxi11,  vxi11Port, portmapper, pty,     bind,
                  transcript, dialect,   model,     serial, firmware,  speed,      noReply, noReplyOn,
                  garbage,    garbageOn, dropAfter, dropOn, errorOn,   replyOn,    alarm});
    // Dialect options are added after the fixed ones in registry order, and each dialect's command
    // text is appended to the help in the same order.
    QString commands;
    for (const DialectEntry& entry : dialects()) {
        for (const DialectOption& option : entry.options) {
            p.addOption(option.option);
        }
        commands += entry.commands;
    }
    out->helpText = p.helpText() + QString::fromUtf8(kEpilog) + commands;
    // Fails on an unknown option or a missing value, with the parser's own message.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    // The simulator takes no plain arguments; the first stray one is named in the error.
    if (!p.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
        return false;
    }
    out->help = p.isSet(help);
    out->version = p.isSet(version);
    SimulatorOptions& o = out->options;
    // Writes the message with the option's last name (the long one of "h" and "help") and returns
    // false, so a check can return its result directly.
    auto bad = [error](const QCommandLineOption& opt, const QString& value) {
        *error = QStringLiteral("invalid value for --%1: %2").arg(opt.names().last(), value);
        return false;
    };
    // An optional whole number in [lo, hi].
    auto intOption = [&](const QCommandLineOption& opt, int lo, int hi, int* field) {
        return !p.isSet(opt) || wholeNumber(p.value(opt), lo, hi, field) || bad(opt, p.value(opt));
    };
    // 0 is accepted for --tcp; the help text gives it as a free port.
    if (!intOption(tcp, 0, 65535, &o.tcpPort)) {
        return false;
    }
    o.vxi11 = p.isSet(vxi11);
    if (!intOption(vxi11Port, 0, 65535, &o.vxi11Port)) {
        return false;
    }
    // "none" stores -1; any other value must lie in 1..65535, so unlike --tcp, 0 is refused.
    if (p.isSet(portmapper)) {
        if (p.value(portmapper) == QLatin1String("none")) {
            o.portmapperPort = -1;
        } else if (!wholeNumber(p.value(portmapper), 1, 65535, &o.portmapperPort)) {
            return bad(portmapper, p.value(portmapper));
        }
    }
    if (p.isSet(pty)) {
        // "--pty=" gives an empty value, which would leave no path for the link.
        if (p.value(pty).isEmpty()) {
            return bad(pty, p.value(pty));
        }
        o.ptyPath = p.value(pty);
    }
    if (p.isSet(bind)) {
        QHostAddress a;
        // Only a literal IPv4 or IPv6 address parses; a host name fails here.
        if (!a.setAddress(p.value(bind))) {
            return bad(bind, p.value(bind));
        }
        o.bindAddress = a;
    }
    // Unset, value() is empty, so the transcript file stays empty.
    o.transcriptFile = p.value(transcript);
    if (p.isSet(dialect)) {
        const DialectEntry* entry = findDialect(p.value(dialect));
        if (!entry) {
            return bad(dialect, p.value(dialect));
        }
        o.dialect = entry->name;
        // The dialect's model and firmware replace the current ones only when it gives them, and
        // before --model and --firmware are read, so those still win.
        if (!entry->model.isEmpty()) {
            o.identity.model = entry->model;
        }
        if (!entry->firmware.isEmpty()) {
            o.identity.firmware = entry->firmware;
        }
    }
    if (p.isSet(model)) {
        o.identity.model = p.value(model);
    }
    if (p.isSet(serial)) {
        o.identity.serial = p.value(serial);
    }
    if (p.isSet(firmware)) {
        o.identity.firmware = p.value(firmware);
    }
    // Checked after every source has been applied: each of the three identity fields must be
    // non-empty and free of commas and line breaks, as the identity reply separates its fields
    // with commas.
    for (const QString& field : {o.identity.model, o.identity.serial, o.identity.firmware}) {
        if (field.isEmpty() || field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('\n'))) {
            *error = QStringLiteral("identity fields must be non-empty and hold no comma: %1").arg(field);
            return false;
        }
    }
    // The speed must be a positive number, bounded by 1e6 as passed here.
    if (p.isSet(speed) && !positiveNumber(p.value(speed), 1e6, &o.speed)) {
        return bad(speed, p.value(speed));
    }
    // Options of every dialect are read, not only the chosen one's, each reader getting the
    // options built so far.
    for (const DialectEntry& entry : dialects()) {
        for (const DialectOption& option : entry.options) {
            if (p.isSet(option.option) && !option.read(p.value(option.option), o)) {
                return bad(option.option, p.value(option.option));
            }
        }
    }
    FaultPlan& f = o.faults;
    // When both are given, --no-reply wins and the pattern is left empty; otherwise the
    // --no-reply-on value becomes the pattern.
    if (p.isSet(noReply) || p.isSet(noReplyOn)) {
        f.noReply = {true, p.isSet(noReply) ? QByteArray() : p.value(noReplyOn).toUtf8()};
    }
    if (p.isSet(garbage) || p.isSet(garbageOn)) {
        f.garbage = {true, p.isSet(garbage) ? QByteArray() : p.value(garbageOn).toUtf8()};
    }
    // 1 << 30 is 1073741824, the largest message count accepted.
    if (!intOption(dropAfter, 1, 1 << 30, &f.dropAfterLines)) {
        return false;
    }
    // One pattern only: given twice, value() returns the last one; a blank pattern is refused.
    if (p.isSet(dropOn)) {
        if (p.value(dropOn).trimmed().isEmpty()) {
            return bad(dropOn, p.value(dropOn));
        }
        f.dropOn = {true, p.value(dropOn).toUtf8()};
    }
    // Every --error-on adds one pattern, in the order given, refused with error code -200.
    for (const QString& e : p.values(errorOn)) {
        if (e.trimmed().isEmpty()) {
            return bad(errorOn, e);
        }
        f.errors.append({e.toUtf8(), -200});
    }
    for (const QString& r : p.values(replyOn)) {
        // Split at the first '=', so the reply text may itself hold '='. Example: *IDN?=A,B\r\n
        // gives the pattern "*IDN?" and the bytes "A,B" followed by CR LF. The pattern must not be
        // blank, and it keeps its blanks as typed.
        const qsizetype eq = r.indexOf(QLatin1Char('='));
        QByteArray bytes;
        if (eq <= 0 || r.left(eq).trimmed().isEmpty() || !unescape(r.mid(eq + 1).toUtf8(), &bytes)) {
            return bad(replyOn, r);
        }
        f.replies.append({r.left(eq).toUtf8(), bytes});
    }
    // Each --alarm is parsed on its own and kept in the order given; the first malformed one stops
    // parsing.
    for (const QString& a : p.values(alarm)) {
        FaultPlan::Alarm al;
        if (!alarmValue(a, &al)) {
            return bad(alarm, a);
        }
        f.alarms.append(al);
    }
    // A negative tcpPort counts as no TCP; without any transport the simulator has nothing to
    // serve unless only help or version is wanted.
    if (!out->help && !out->version && o.tcpPort < 0 && !o.vxi11 && o.ptyPath.isEmpty()) {
        *error = QStringLiteral("nothing to listen on: give --tcp, --vxi11 or --pty (see --help)");
        return false;
    }
    return true;
}

} // namespace ivra::sim
