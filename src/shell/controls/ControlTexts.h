#pragma once
// Message texts of the shared controls and the small shell dialogs, by the
// program's text number. Japanese is built in; the English texts are used
// after ControlTexts::setEnglish(true), which the application calls when it
// runs with the English user interface.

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

    static void setEnglish(bool english);
    static bool english();
};

}  // namespace ivra
