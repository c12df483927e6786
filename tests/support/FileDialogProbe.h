#pragma once
// Looks into the next file dialog the program opens (Qt's own dialog,
// offscreen): shows it a folder and records, for each of its filters, the
// files the dialog lists for the user to pick; then cancels it.
//
// The dialog's file model is told to show what a filter leaves out greyed
// instead of hidden, so that the folder is known to be read in full before
// the files that the filters admit are taken.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <map>

namespace ivra::test {

class FileDialogProbe {
public:
    explicit FileDialogProbe(QString folder) : m_folder(std::move(folder))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            m_timer.stop();
            look(*dialog);
            dialog->reject();
        });
        m_timer.start();
    }

    // Empty files of the names in the folder.
    static void makeFiles(const QString& folder, const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(QDir(folder).filePath(name));
            file.open(QIODevice::WriteOnly);
        }
    }

    bool seen() const { return m_seen; }
    // The dialog's filters, in its order.
    const QStringList& filters() const { return m_filters; }
    // The files the filter lists, sorted by name; empty for an unknown filter.
    QStringList listed(int filter) const
    {
        const auto it = m_listed.find(filter);
        return it == m_listed.end() ? QStringList() : it->second;
    }
    QFileDialog::AcceptMode acceptMode() const { return m_mode; }

private:
    void look(QFileDialog& dialog)
    {
        m_seen = true;
        m_mode = dialog.acceptMode();
        m_filters = dialog.nameFilters();
        auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
        if (model == nullptr)
            return;
        model->setNameFilterDisables(true);
        dialog.setDirectory(m_folder);
        const int entries = static_cast<int>(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
        if (!QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == entries; }))
            return;
        for (int f = 0; f < m_filters.size(); ++f) {
            dialog.selectNameFilter(m_filters[f]);
            QApplication::processEvents();
            QStringList files;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QModelIndex i = model->index(r, 0, root);
                if (!model->isDir(i) && (model->flags(i) & Qt::ItemIsEnabled))
                    files.append(model->fileName(i));
            }
            files.sort();
            m_listed[f] = files;
        }
    }

    QString m_folder;
    QTimer m_timer;
    bool m_seen = false;
    QStringList m_filters;
    std::map<int, QStringList> m_listed;
    QFileDialog::AcceptMode m_mode = QFileDialog::AcceptOpen;
};

} // namespace ivra::test
