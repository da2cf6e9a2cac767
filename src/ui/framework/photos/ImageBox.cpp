/*
 * Shows the photos stored for one asset as a sideways strip of TzoPhoto controls inside a scroll
 * area, and carries out the menu commands against a TAssetImageSet. SetAssetId leads to Reload,
 * which reads the set's rows for the asset and rebuilds every photo control from scratch. Each
 * command finds the selected photo, acts on the stored row through its PhotoId, and then updates
 * that one control or rebuilds the strip. Selection is kept in the photos themselves, and
 * SelectedPhoto finds it by scanning them.
 */
#include "ui/framework/photos/ImageBox.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Exceptions.h"
#include "ledger/AssetImages.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/photos/ImageDlg.h"
#include "ui/framework/photos/ZoPhoto.h"
#include <QContextMenuEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

TImageBox::TImageBox(QWidget *parent) : QScrollArea(parent), m_images(std::make_unique<TAssetImageSet>())
{
    setObjectName(u"ImageBox1"_s);
    // The strip is a plain widget. The event filter lets a context menu on its empty space reach
    // this box.
    m_strip = new QWidget;
    m_strip->setObjectName(u"PhotoStrip1"_s);
    m_strip->installEventFilter(this);
    setWidget(m_strip);
    // Not resizable, so the strip keeps the size Reload gives it, and a strip wider than the
    // viewport scrolls sideways.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Button);
    m_strip->setBackgroundRole(QPalette::Button);
    m_strip->setAutoFillBackground(true);

    // Builds one named menu action. The member function pointer is bound into a lambda so that the
    // command runs on this box through Boundary::Connect.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (TImageBox::*command)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        Boundary::Connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    m_photoMenu = new QMenu(this);
    m_photoMenu->setObjectName(u"PhotoMenu1"_s);
    item(m_photoMenu, "PhotoOpen1", u"打开"_s, &TImageBox::OpenClick);
    m_photoMenu->addSeparator();
    item(m_photoMenu, "PhotoAdd1", u"添加"_s, &TImageBox::AddClick);
    item(m_photoMenu, "PhotoRename1", u"重命名"_s, &TImageBox::RenameClick);
    m_photoMenu->addSeparator();
    item(m_photoMenu, "PhotoDelete1", u"删除"_s, &TImageBox::DeleteClick);
    // The strip's own menu only offers adding, since no photo is under the pointer.
    m_stripMenu = new QMenu(this);
    m_stripMenu->setObjectName(u"StripMenu1"_s);
    item(m_stripMenu, "StripAdd1", u"添加"_s, &TImageBox::AddClick);
}

TImageBox::~TImageBox() = default;

void TImageBox::SetAssetId(int assetId)
{
    m_assetId = assetId;
    Reload();
}

void TImageBox::Reload()
{
    // Clearing the vector destroys the old TzoPhoto objects, and their destructors take their
    // child controls off the strip.
    m_photos.clear();
    m_images->LoadForAsset(m_assetId);
    TDataSet *ds = m_images->DataSet();
    // left is where the next photo starts. right ends as the last photo's right edge, or stays 0
    // when the asset has no rows.
    int left = 10, right = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto photo = std::make_unique<TzoPhoto>();
        // SetParent has to come before SetCaption, because the caption label does not exist until
        // then and a caption set earlier is dropped.
        photo->SetParent(m_strip);
        photo->SetTop(10);
        photo->SetLeft(left);
        try {
            photo->SetPicture(m_images->Photo());
        } catch (const EConvertError &e) {
            // Kept as it is stored: a picture this program cannot show is still the user's.
            photo->SetPlaceholder(e.Message());
        }
        photo->SetCaption(m_images->SubjectFld->AsString());
        photo->SetExt(m_images->ExtFld->AsString());
        photo->PhotoId = m_images->IdFld->AsInteger();
        TzoPhoto *p = photo.get();
        connect(p, &TzoPhoto::mousePressed, this, [this, p](Qt::MouseButton b, const QPoint &at) { photoPressed(p, b, at); });
        Boundary::Connect(p, &TzoPhoto::doubleClicked, this, [this] { OpenClick(); });
        // With the default 120-pixel frame, the first photo spans 10 to 130, the next starts at
        // 150, and a third ends at 410.
        right = left + photo->Width();
        left = right + 20;
        m_photos.push_back(std::move(photo));
    }
    // Height 130 covers the 10-pixel top, the 100-pixel frame and the caption below it. Both sides
    // are at least the viewport, so the background fills it. With three photos the width is
    // max(420, viewport width).
    m_strip->resize(std::max(right + 10, viewport()->width()), std::max(10 + 100 + 20, viewport()->height()));
}

// Returns the first photo marked selected, or nullptr when none is.
TzoPhoto *TImageBox::SelectedPhoto() const
{
    for (const auto &p : m_photos)
        if (p->Selected())
            return p.get();
    return nullptr;
}

void TImageBox::select(TzoPhoto *photo)
{
    for (const auto &p : m_photos)
        p->SetSelected(p.get() == photo);
}

void TImageBox::photoPressed(TzoPhoto *photo, Qt::MouseButton button, const QPoint &framePoint)
{
    // A press on a photo that is already selected leaves the selection as it is.
    if (!photo->Selected())
        select(photo);
    if (button == Qt::RightButton)
        m_photoMenu->popup(photo->ClientToScreen(framePoint) + QPoint(10, 15));
}

bool TImageBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::ContextMenu) {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        // Photos take their own presses; what reaches the strip is empty space.
        m_stripMenu->popup(ce->globalPos());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TImageBox::askName(QString &name)
{
    // Returns true when the prompt was accepted, even with an empty name. On cancel, name keeps
    // its old value.
    const std::optional<QString> typed = Prompter().Text(u"提示"_s, u"请输入图片名称"_s, name);
    if (typed)
        name = *typed;
    return typed.has_value();
}

void TImageBox::OpenClick()
{
    TzoPhoto *photo = SelectedPhoto();
    // Locate moves the data set to the photo's row, and the ExtFld and PhotoFld reads below depend
    // on that position. Nothing happens without a selection or when the row is not found.
    if (!photo || !m_images->DataSet()->Locate(u"Id"_s, photo->PhotoId))
        return;
    // A placeholder's reason is shown first. The dialog still opens with the stored bytes, so they
    // can be saved or replaced.
    if (photo->IsPlaceholder())
        ShowInfo(photo->PlaceholderText());
    TImageDlgFrm dlg(this);
    dlg.SetPicture(m_images->ExtFld->AsString(), m_images->PhotoFld->AsBytes());
    // Each accepted dialog checks the edit right and then writes. A refused right or a thrown
    // EZoError shows a message and opens the dialog again with the user's changes still in it.
    // Cancelling ends the loop without writing.
    while (dlg.exec() == QDialog::Accepted) {
        if (!TZoApplication::Guard([] { Rights::Require(TRight::PhotoEdit); }))
            continue; // the refusal has been shown; the picture is offered again
        try {
            // The thumbnail is updated only when WritePhoto reports a change. Cleared bytes give a
            // null picture, which is a blank frame with no placeholder text; otherwise the new
            // bytes are decoded.
            if (m_images->WritePhoto(photo->PhotoId, dlg.Ext(), dlg.PictureBytes())) {
                if (dlg.PictureBytes().isEmpty())
                    photo->SetPicture(QImage());
                else
                    photo->SetPicture(Picture::Decode(dlg.Ext(), dlg.PictureBytes()));
                photo->SetExt(dlg.Ext());
            }
            // Returns after any write that did not throw, whether or not it changed anything.
            return;
        } catch (const EZoError &e) {
            ShowInfo(e.Message());
        }
    }
}

void TImageBox::AddClick()
{
    // The add right is required before any prompt appears.
    Rights::Require(TRight::PhotoAdd);
    const QString file = Prompter().FileName(false, u"打开图片"_s, TImageDlgFrm::PictureFilter(), QString());
    // An empty file name means the file prompt was cancelled.
    if (file.isEmpty())
        return;
    QString name;
    if (!askName(name))
        return;
    const Picture::TFile picture = Picture::ReadFile(file);
    // Reload rebuilds the whole strip, so the new row appears with its stored Id.
    m_images->AddPhoto(m_assetId, picture.Ext, picture.Bytes, name);
    Reload();
}

void TImageBox::RenameClick()
{
    TzoPhoto *photo = SelectedPhoto();
    if (!photo)
        return;
    QString name = photo->Caption();
    if (!askName(name))
        return;
    // The caption changes only when RenamePhoto reports success.
    if (m_images->RenamePhoto(photo->PhotoId, name))
        photo->SetCaption(name);
}

void TImageBox::DeleteClick()
{
    // The delete right is required before the selection or the confirmation is looked at.
    Rights::Require(TRight::PhotoDelete);
    TzoPhoto *photo = SelectedPhoto();
    if (!photo || !ConfirmDelete(u"该图片"_s))
        return;
    m_images->DeletePhoto(photo->PhotoId);
    // Reload drops the deleted photo's control and closes the gap it leaves.
    Reload();
}
