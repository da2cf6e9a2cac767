#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class QFrame;
class QLabel;
class QWidget;
class TzoPhotoPicture;

// One framed picture with a caption, drawn onto a parent widget by four child
// controls: the frame (it only takes room), the selection rectangle, the
// picture and the caption bar. A picture that cannot be shown is drawn as a
// framed placeholder with its reason.
class TzoPhoto : public QObject {
    Q_OBJECT
public:
    explicit TzoPhoto(QObject *owner = nullptr);
    ~TzoPhoto() override;

    QImage Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);
    // No picture, and `reason` written where it would be.
    void SetPlaceholder(const QString &reason);
    bool IsPlaceholder() const { return !m_placeholder.isEmpty(); }
    QString PlaceholderText() const { return m_placeholder; }

    void SetLeft(int x);
    void SetTop(int y);
    int Left() const { return m_frame.left(); }
    int Width() const { return m_frame.width(); }
    int Height() const { return m_frame.height(); }
    QString Caption() const;
    void SetCaption(const QString &caption);
    QString Ext() const { return m_ext; }
    void SetExt(const QString &ext) { m_ext = ext; }
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QWidget *Parent() const { return m_parent; }
    void SetParent(QWidget *parent);
    int PhotoId = 0; // the row of the photo in assetimages

    // Frame coordinates to screen coordinates (for popup menus).
    QPoint ClientToScreen(const QPoint &point) const;
    // The picture control (tests click it).
    QWidget *PictureControl() const;

    // Where a picture of `picture` size goes in `frame`: fitted to the frame
    // less 16 pixels along its larger relative side, centred, at least 2
    // pixels from the frame's left and top edges.
    static QRect FitPicture(const QSize &picture, const QRect &frame);

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, const QPoint &framePoint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QRect m_frame{0, 0, 120, 100};
    QImage m_picture;
    QString m_placeholder;
    QString m_ext;
    bool m_selected = false;
    bool m_visible = true;
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_spacer;
    QPointer<QFrame> m_selection;
    QPointer<QLabel> m_image;
    QPointer<QLabel> m_caption;
};
