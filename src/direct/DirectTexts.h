#pragma once
// The texts direct control shows: the item names of the result box, the
// output and measurement words, the monitor states. String-table texts in
// the language in use; the words the instrument side shares ("OK", "NG",
// "ON", "OFF", alarm names) are the same in both.

#include <QString>

namespace ivra::directtext {

// The result box: the reply ("OK", text 245 and the instrument's error, or
// "NG") and the item.
QString result(const QString& reply, const QString& item);
inline QString notSent()
{
    return QStringLiteral("NG");
}

// range: 0 CV, 1 CC.
QString dcItem(int range);
QString acItem(int range);
QString frequencyItem();
// "モード1" ... "モード3": polarity, CV/CC, AC superposition.
QString modeItem(int which);
QString responseItem();
QString waveItem();
QString wavePhaseItem();
QString waveDutyItem();
QString waveSweepItem();
QString apertureItem();
// The result of the measurement set: reply, the function's suffix, text 447.
QString measurementResult(const QString& reply, int function);
QString alarmItem();
QString outputItem(bool on);
QString softStartItem();
QString softStopItem();
// "ON状態" / "OFF状態": the output was found already so.
QString alreadyState(bool on);

// The alarm name of a Mox alarm code.
QString moxAlarmName(int code);
// The alarm name of a legacy status (3 OCP, 4 OHP, 5 OVP, another ALARM).
QString legacyAlarmName(int status);
// The alarm name of a protection code of the Duv4w and Narm (1 OVP, 2 OCP,
// 3 OPP, 4 OHP, 5 UVP, 6 REV, another ALARM).
QString alarmNameOf(int code);
inline QString errorWord()
{
    return QStringLiteral("ERROR");
}
QString monitoringWord();
// What the caption adds while a monitor file is written: " - ", text 286,
// text 283, ": " and the file's name (the English texts joined by a blank).
QString monitorFileCaption(const QString& fileName);

// The questions of output ON (range 0 CV, 1 CC) and of closing.
QString dcNotSet(int range);
QString acNotSet(int range);
QString frequencyNotSet();
QString outputStillOn();

// Messages of monitoring.
QString monitorFolderMissing();
QString monitorFileFailed();
QString monitorReadFailed();

} // namespace ivra::directtext
