/*
 * Shows one picture at its natural size and lets the user replace it from a file, write it to a
 * file, or clear it. All three actions go through show, which stores the extension and raw bytes
 * and then tries to decode them for display. The caller reads Ext and PictureBytes after exec, so
 * what it gets are exactly the bytes last loaded or cleared, not a re-encoded image.
 */
#include "ui/framework/photos/ImageDlg.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "data/OutputFile.h"
#include "ledger/AssetImages.h"
#include "ui/framework/application/Boundary.h"
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TImageDlgFrm::TImageDlgFrm(QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(u"ImageDlgFrm"_s);
    setWindowTitle(u"图像"_s);
    SetPlacement(TPlacement::CentreOnMain);
    auto *layout = new QVBoxLayout(Body());
    auto *buttons = new QHBoxLayout;
    // Each button is created on Body, wired to its member through Boundary::Connect, and added to
    // the row from left to right.
    auto button = [&](const char *name, const QString &caption, void (TImageDlgFrm::*click)()) {
        auto *b = new QPushButton(caption, Body());
        b->setObjectName(QString::fromLatin1(name));
        Boundary::Connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        buttons->addWidget(b);
        return b;
    };
    btnLoad1 = button("btnLoad1", u"载入"_s, &TImageDlgFrm::LoadClick);
    btnSave1 = button("btnSave1", u"输出"_s, &TImageDlgFrm::SaveClick);
    btnClear1 = button("btnClear1", u"清除"_s, &TImageDlgFrm::ClearClick);
    // The stretch keeps the buttons packed at the left.
    buttons->addStretch();
    layout->addLayout(buttons);
    m_scroll = new QScrollArea(Body());
    m_scroll->setObjectName(u"ScrollBox1"_s);
    Image1 = new QLabel;
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(Image1);
    // The label keeps the picture's own size, so a large picture scrolls inside the area instead
    // of being squeezed.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    // Stretch factor 1 gives the scroll area all the extra height below the buttons.
    layout->addWidget(m_scroll, 1);
    resize(469, 270);
}

QString TImageDlgFrm::PictureFilter()
{
    // Every picture first, so that no kind is hidden; then each kind on its own.
    return u"所有图片 (*.jpg *.jpeg *.png *.bmp *.ico);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;PNG Image File (*.png);;"
           "Bitmap (*.bmp);;Icon (*.ico)"_s;
}

void TImageDlgFrm::SetPicture(const QString &ext, const QByteArray &bytes) { show(ext, bytes); }

void TImageDlgFrm::show(const QString &ext, const QByteArray &bytes)
{
    m_ext = ext;
    // The bytes are kept even when decoding fails, so an unreadable picture can still be saved as
    // it is.
    m_bytes = bytes;
    QImage image;
    QString reason;
    // Empty bytes skip decoding and leave the label blank, with no reason text.
    if (!bytes.isEmpty()) {
        try {
            image = Picture::Decode(ext, bytes);
        } catch (const EConvertError &e) {
            reason = e.Message();
        }
    }
    // A failed or skipped decode clears the pixmap and shows the reason. adjustSize fits the label
    // to that text.
    if (image.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->setText(reason);
        Image1->adjustSize();
        return;
    }
    Image1->setText(QString());
    Image1->setPixmap(QPixmap::fromImage(image));
    Image1->resize(image.size());
    // The dialog grows to show a large picture whole.
    QSize size = this->size();
    // The dialog only grows. Starting from 469×270, a 600×400 picture makes it 630×500, while a
    // 300×200 picture leaves it unchanged because 200 is not above 220.
    if (image.width() > size.width())
        size.setWidth(image.width() + 30);
    if (image.height() > size.height() - 50)
        size.setHeight(image.height() + 100);
    resize(size);
}

void TImageDlgFrm::LoadClick()
{
    const QString file = Prompter().FileName(false, u"打开图片"_s, PictureFilter(), QString());
    if (file.isEmpty())
        return;
    const Picture::TFile picture = Picture::ReadFile(file);
    show(picture.Ext, picture.Bytes);
}

void TImageDlgFrm::SaveClick()
{
    // With no bytes there is nothing to write, and no save prompt appears.
    if (m_bytes.isEmpty())
        return;
    const QString file = Prompter().FileName(true, u"输出图片"_s, PictureFilter(), QString());
    if (file.isEmpty())
        return;
    OutputFile::Write(file, m_bytes);
}

// Clearing keeps the extension and empties the bytes. The owner sees the empty PictureBytes once
// the dialog is accepted.
void TImageDlgFrm::ClearClick() { show(m_ext, QByteArray()); }
