/*
 * Fits Qt's widget-based file dialog by finding its detail view and places list through their
 * object names. fit connects the file model's directoryLoaded signal once per dialog and refits at
 * once, and the event filter calls fit on every Show of a QFileDialog. fitColumns measures the
 * columns after the name, widens the dialog when the viewport is narrower than those columns plus
 * the name minimum, gives the name column the rest and widens the places pane in the splitter.
 */
#include "controls/FileDialogFit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace ivra {

namespace {

// This dynamic property marks a dialog whose model is already connected, so repeated showings add
// no duplicate connections.
constexpr const char* kFitted = "ivraFitted";
constexpr int kNameWidth = 240; // the name column at least

// The columns after the name take their contents' width; the dialog grows
// until they fit beside the name column.
void fitColumns(QFileDialog& dialog, QTreeView& files, QListView* places)
{
    QHeaderView* header = files.header();
    int others = 0;
    for (int c = 1; c < header->count(); ++c) {
        if (!header->isSectionHidden(c)) {
            files.resizeColumnToContents(c);
            others += header->sectionSize(c);
        }
    }
    int placesWidth = 0;
    if (places != nullptr && places->model() != nullptr) {
        // The places width is the widest name plus both sides of the frame and a small margin.
        placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8;
        places->setMinimumWidth(placesWidth);
    }
    const int viewWidth = files.viewport()->width();
    const int wanted = others + kNameWidth;
    if (viewWidth < wanted) {
        // For example, columns of 300 plus the 240 name minimum need 540; a 400-wide viewport in a
        // 700-wide dialog makes the dialog 840, held to the screen's width.
        int width = dialog.width() + wanted - viewWidth;
        if (const QScreen* screen = dialog.screen()) {
            width = std::min(width, screen->availableGeometry().width());
        }
        dialog.resize(width, dialog.height());
    }
    // The name column takes what is left of the viewport, never less than 240.
    header->resizeSection(0, std::max(kNameWidth, files.viewport()->width() - others));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (splitter != nullptr && places != nullptr && splitter->indexOf(places) == 0) {
        QList<int> sizes = splitter->sizes();
        // Width given to the places pane is taken from the next pane, so the splitter's total
        // stays the same.
        if (sizes.size() >= 2 && sizes[0] < placesWidth) {
            sizes[1] -= placesWidth - sizes[0];
            sizes[0] = placesWidth;
            splitter->setSizes(sizes);
        }
    }
}

} // namespace

void FileDialogFit::fit(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // A native dialog has no such view, so nothing is done.
    if (files == nullptr) {
        return;
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    const QPointer<QFileDialog> guard(&dialog);
    const auto refit = [guard, files, places] {
        if (guard) {
            fitColumns(*guard, *files, places);
        }
    };
    if (!dialog.property(kFitted).toBool()) {
        dialog.setProperty(kFitted, true);
        if (auto* model = qobject_cast<QFileSystemModel*>(files->model())) {
            QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, refit);
        }
    }
    refit();
}

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            fit(*dialog);
        }
    }
    // The event is never consumed; it goes on to the dialog.
    return QObject::eventFilter(watched, event);
}

} // namespace ivra
