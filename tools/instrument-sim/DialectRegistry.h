#pragma once
// The dialects the simulator speaks, by name: each entry brings its help
// text, its own command-line options and the factory of its dialect. A new
// instrument family adds one entry (see MoxDialect.cpp) and nothing else
// changes.

#include "Dialect.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace ivra::sim {

class Instrument;
struct SimulatorOptions;

// An option of one dialect, and how its value goes into the options.
struct DialectOption {
    QCommandLineOption option;
    // False when the value is not one the option takes.
    std::function<bool(const QString& value, SimulatorOptions& options)> read;
};

struct DialectEntry {
    QString name;     // what --dialect and SimulatorOptions::dialect name ("mox")
    QString commands; // the commands it answers, for --help
    // The model and firmware of its identity unless --model and --firmware
    // (or the options' identity) say otherwise; empty: the common default.
    QString model;
    QString firmware;
    QList<DialectOption> options;
    std::function<std::unique_ptr<Dialect>(const SimulatorOptions& options, Instrument& instrument)> make;
};

// The entry of a dialect without options of its own.
inline DialectEntry dialectEntry(QString name, QString model, QString firmware, QString commands,
                                 decltype(DialectEntry::make) make)
{
    DialectEntry e;
    e.name = std::move(name);
    e.commands = std::move(commands);
    e.model = std::move(model);
    e.firmware = std::move(firmware);
    e.make = std::move(make);
    return e;
}

// Every dialect, the default (Mox) first.
const QList<DialectEntry>& dialects();
// The entry of a name (case ignored), or null.
const DialectEntry* findDialect(const QString& name);
// The dialect the options name; null for an unknown name.
std::unique_ptr<Dialect> makeDialect(const SimulatorOptions& options, Instrument& instrument);

// Options for a simulator of the named dialect with its own identity.
SimulatorOptions optionsFor(const QString& name);

// The entry of each dialect, defined beside the dialect.
DialectEntry moxDialectEntry();
DialectEntry legacyDialectEntry();
DialectEntry duv4wDialectEntry();
DialectEntry zokDialectEntry();
DialectEntry rinDialectEntry();
DialectEntry narlaDialectEntry();
DialectEntry narmDialectEntry();
DialectEntry hovDialectEntry();

} // namespace ivra::sim
