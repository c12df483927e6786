#pragma once
// Message texts of the shared controls and the small shell dialogs: the
// program's string table by text number, and the prompts of the dialog
// framework's data exchange, in the language of the string table.

#include <QString>

namespace ivra {

class ControlTexts {
public:
    enum Id {
        ChooseFolder = 221,      // folder dialog title
        FolderNotFound = 222,    // the folder does not exist
        EnterExtension = 300,    // empty monitor-file extension
        ChangeWithoutData = 335, // folder change refused while the sequence has steps
        ResetGraphColours = 449, // question before every graph colour is reset
        WaveFolderOnly = 606,    // question before the waveform folder changes
    };

    static QString text(Id id);

    // The dialog framework's data-exchange prompts.
    static QString enterInteger();
    static QString enterNumber();
    static QString integerBetween(const QString& minimum, const QString& maximum);
    static QString numberBetween(const QString& minimum, const QString& maximum);

    static bool english();

    // A label's text as a control's accessible name: without its mnemonic (a
    // Japanese text's "(&A)" as a whole; "&&" is an ampersand), its colon and
    // the blanks around them.
    static QString labelAsName(QString label);
};

} // namespace ivra
