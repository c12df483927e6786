#pragma once
// The graph view's display settings (profile section "Graph", and the two
// scroll values of section "Config").

#include <QColor>
#include <QString>

namespace ivra {
class Profile;
}

namespace ivra::views {

struct GraphViewSettings {
    int bLineY = 1;
    int bTimeMax = 1;
    int bValueMax = 1;
    int bValueMin = 1;
    int bGridY = 1;
    int bGridX = 1;
    int GridX = 5;
    int GridY = 5;
    int bDotGridX = 0;
    int bDotGridY = 0;
    QString TimeMax = QStringLiteral("10.0");
    QString TimeMin = QStringLiteral("0.0");
    QString ValueMax = QStringLiteral("8.0");
    QString ValueMin = QStringLiteral("0.0");
    QColor colorArea{235, 255, 220};
    QColor colorLine{255, 0, 0};
    QColor colorAxis{0, 0, 0};
    QColor colorLineY{0, 0, 255};
    QColor colorLineCap{0, 255, 0};
    QColor colorGrid{240, 240, 240};
    double dGraphStep = 1.0;
    double dGraphDelta = 10.0;

    static const QString& section();
    void load(const Profile& profile);
    // What closing the view writes (everything but the dotted flags and the scroll values).
    void saveOnClose(Profile& profile) const;
    void saveScroll(Profile& profile) const;
    void saveColours(Profile& profile) const;
    // Writes the initial colours into the section (the environment dialog's reset).
    static void resetColours(Profile& profile);
    void writeInt(Profile& profile, const char* key) const;
};

} // namespace ivra::views
