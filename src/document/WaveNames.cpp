/*
 * Builds the waveform name lists: built-in and numbered user names, their keywords, the factory
 * waveforms' titles and names, and an AC source's waveform files. The shown names live in two
 * function-local lists that start in Japanese and that setEnglish overwrites in place. A reference
 * from MoxWaveNames or DefaultWaveNames therefore stays valid but shows the new language after a
 * switch.
 */
#include "document/WaveNames.h"

#include "platform/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace ivra::WaveNames {

namespace {

// Numbers from 1 without padding: prefix ARB and count 3 give ARB1, ARB2, ARB3.
QStringList numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << prefix + num::sprintf("%d", i);
    }
    return names;
}

QStringList japaneseMoxNames()
{
    // The three built-in waveforms come first, then UserSlotCount numbered user entries.
    // MoxWaveKeywords follows the same order, so an index in one list matches the other.
    return QStringList{QStringLiteral("正弦波"), QStringLiteral("三角波"), QStringLiteral("方形波")} +
           numbered(QStringLiteral("任意"), UserSlotCount);
}

QStringList englishMoxNames()
{
    return QStringList{QStringLiteral("Sine"), QStringLiteral("Triangle"), QStringLiteral("Square")} +
           numbered(QStringLiteral("ARB"), UserSlotCount);
}

QStringList japaneseDefaultNames()
{
    return {
        QStringLiteral("ランプ(立ち上がり)"),
        QStringLiteral("ランプ(立ち下がり)"),
        QStringLiteral("指数関数(立ち上がり)"),
        QStringLiteral("指数関数(立ち下がり)"),
        QStringLiteral("Sin波の半波整流(正極)"),
        QStringLiteral("Sin波の半波整流(負極)"),
        QStringLiteral("Sin波の全波整流(正極)"),
        QStringLiteral("Sin波の全波整流(負極)"),
        QStringLiteral("Sin波の半周期(正極)"),
        QStringLiteral("Sin波の半周期(負極)"),
        QStringLiteral("2次系ステップ応答(減衰係数ζ=0.1)"),
        QStringLiteral("2次系ステップ応答(減衰係数ζ=0.2)"),
        QStringLiteral("2次系ステップ応答(減衰係数ζ=0.7)"),
        QStringLiteral("2次系インパルス応答(減衰係数ζ=0.1)"),
        QStringLiteral("2次系インパルス応答(減衰係数ζ=0.2)"),
        QStringLiteral("2次系インパルス応答(減衰係数ζ=0.7)"),
    };
}

QStringList englishDefaultNames()
{
    return {
        QStringLiteral("Ramp(POS)(Rising)"),
        QStringLiteral("Ramp(NEG)(Falling)"),
        QStringLiteral("Exponential(Rising)"),
        QStringLiteral("Exponential(Falling)"),
        QStringLiteral("Half-wave rectification(POS)"),
        QStringLiteral("Half-wave rectification(NEG)"),
        QStringLiteral("Full-wave rectification(POS)"),
        QStringLiteral("Full-wave rectification(NEG)"),
        QStringLiteral("Half wave(POS)"),
        QStringLiteral("Half wave(NEG)"),
        QStringLiteral("2nd order step response(damping factor=0.1)"),
        QStringLiteral("2nd order step response(damping factor=0.2)"),
        QStringLiteral("2nd order step response(damping factor=0.7)"),
        QStringLiteral("2nd order impulse response(damping factor=0.1)"),
        QStringLiteral("2nd order impulse response(damping factor=0.2)"),
        QStringLiteral("2nd order impulse response(damping factor=0.7)"),
    };
}

QStringList& moxNames()
{
    // Built on the first call and kept afterwards; setEnglish replaces its contents.
    static QStringList names = japaneseMoxNames();
    return names;
}

QStringList& defaultNames()
{
    static QStringList names = japaneseDefaultNames();
    return names;
}

} // namespace

const QStringList& MoxWaveNames()
{
    return moxNames();
}

const QStringList& MoxWaveKeywords()
{
    // Not affected by setEnglish: built once from fixed words, with the same numbering as the
    // shown names.
    static const QStringList keywords =
        QStringList{QStringLiteral("SIN"), QStringLiteral("TRI"), QStringLiteral("SQU")} +
        numbered(QStringLiteral("USER"), UserSlotCount);
    return keywords;
}

const QStringList& DefaultWaveTitles()
{
    static const QStringList titles{
        QStringLiteral("RAMP(POSI)"),      QStringLiteral("RAMP(NEGA)"),      QStringLiteral("Exp(RISE)"),
        QStringLiteral("EXP(FALL)"),       QStringLiteral("HALF RECTIFY(P)"), QStringLiteral("HALF RECTIFY(N)"),
        QStringLiteral("FULL RECTIFY(P)"), QStringLiteral("FULL RECTIFY(N)"), QStringLiteral("HALF WAVE(POSI)"),
        QStringLiteral("HALF WAVE(NEGA)"), QStringLiteral("2ndOrdStepResp1"), QStringLiteral("2ndOrdStepResp2"),
        QStringLiteral("2ndOrdStepResp7"), QStringLiteral("2ndOrdImpResp1"),  QStringLiteral("2ndOrdImpResp2"),
        QStringLiteral("2ndOrdImpResp7"),
    };
    return titles;
}

const QStringList& DefaultWaveNames()
{
    return defaultNames();
}

QStringList FactoryMoxWaveNames()
{
    // The first FirstUserWave shown names followed by all the default names, in the language in
    // use at the call. It is returned as a new list, so a later switch does not change it.
    return moxNames().mid(0, FirstUserWave) + defaultNames();
}

void setEnglish(bool english)
{
    // Both lists switch together, so the shown built-in names and the default names stay in one
    // language.
    moxNames() = english ? englishMoxNames() : japaneseMoxNames();
    defaultNames() = english ? englishDefaultNames() : japaneseDefaultNames();
}

QStringList acSourceWaveNames(const QString& folder, const QString& sineName)
{
    QStringList names{sineName};
    // An empty folder yields only the sine name. A folder that does not exist lists no files, with
    // the same result.
    if (folder.isEmpty()) {
        return names;
    }
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.arb")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString title = file.completeBaseName();
        // A file titled like the sine is skipped, so that name appears once, at the front.
        // Example: files b.arb and a.x.arb give the sine, then a.x, then b, sorted by name;
        // completeBaseName keeps the inner dot.
        if (title != sineName) {
            names << title;
        }
    }
    return names;
}

} // namespace ivra::WaveNames
