/*
 * Maps machine kinds to the three dialog kinds and runs the OK checks in a fixed order: extension,
 * then (for Mox and Narla) the folder and any folder change, then where OK came from, then the Mox
 * colour reset. Each failed check shows its message through the notifier and returns Stay, which
 * keeps the dialog open.
 */
#include "shell/dialogs/EnvDialogValues.h"

#include "controls/ControlTexts.h"
#include "platform/Notifier.h"

#include <QFileInfo>

namespace ivra {

EnvDialogKind envDialogKindFor(int machineKind)
{
    // Only 8 and 3 have dialogs of their own; any other value, such as 5, gets Other.
    switch (machineKind) {
    case 8:
        return EnvDialogKind::Mox;
    case 3:
        return EnvDialogKind::Narla;
    default:
        return EnvDialogKind::Other;
    }
}

EnvDialogCheck::Outcome EnvDialogCheck::run(EnvDialogKind kind, EnvDialogValues& values, const QString& initialFolder,
                                            bool okHasFocus, int openSequenceSteps, Notifier& notifier)
{
    // Trimmed in place, so the caller keeps the trimmed text: "  csv " becomes "csv", while an
    // all-blank entry becomes empty and is refused.
    values.monitorExtension = values.monitorExtension.trimmed();
    if (values.monitorExtension.isEmpty()) {
        notifier.information(ControlTexts::text(ControlTexts::EnterExtension));
        return Outcome::Stay;
    }
    if (kind != EnvDialogKind::Other) {
        // An existence check only: the process's current folder never changes.
        if (values.waveFolder.isEmpty() || !QFileInfo(values.waveFolder).isDir()) {
            notifier.information(ControlTexts::text(ControlTexts::FolderNotFound));
            return Outcome::Stay;
        }
        // The change is found by plain string comparison with the folder the dialog opened with.
        if (values.waveFolder != initialFolder) {
            if (!notifier.askYesNo(ControlTexts::text(ControlTexts::WaveFolderOnly))) {
                return Outcome::Stay;
            }
            // This refusal comes only after the user has agreed to the change; -1 (no sequence)
            // and 0 steps both let it through.
            if (kind == EnvDialogKind::Narla && openSequenceSteps > 0) {
                notifier.information(ControlTexts::text(ControlTexts::ChangeWithoutData));
                return Outcome::Stay;
            }
        }
    }
    // Enter pressed away from OK stops here, after every check above has passed.
    if (!okHasFocus) {
        return Outcome::Stay;
    }
    if (kind == EnvDialogKind::Mox && values.resetGraphColours) {
        // Cancel is the default answer, so only an explicit Ok closes the dialog.
        const MessageAnswer a = notifier.show(ControlTexts::text(ControlTexts::ResetGraphColours), MessageIcon::Warning,
                                              MessageButtons::OkCancel, MessageAnswer::Cancel);
        if (a != MessageAnswer::Ok) {
            return Outcome::Stay;
        }
    }
    return Outcome::Close;
}

} // namespace ivra
