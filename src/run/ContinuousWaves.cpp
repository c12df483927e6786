#include "run/ContinuousWaves.h"

#include "config/ConfigSettings.h"
#include "document/CSeqFile.h"
#include "document/StepColumn.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"

namespace ivra {

ContinuousWaves::Result ContinuousWaves::collect(const QStringList& paths, const ConfigSettings& settings,
                                                 const QStringList& available)
{
    Result r;
    r.names = QStringList{str(seqstext::kSine)};
    ConfigSettings copy = settings;
    DocumentContext context;
    context.machineKind = MachineKind::Narla;
    context.settings = &copy;
    context.waveNames = available;
    CSeqFile file(context);
    for (const QString& path : paths) {
        ChainSequence entry;
        if (!file.LoadForChainEdit(path, entry)) {
            return r;
        }
        if (entry.Mode == 1) {
            continue;
        }
        for (int row = 0; row < entry.cells.stepCount(); ++row) {
            const QString& name = entry.cells.cell(row, StepColumn::Wave);
            if (name.isEmpty() || r.names.contains(name)) {
                continue;
            }
            r.names << name;
            if (r.names.size() > kMostNames) {
                return r;
            }
        }
    }
    r.ok = true;
    return r;
}

} // namespace ivra
