#pragma once
// The program's texts, keyed by text number. The Japanese texts are built in;
// on a system whose language is not Japanese the English texts come from the
// separately built library IvraOpt, loaded by name at start-up. A number the
// English library lacks falls back to the built-in text.

#include <QString>

namespace ivra {

// One entry of a text table; the English library exports an array of these.
struct StringEntry {
    int id;
    const char* text; // UTF-8
};

class StringTable {
public:
    // The text with the number, or an empty text when there is none.
    static QString text(int id);

    // Loads the English texts from the library at libraryPath (the platform's
    // prefix and suffix are added as needed). False when it cannot be loaded or
    // does not export the table; the texts then stay Japanese.
    static bool loadEnglish(const QString& libraryPath);
    // Back to the built-in texts (the loaded library stays in memory).
    static void useJapanese();
    static bool isEnglish();
    // Counts the language changes: texts kept by a caller are made again
    // when it differs from the count they were made at.
    static int generation();

    // Keys of the menu texts: a command's item text, a menu's own text for a
    // command (when two menus word it differently), a menu's popup title.
    static constexpr int commandKey(int command) { return 10'000'000 + command; }
    static constexpr int menuItemKey(int menu, int command) { return 20'000'000 + menu * 100'000 + command; }
    static constexpr int popupKey(int menu, int index) { return 30'000'000 + menu * 100 + index; }
    // Key of a dialog's own text: its caption (control 0) or a control's label.
    static constexpr int dialogKey(int dialog, int control) { return 40'000'000 + dialog * 10'000 + control; }

    // The name the English library exports its table under.
    static constexpr const char* kEnglishSymbol = "IvraOptStrings";
};

// Shorthand for StringTable::text.
inline QString str(int id)
{
    return StringTable::text(id);
}

} // namespace ivra
