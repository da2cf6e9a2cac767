#pragma once
#include <QScrollArea>
#include <memory>
#include <vector>

class QMenu;
class TAssetImageSet;
class TzoPhoto;

// The photo strip of one asset: its photos in one row, scrolled sideways,
// with a menu on each photo (打开, 添加, 重命名, 删除) and one on the empty
// strip (添加). Adding, changing and deleting a picture need their rights.
class TImageBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TImageBox(QWidget *parent = nullptr);
    ~TImageBox() override;

    int AssetId() const { return m_assetId; }
    // Stores the asset and reloads the strip.
    void SetAssetId(int assetId);

    const std::vector<std::unique_ptr<TzoPhoto>> &Photos() const { return m_photos; }
    TzoPhoto *SelectedPhoto() const;
    TAssetImageSet &ImageSet() const { return *m_images; }
    QMenu *PhotoMenu() const { return m_photoMenu; }
    QMenu *StripMenu() const { return m_stripMenu; }

    // The commands of the menus.
    void Reload();
    void OpenClick();
    void AddClick();
    void RenameClick();
    void DeleteClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(TzoPhoto *photo);
    void photoPressed(TzoPhoto *photo, Qt::MouseButton button, const QPoint &framePoint);
    bool askName(QString &name);

    int m_assetId = 0;
    std::unique_ptr<TAssetImageSet> m_images;
    std::vector<std::unique_ptr<TzoPhoto>> m_photos;
    QWidget *m_strip;
    QMenu *m_photoMenu;
    QMenu *m_stripMenu;
};
