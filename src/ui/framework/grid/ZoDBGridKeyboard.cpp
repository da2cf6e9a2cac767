#include "data/DataSet.h"
#include "data/RecordSetModel.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

// Moving over the grid with the keyboard, and the "NO" corner above the
// indicator column.

void TzoDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QList<int> shown = visibleModelColumns();
        const int at = int(shown.indexOf(currentIndex().column()));
        const int to = at + (event->key() == Qt::Key_Left ? -1 : 1);
        if (at >= 0 && to >= 0 && to < shown.size())
            selectionModel()->setCurrentIndex(m_view->index(currentIndex().row(), shown[to]), QItemSelectionModel::NoUpdate);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The view moves over the shown records only (Shift extends the
        // selection); the data set follows the current row. Home and End go to
        // the first and last shown column, with Ctrl to the first and last row;
        // only the rows that come into sight are read.
        if (ds)
            QTableView::keyPressEvent(event);
        break;
    default:
        break;
    }
    Q_EMIT KeyDown(event->key(), event->modifiers());
    event->accept();
}

bool TzoDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *corner = qobject_cast<QAbstractButton *>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.text = QStringLiteral("NO");
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
