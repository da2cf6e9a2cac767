/*
 * Keeps window geometry, splitter states, grid sort orders and dragged widths, and plain table
 * header states. They are stored in an INI file in the data home, grouped per operator and per
 * window. partsOf picks the named parts that belong to the window itself, and every key is built
 * from a part's object name. Watch installs one application-wide filter that restores a watched
 * window on its first show and saves it on each hide. Grid widths are reapplied only while the
 * grid's stored layout text is unchanged since they were saved.
 */
#include "ui/framework/application/WindowMemory.h"
#include "app/GridLayout.h"
#include "app/Operator.h"
#include "app/Paths.h"
#include "data/Exceptions.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QWidget>
#include <optional>

using namespace Qt::StringLiterals;

namespace WindowMemory {

namespace {

// Falls back to the class name when the window has no object name.
QString windowName(const QWidget *window)
{
    const QString name = window->objectName();
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

// One group per operator and window; login names may hold any character.
class TWindowSettings : public QSettings {
public:
    explicit TWindowSettings(const QWidget *window) : QSettings(ZoPaths::DataHome() + u"/windows.ini"_s, QSettings::IniFormat)
    {
        const QString login = CurrentOperator().LoginId;
        // Percent-encoding keeps a login containing "/" as a single group, so "a/b" becomes
        // "a%2Fb". An empty login is grouped under "-".
        beginGroup(QString::fromLatin1(QUrl::toPercentEncoding(login.isEmpty() ? u"-"_s : login)));
        beginGroup(windowName(window));
    }
};

// Splitters and grids of the window itself; those of windows it owns keep their own.
template <typename T>
QList<T *> partsOf(const QWidget *window)
{
    QList<T *> parts;
    const QList<T *> all = window->findChildren<T *>();
    // Unnamed parts are skipped because every key is built from the object name.
    for (T *part : all)
        if (part->window() == window && !part->objectName().isEmpty())
            parts.append(part);
    return parts;
}

QString gridKey(const TzoDBGrid *grid) { return u"grid/"_s + grid->objectName(); }

// A plain table (not a ledger grid) keeps its column widths by name and
// column count: one window may show tables of other columns at other times.
QString tableKey(const QTableView *table) { return u"table/%1/%2"_s.arg(table->objectName()).arg(table->horizontalHeader()->count()); }

QList<QTableView *> plainTablesOf(const QWidget *window)
{
    QList<QTableView *> tables = partsOf<QTableView>(window);
    // Ledger grids are handled by the grid loops in RestoreParts and Save, and tables without
    // columns are left out.
    tables.removeIf([](const QTableView *t) { return qobject_cast<const TzoDBGrid *>(t) || t->horizontalHeader()->count() == 0; });
    return tables;
}

// The layout saved for the grid; nothing when the ledger cannot be read (a
// window closing after the connection went): its widths are then not remembered.
std::optional<QString> savedLayout(const TzoDBGrid *grid)
{
    // A grid without a positive layout key has no stored layout, so its widths are neither saved
    // nor restored.
    if (grid->LayoutKey() <= 0)
        return std::nullopt;
    try {
        return GridLayout::Load(grid->LayoutKey());
    } catch (const EDatabaseError &) {
        return std::nullopt;
    }
}

} // namespace

bool IsResizable(const QWidget *window)
{
    // Equal minimum and maximum sizes fix the window's size; a layout with SetFixedSize fixes it
    // as well.
    if (window->minimumSize() == window->maximumSize())
        return false;
    const QLayout *layout = window->layout();
    return !layout || layout->sizeConstraint() != QLayout::SetFixedSize;
}

bool RestoreGeometry(QWidget *window)
{
    const QByteArray geometry = TWindowSettings(window).value(u"geometry"_s).toByteArray();
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

bool RestoreSize(QWidget *window)
{
    const QSize size = TWindowSettings(window).value(u"size"_s).toSize();
    if (!size.isValid())
        return false;
    window->resize(size);
    return true;
}

void RestoreParts(QWidget *window)
{
    TWindowSettings settings(window);
    for (QSplitter *splitter : partsOf<QSplitter>(window)) {
        const QByteArray state = settings.value(u"splitter/"_s + splitter->objectName()).toByteArray();
        if (!state.isEmpty())
            splitter->restoreState(state);
    }
    for (TzoDBGrid *grid : partsOf<TzoDBGrid>(window)) {
        const QString key = gridKey(grid);
        if (const QString order = settings.value(key + u"/sort"_s).toString(); !order.isEmpty())
            grid->SetSortOrder(order);
        // Widths dragged over a layout that has been saved again since are stale.
        const std::optional<QString> layout = savedLayout(grid);
        // Widths are skipped in three cases: no layout can be read, no widths were saved, or the
        // layout text saved with them differs from the current one.
        if (!layout || !settings.contains(key + u"/widths"_s) || settings.value(key + u"/layout"_s).toString() != *layout)
            continue;
        const QVariantMap widths = settings.value(key + u"/widths"_s).toMap();
        RLayoutColumns columns = grid->Columns();
        // Only positive saved widths replace a column's width; columns missing from the map keep
        // their own.
        for (RLayoutColumn &column : columns)
            if (const QVariant width = widths.value(column.FieldName); width.toInt() > 0)
                column.Width = width.toInt();
        grid->ApplyLayout(GridLayout::Text(columns));
    }
    // Each table is looked up by name and column count, e.g. a table "list" showing 5 columns is
    // kept under "table/list/5".
    for (QTableView *table : plainTablesOf(window))
        if (const QByteArray state = settings.value(tableKey(table)).toByteArray(); !state.isEmpty())
            table->horizontalHeader()->restoreState(state);
}

void Save(const QWidget *window)
{
    TWindowSettings settings(window);
    settings.setValue(u"geometry"_s, window->saveGeometry());
    // A maximised window stores its normal size, so restoring the size does not open the window at
    // its maximised extent.
    settings.setValue(u"size"_s, window->isMaximized() ? window->normalGeometry().size() : window->size());
    for (const QSplitter *splitter : partsOf<QSplitter>(window))
        settings.setValue(u"splitter/"_s + splitter->objectName(), splitter->saveState());
    for (const TzoDBGrid *grid : partsOf<TzoDBGrid>(window)) {
        settings.setValue(gridKey(grid) + u"/sort"_s, grid->SortOrder());
        const std::optional<QString> layout = savedLayout(grid);
        if (!layout)
            continue;
        QVariantMap widths;
        const RLayoutColumns columns = grid->Columns();
        for (const RLayoutColumn &column : columns)
            widths.insert(column.FieldName, column.Width);
        // The layout text is saved next to the widths so that RestoreParts can tell whether they
        // still belong together.
        settings.setValue(gridKey(grid) + u"/layout"_s, *layout);
        settings.setValue(gridKey(grid) + u"/widths"_s, widths);
    }
    for (const QTableView *table : plainTablesOf(window))
        settings.setValue(tableKey(table), table->horizontalHeader()->saveState());
}

namespace {

// Our own windows: a class of the program (T...) that is a window or a dialog.
bool isWatched(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    // Only resizable top-level windows and dialogs whose class name starts with T are watched; the
    // window named mainFrm is left out.
    return (type == Qt::Window || type == Qt::Dialog) && w->metaObject()->className()[0] == 'T' && w->objectName() != u"mainFrm"_s &&
           IsResizable(w);
}

class TWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Spontaneous show and hide events, which come from the window system, are ignored.
        // Returning false below lets every event go on to its receiver.
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType() && !event->spontaneous()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && isWatched(w))
                type == QEvent::Show ? firstShow(w) : Save(w);
        }
        return false;
    }

private:
    static void firstShow(QWidget *w)
    {
        static const char *const restored = "zkWindowRestored";
        // The dynamic property marks a window once restored. A window shown again after hiding
        // therefore keeps its current shape.
        if (w->property(restored).toBool())
            return;
        w->setProperty(restored, true);
        if (!w->isMaximized())
            RestoreSize(w); // the window places itself afterwards
        RestoreParts(w);
    }
};

} // namespace

void Watch()
{
    static QPointer<TWatcher> watcher;
    // Nothing happens before the application exists or once the filter is installed. The watcher
    // is a child of the application, so the QPointer clears when the application destroys it.
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new TWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace WindowMemory
