#pragma once
// Sizes Qt's own file dialog for its texts: the size, type and date columns
// of its detail view take the width of their contents each time a folder has
// been read (Japanese headers and dates need more than Qt's defaults), the
// places list the width of its names, and the dialog grows so that the
// columns fit beside a name column of a useful width. Installed on the
// application, it does so for every file dialog the program opens, the ones
// of QFileDialog's static functions included; a native dialog is left alone.

#include <QObject>

class QFileDialog;

namespace ivra {

class FileDialogFit : public QObject {
public:
    using QObject::QObject;

    // Fits the dialog now and after every folder it reads.
    static void fit(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ivra
