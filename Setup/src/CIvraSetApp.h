#pragma once
// The work of the data-folder setup: the per-series data folder under the
// user's documents folder, the sample sequence file in it and, for the Mox
// series, the noise waveform in its folder "data". Any error ends the work at
// once with its message; what was created or copied before it stays.

#include <QString>

#include <functional>

namespace ivraset {

// Where the work happens; main() fills it from the system.
struct Places {
    QString commandLine;      // the whole command line, the program's path included
    QString documents;        // the user's documents folder; empty when unknown
    QString appData;          // the per-user data location; empty when unknown
    QString installedSamples; // the samples the installation carries
};

class CIvraSetApp {
public:
    enum class Result {
        Done,   // the folders exist and the samples are copied
        Error,  // an error message went out
        Silent, // ended without a message: no per-user data location
    };
    using ErrorSink = std::function<void(const QString& text)>;

    CIvraSetApp(Places places, ErrorSink onError);

    Result InitInstance();

private:
    Result fail(const char* text);
    // The sample at relative in the per-user folder when it is there, else the installed one.
    QString sourceOf(const QString& relative) const;

    Places m_places;
    ErrorSink m_onError;
};

} // namespace ivraset
