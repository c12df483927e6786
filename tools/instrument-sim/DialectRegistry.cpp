/*
 * Looks up dialect entries by name, ignoring case, and builds simulator options or a dialect from
 * the entry found. It also provides two range checks for numeric option values.
 */
#include "DialectRegistry.h"

#include "OptionValues.h"
#include "Simulator.h"
#include "platform/NumberText.h"

namespace ivra::sim {

const QList<DialectEntry>& dialects()
{
    // The list is built once, on the first call. The pointers findDialect returns point into it
    // and stay valid for the rest of the run.
    static const QList<DialectEntry> entries = {moxDialectEntry(),  legacyDialectEntry(), duv4wDialectEntry(),
                                                zokDialectEntry(),  rinDialectEntry(),    narlaDialectEntry(),
                                                narmDialectEntry(), hovDialectEntry()};
    return entries;
}

const DialectEntry* findDialect(const QString& name)
{
    for (const DialectEntry& entry : dialects()) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

SimulatorOptions optionsFor(const QString& name)
{
    SimulatorOptions options;
    if (const DialectEntry* entry = findDialect(name)) {
        options.dialect = entry->name;
        // An empty model or firmware in the entry leaves the identity default of SimulatorOptions
        // in place.
        if (!entry->model.isEmpty()) {
            options.identity.model = entry->model;
        }
        if (!entry->firmware.isEmpty()) {
            options.identity.firmware = entry->firmware;
        }
    }
    return options;
}

std::unique_ptr<Dialect> makeDialect(const SimulatorOptions& options, Instrument& instrument)
{
    const DialectEntry* entry = findDialect(options.dialect);
    // An unknown name gives null rather than a default dialect.
    return entry ? entry->make(options, instrument) : nullptr;
}

bool wholeNumber(const QString& text, int lo, int hi, int* out)
{
    if (!num::isNumber(text)) {
        return false;
    }
    const double v = num::toDouble(text);
    // Both bounds are inclusive, and the value must equal its int cast: 3.0 passes, 3.5 fails.
    if (v < lo || v > hi || v != static_cast<int>(v)) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

bool positiveNumber(const QString& text, double max, double* out)
{
    // Zero and negatives are refused, and max itself is allowed.
    if (!num::isNumber(text) || num::toDouble(text) <= 0 || num::toDouble(text) > max) {
        return false;
    }
    *out = num::toDouble(text);
    return true;
}

} // namespace ivra::sim
