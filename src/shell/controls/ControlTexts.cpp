/*
 * Holds the message texts of the shared controls in Japanese and English and returns each one in
 * the language named by a single process-wide flag. setEnglish sets that flag, and text, the
 * prompt helpers and the range prompts read it at each call. A string built before a switch
 * therefore keeps its old language. The flag starts false, so Japanese comes back until
 * setEnglish(true) is called.
 */
#include "shell/controls/ControlTexts.h"

#include <atomic>

namespace ivra {

namespace {
// Atomic, so a thread reading the flag while another sets it gets a whole value. It lives in an
// anonymous namespace, so only this file touches it.
std::atomic<bool> g_english{false};
}

void ControlTexts::setEnglish(bool english)
{
    g_english = english;
}

bool ControlTexts::english()
{
    return g_english;
}

QString ControlTexts::text(Id id)
{
    // The flag is read once, so every branch of the switch answers in the same language.
    const bool en = g_english;
    switch (id) {
    case ChooseFolder:
        return en ? QStringLiteral("Select a folder.") : QStringLiteral("フォルダを選択してください。");
    case FolderNotFound:
        return en ? QStringLiteral("The folder was not found.") : QStringLiteral("フォルダ名が見つかりません。");
    case EnterExtension:
        return en ? QStringLiteral("Enter an extension.") : QStringLiteral("拡張子を入力してください。");
    case ChangeWithoutData:
        return en ? QStringLiteral("Change this while there is no data.")
                  : QStringLiteral("データがない状態で変更してください。");
    case ResetGraphColours:
        return en ? QStringLiteral("All graph colours return to their initial state. Continue?")
                  : QStringLiteral("すべてのグラフ色が、初期状態に戻ります。よろしいですか？");
    case WaveFolderOnly:
        return en ? QStringLiteral("Arbitrary waveform data is searched only in this folder. Continue?")
                  : QStringLiteral("任意波形データは、このフォルダのみ検索します。よろしいですか？");
    }
    // A value outside the enum matches no case, leaves the switch and gets an empty string.
    return {};
}

QString ControlTexts::enterInteger()
{
    return g_english ? QStringLiteral("Please enter an integer.") : QStringLiteral("整数を入力してください。");
}

QString ControlTexts::enterNumber()
{
    return g_english ? QStringLiteral("Please enter a number.") : QStringLiteral("数値を入力してください。");
}

QString ControlTexts::integerBetween(const QString& minimum, const QString& maximum)
{
    if (g_english) {
        return QStringLiteral("Please enter an integer between ") + minimum + QStringLiteral(" and ") + maximum + u'.';
    }
    // The Japanese prompt puts the bounds first: minimum "1" and maximum "10" give "1 から 10
    // までの整数を入力してください。". Both bounds are inserted exactly as given, with no number formatting.
    return minimum + QStringLiteral(" から ") + maximum + QStringLiteral(" までの整数を入力してください。");
}

QString ControlTexts::numberBetween(const QString& minimum, const QString& maximum)
{
    if (g_english) {
        return QStringLiteral("Please enter a number between ") + minimum + QStringLiteral(" and ") + maximum + u'.';
    }
    return minimum + QStringLiteral(" から ") + maximum + QStringLiteral(" までの数値を入力してください。");
}

}  // namespace ivra
