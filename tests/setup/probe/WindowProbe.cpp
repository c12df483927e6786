// A plugin that a test loads into a program it starts (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=ivraprobe), so that it can see what the program shows
// without a display: whenever a window is shown, hidden or renamed, the probe
// writes on stdout, between "probe-begin" and "probe-end", one line per
// visible main window ("frame": its title), sub-window ("sub": its title and,
// when IVRA_PROBE_PICTURES names a folder, the picture of its contents saved
// there as PNG), message box ("box": its text) and non-empty row of a table
// inside a sub-window ("row": its number and cell texts). Fields are separated
// by TAB. Nothing is written while nothing changes.

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

QString oneLine(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

class WindowProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowTitleChange:
            if (watched->isWidgetType() && !m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { report(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void report()
    {
        m_pending = false;
        QStringList lines;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) {
                continue;
            }
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                lines << QStringLiteral("box\t") + oneLine(box->text());
            } else if (qobject_cast<QMainWindow*>(top)) {
                lines << QStringLiteral("frame\t") + oneLine(top->windowTitle());
            }
            for (QMdiSubWindow* sub : top->findChildren<QMdiSubWindow*>()) {
                if (sub->isVisible() && sub->widget()) {
                    lines << QStringLiteral("sub\t") + oneLine(sub->windowTitle()) + u'\t' + picture(sub->widget());
                    for (QTableView* table : sub->findChildren<QTableView*>()) {
                        rowsOf(table, lines);
                    }
                }
            }
        }
        if (lines == m_last) {
            return;
        }
        m_last = lines;
        std::printf("probe-begin\n%s\nprobe-end\n", qUtf8Printable(lines.join(u'\n')));
        std::fflush(stdout);
    }

    // Saves the widget's picture in the pictures folder; returns the file or "".
    QString picture(QWidget* widget)
    {
        const QString folder = qEnvironmentVariable("IVRA_PROBE_PICTURES");
        if (folder.isEmpty()) {
            return {};
        }
        const QString file = QStringLiteral("%1/%2.png").arg(folder).arg(++m_pictures);
        return widget->grab().save(file) ? file : QString();
    }

    static void rowsOf(QTableView* table, QStringList& lines)
    {
        const QAbstractItemModel* model = table->model();
        if (!model) {
            return;
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            bool any = false;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString text = model->index(r, c).data().toString();
                any = any || !text.isEmpty();
                cells << oneLine(text);
            }
            if (any) {
                lines << QStringLiteral("row\t%1\t").arg(r + 1) + cells.join(u'\t');
            }
        }
    }

    bool m_pending = false;
    int m_pictures = 0;
    QStringList m_last;
};

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("ivraprobe"), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        // The application keeps the object and deletes it when it ends.
        auto* probe = new WindowProbe;
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

} // namespace

#include "WindowProbe.moc"
