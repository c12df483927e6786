#pragma once
// The thirteen profile values of a sequence or waveform graph: which lines
// show, the grid counts and styles, and the colours.

#include <QColor>
#include <QString>

namespace ivra {

class Profile;

struct SeqGraphSettings {
    int bLineY2 = 1;    // Y lines shown
    int bGridY2 = 1;    // vertical grid lines shown
    int bGridX2 = 1;    // horizontal grid lines shown
    int GridX2 = 5;     // number of horizontal grid lines
    int GridY2 = 5;     // number of vertical grid lines
    int bDotGridX2 = 0; // horizontal grid lines dotted
    int bDotGridY2 = 0; // vertical grid lines dotted
    QColor colorArea2{235, 255, 220};
    QColor colorLineRun{255, 0, 0}; // step lines
    QColor colorAxis2{0, 0, 0};
    QColor colorLineY2{0, 0, 255};   // Y lines and zero line
    QColor colorLineCap2{0, 255, 0}; // run line
    QColor colorGrid2{240, 240, 240};

    static SeqGraphSettings sequenceDefaults() { return {}; }
    static SeqGraphSettings waveformDefaults();

    // Reads the keys of a section; a missing key (or an empty colour) keeps
    // the current value.
    void load(const Profile& profile, const QString& section);
    void save(Profile& profile, const QString& section) const;
    void saveColours(Profile& profile, const QString& section) const;
    // Writes the initial colours (the environment dialog's reset): the
    // sequence graph's into "Graph", the waveform graphs' into "Graph2" and "Graph1".
    static void resetColours(Profile& profile);
};

// A colour key: the decimal colour reference; missing or empty keeps fallback.
QColor readColorKey(const Profile& profile, const QString& section, const QString& key, const QColor& fallback);

} // namespace ivra
