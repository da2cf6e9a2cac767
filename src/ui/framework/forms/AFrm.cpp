/*
 * Implements the base window's help lookup, placement and borderless resizing. On each show that
 * is not maximised, the window is first shrunk to fit its screen, then placed: the first show of a
 * centring window goes over its anchor, and anything else goes around the mouse pointer. Help
 * turns a topic into a resource page, then shows it in the viewer set with SetHelpViewer or, when
 * none is set, through the launcher.
 */
#include "ui/framework/forms/AFrm.h"
#include "app/Launcher.h"
#include "app/Paths.h"
#include "ui/framework/forms/ScreenFit.h"
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

TaFrm::TaFrm(QWidget *parent) : QDialog(parent)
{
    // A window shortcut sees F1 before the focused control does.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
}

QString TaFrm::HelpPage(const QString &topic) const
{
    QString t = topic;
    if (t.isEmpty())
        t = objectName().left(qMax(0, int(objectName().size()) - 3));
    return TopicPage(t);
}

QString TaFrm::TopicPage(const QString &topic)
{
    const QString page = ZoPaths::Resource(QStringLiteral("help/%1.htm").arg(topic));
    // Topics without a page of their own land on the contents page.
    return QFileInfo::exists(page) ? page : ZoPaths::Resource(QStringLiteral("help/index.htm"));
}

namespace {
std::function<void(const QString &page)> &helpViewer()
{
    // One function-local static holds the viewer for every window; an empty function means no
    // viewer is installed.
    static std::function<void(const QString &page)> viewer;
    return viewer;
}
} // namespace

void TaFrm::SetHelpViewer(std::function<void(const QString &page)> viewer) { helpViewer() = std::move(viewer); }

void TaFrm::OpenTopicPage(const QString &page)
{
    if (helpViewer())
        helpViewer()(page);
    else
        Launcher::OpenFile(page);
}

void TaFrm::ShowHelp(const QString &topic) { OpenTopicPage(HelpPage(topic)); }

QPoint TaFrm::PointerPlacement(const QPoint &pointer, const QSize &size, const QRect &screen)
{
    const int sw = screen.width(), sh = screen.height();
    // Example: pointer (500, 400) and size 300 x 200 on a 1024 x 768 screen give top 300 and left
    // 350; a pointer at y 30 gives top -70, which is moved to 20. The bottom and right limits are
    // applied last, so they win when the window is larger than the room.
    int top = pointer.y() - size.height() / 2;
    if (top < 0)
        top = 20;
    if (top + size.height() > sh - 50)
        top = sh - size.height() - 50;
    int left = pointer.x() - size.width() / 2;
    if (left < 0)
        left = 20;
    if (left > sw - size.width() - 20)
        left = sw - size.width() - 20;
    return {screen.left() + left, screen.top() + top};
}

Qt::Edges TaFrm::BorderlessEdges(int x, int y, int w, int h)
{
    // Corners use a 10-pixel zone and are tried before the narrower single edges; in a 400 x 300
    // window, (2, 150) is the left edge and (395, 295) is the bottom-right corner.
    if (x < 10 && y < 10)
        return Qt::TopEdge | Qt::LeftEdge;
    if (x > w - 10 && y < 10)
        return Qt::TopEdge | Qt::RightEdge;
    if (x > w - 10 && y > h - 10)
        return Qt::BottomEdge | Qt::RightEdge;
    if (x < 10 && y > h - 10)
        return Qt::BottomEdge | Qt::LeftEdge;
    if (x <= 4)
        return Qt::LeftEdge;
    if (y <= 4)
        return Qt::TopEdge;
    if (x > w - 5)
        return Qt::RightEdge;
    if (y > h - 5)
        return Qt::BottomEdge;
    return {};
}

void TaFrm::place()
{
    // The flag is set on every show, so only the first show can centre; later shows go to the
    // pointer.
    const bool centre = m_placement != TPlacement::AtPointer && !m_shownBefore;
    m_shownBefore = true;
    if (centre) {
        // Without an anchor (no owner, or no top-level widget named mainFrm), placement falls
        // through to the pointer; the loop does not stop, so the last match wins.
        QWidget *anchor = m_placement == TPlacement::CentreOnOwner ? parentWidget() : nullptr;
        if (m_placement == TPlacement::CentreOnMain)
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QStringLiteral("mainFrm"))
                    anchor = top;
        if (anchor) {
            const QRect r = anchor->window()->frameGeometry();
            move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
            return;
        }
    }
    const QPoint pointer = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(PointerPlacement(pointer, frameGeometry().size(), screen->availableGeometry()));
}

void TaFrm::showEvent(QShowEvent *event)
{
    if (!isMaximized()) {
        ScreenFit::Fit(this);
        place();
    }
    QDialog::showEvent(event);
}

void TaFrm::mousePressEvent(QMouseEvent *event)
{
    if ((windowFlags() & Qt::FramelessWindowHint) && windowHandle()) {
        const QPoint p = event->position().toPoint();
        const Qt::Edges edges = BorderlessEdges(p.x(), p.y(), width(), height());
        if (edges && windowHandle()->startSystemResize(edges))
            return;
    }
    QDialog::mousePressEvent(event);
}
