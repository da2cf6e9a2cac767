/*
 * Draws one photo cell as four sibling widgets on a parent, all laid out from one frame rectangle,
 * and turns mouse events on two of them into signals. SetParent creates the widgets on its first
 * call and reparents them on later calls. Every setter that moves the frame or changes the picture
 * calls place, which recomputes all geometry and fits the picture with FitPicture. Until SetParent
 * has run, setters only store their values, and caption text is dropped. The photo deletes its
 * widgets when it is destroyed.
 */
#include "ui/framework/photos/ZoPhoto.h"
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Nearest integer, ties to even.
int roundEven(double v) { return int(std::nearbyint(v)); }
// Border colour of the selection frame.
const QColor SilverPen(0xC0, 0xC0, 0xC0);
// Window colour of the caption bar.
const QColor CaptionCream(0xF0, 0xFB, 0xFF);
} // namespace

TzoPhoto::TzoPhoto(QObject *owner) : QObject(owner) {}

// QPointer reads null for any control its parent has already deleted, and deleting null does
// nothing.
TzoPhoto::~TzoPhoto()
{
    // The child controls live on the parent widget: they go with the photo.
    for (QWidget *w : {static_cast<QWidget *>(m_caption.data()), static_cast<QWidget *>(m_image.data()),
                       static_cast<QWidget *>(m_selection.data()), m_spacer.data()})
        delete w;
}

QRect TzoPhoto::FitPicture(const QSize &picture, const QRect &frame)
{
    const int W = frame.width(), H = frame.height();
    const int w = picture.width(), h = picture.height();
    // A zero or negative size has no aspect ratio, so the frame inset by 5 pixels on each side is
    // returned.
    if (w <= 0 || h <= 0)
        return QRect(frame.left() + 5, frame.top() + 5, W - 10, H - 10);
    // The side that needs the larger reduction decides. (Comparing the ratios
    // rounded to whole numbers would let a small wide picture outgrow its frame.)
    const double rx = double(w) / (W - 16), ry = double(h) / (H - 16);
    // Example with a 120×100 frame at (10,10) and a 400×200 picture: rx 3.85 beats ry 2.38, so the
    // width is 104 and the height 52; left is 10+8 = 18 and top is 10+24 = 34.
    int width, height;
    if (rx > ry) {
        width = W - 16;
        height = roundEven(double(h) * (W - 16) / w);
    } else {
        height = H - 16;
        width = roundEven(double(w) * (H - 16) / h);
    }
    // The max keeps at least 2 pixels on the left and top, even where centring would give less.
    const int left = frame.left() + std::max(2, roundEven((W - width) / 2.0));
    const int top = frame.top() + std::max(2, roundEven((H - height) / 2.0));
    return QRect(left, top, width, height);
}

void TzoPhoto::SetParent(QWidget *parent)
{
    // On the first call the creation order sets the stacking: spacer at the bottom, then
    // selection, then picture, with the caption on top.
    if (!m_spacer) {
        m_spacer = new QWidget(parent);
        // The spacer only takes room; clicks pass through it to whatever lies below.
        m_spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_selection = new QFrame(parent);
        m_selection->setObjectName(u"PhotoSelection"_s);
        m_selection->setAutoFillBackground(false);
        m_image = new QLabel(parent);
        m_image->setObjectName(u"PhotoPicture"_s);
        m_image->setAlignment(Qt::AlignCenter);
        m_image->setWordWrap(true);
        m_caption = new QLabel(parent);
        m_caption->setObjectName(u"PhotoCaption"_s);
        m_caption->setAlignment(Qt::AlignCenter);
        m_caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_caption->setAutoFillBackground(true);
        QPalette p = m_caption->palette();
        p.setColor(QPalette::Window, CaptionCream);
        m_caption->setPalette(p);
        // Filters on the picture and the selection feed eventFilter, which turns their mouse
        // events into this object's signals.
        m_image->installEventFilter(this);
        m_selection->installEventFilter(this);
        // Applies a selection state that was set before the controls existed.
        SetSelected(m_selected);
    } else {
        for (QWidget *w : {m_spacer.data(), static_cast<QWidget *>(m_selection.data()), static_cast<QWidget *>(m_image.data()),
                           static_cast<QWidget *>(m_caption.data())})
            w->setParent(parent);
    }
    m_parent = parent;
    place();
    // Applies the stored visibility. A child created on a parent that is already shown would
    // otherwise stay hidden.
    SetVisible(m_visible);
}

void TzoPhoto::place()
{
    // Before SetParent there is nothing to place; the frame values are kept and applied later.
    if (!m_spacer)
        return;
    m_spacer->setGeometry(m_frame);
    // The selection rectangle is the frame inset by 1 pixel.
    const QRect sel(m_frame.left() + 1, m_frame.top() + 1, m_frame.width() - 2, m_frame.height() - 2);
    m_selection->setGeometry(sel);
    // The caption bar starts at the selection's last row, 98 pixels below the frame top, and runs
    // 17 pixels down past the frame.
    m_caption->setGeometry(sel.left(), sel.top() + sel.height() - 1, sel.width() + 1, 17);
    // Without a picture, the label fills the frame inset by 5 and shows the placeholder text. It
    // gets a box only when there is text.
    if (m_picture.isNull()) {
        m_image->setGeometry(m_frame.adjusted(5, 5, -5, -5));
        m_image->setPixmap(QPixmap());
        m_image->setText(m_placeholder);
        m_image->setFrameStyle(m_placeholder.isEmpty() ? QFrame::NoFrame : int(QFrame::Box | QFrame::Plain));
        return;
    }
    const QRect r = FitPicture(m_picture.size(), m_frame);
    m_image->setFrameStyle(QFrame::NoFrame);
    m_image->setGeometry(r);
    // Aspect is ignored here because FitPicture already kept it, up to rounding.
    m_image->setPixmap(QPixmap::fromImage(m_picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Keeps the caption drawn above the picture label.
    m_caption->raise();
}

void TzoPhoto::SetPicture(const QImage &picture)
{
    m_picture = picture;
    // Clearing the placeholder makes IsPlaceholder false, even for a null picture.
    m_placeholder.clear();
    place();
}

void TzoPhoto::SetPlaceholder(const QString &reason)
{
    m_picture = QImage();
    m_placeholder = reason;
    place();
}

void TzoPhoto::SetLeft(int x)
{
    m_frame.moveLeft(x);
    place();
}

void TzoPhoto::SetTop(int y)
{
    m_frame.moveTop(y);
    place();
}

// Empty before SetParent.
QString TzoPhoto::Caption() const { return m_caption ? m_caption->text() : QString(); }

void TzoPhoto::SetCaption(const QString &caption)
{
    if (m_caption)
        m_caption->setText(caption);
}

void TzoPhoto::SetSelected(bool selected)
{
    m_selected = selected;
    if (!m_selection)
        return;
    // A selected photo is filled with the selection frame's active highlight colour, an unselected
    // one is transparent, and the border is silver in both cases.
    const QString fill = selected ? m_selection->palette().color(QPalette::Active, QPalette::Highlight).name() : u"transparent"_s;
    m_selection->setStyleSheet(u"QFrame#PhotoSelection { border: 1px solid %1; background: %2; }"_s.arg(SilverPen.name(), fill));
}

void TzoPhoto::SetVisible(bool visible)
{
    m_visible = visible;
    for (QWidget *w : {m_spacer.data(), static_cast<QWidget *>(m_selection.data()), static_cast<QWidget *>(m_image.data()),
                       static_cast<QWidget *>(m_caption.data())})
        if (w)
            w->setVisible(visible);
}

// The point is shifted by the frame's top-left into the parent, then mapped to the screen. Without
// a parent the point is returned unchanged.
QPoint TzoPhoto::ClientToScreen(const QPoint &point) const { return m_parent ? m_parent->mapToGlobal(m_frame.topLeft() + point) : point; }

QWidget *TzoPhoto::PictureControl() const { return m_image; }

bool TzoPhoto::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object are left alone.
    if (watched != m_image && watched != m_selection)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Maps the press from the control into the parent, then subtracts the frame origin to get
        // frame coordinates.
        const QPoint inFrame = static_cast<QWidget *>(watched)->mapTo(m_parent, me->position().toPoint()) - m_frame.topLeft();
        Q_EMIT mousePressed(me->button(), inFrame);
        // Returning false lets the control still handle the press.
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Only a left-button release on the picture counts as a click, not one on the selection
        // area.
        if (watched == m_image && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            Q_EMIT clicked();
        return false;
    // Qt delivers the second press of a double click as this event, so mousePressed is emitted
    // here as well and listeners see that press too. The event is then consumed.
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint inFrame = static_cast<QWidget *>(watched)->mapTo(m_parent, me->position().toPoint()) - m_frame.topLeft();
        Q_EMIT mousePressed(me->button(), inFrame);
        Q_EMIT doubleClicked();
        return true;
    }
    default:
        return false;
    }
}
