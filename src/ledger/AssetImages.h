#pragma once
#include "data/RecordSet.h"
#include <QImage>

// Pictures are stored as the bytes of their own file format, named by the
// file's extension (lower case, with the dot).
namespace Picture {
// The image in `bytes` stored under `ext`. Raises EConvertError "未知的图片格式!"
// for an extension the ledger does not know, and a message naming the format
// for a picture that cannot be shown here (metafiles, damaged bytes).
QImage Decode(const QString &ext, const QByteArray &bytes);
// `image` in the format of `ext` (JPEG for ".jpg" and ".jpeg", and so on).
QByteArray Encode(const QImage &image, const QString &ext);
// The lower-case extension of a file name, with its dot ("" when none).
QString ExtOf(const QString &fileName);
struct TFile {
    QString Ext;
    QByteArray Bytes;
};
// The picture file `fileName` as the ledger keeps it. Raises EConvertError when
// the file cannot be read or holds no picture that can be shown (see Decode).
TFile ReadFile(const QString &fileName);
} // namespace Picture

// The photos of one asset: a caption, the extension and the picture bytes.
class TAssetImageSet : public TRecordSet {
public:
    explicit TAssetImageSet(TDatabase *database = nullptr);

    TField *IdFld, *AssetIdFld, *ExtFld, *SubjectFld, *PhotoFld;

    void LoadForAsset(int assetId);

    // The current row's picture (see Picture::Decode for the failures).
    QImage Photo() const;

    // Inserts a photo with its picture in one transaction, recorded in the
    // asset's history; the new row joins the list. Returns the new Id.
    int AddPhoto(int assetId, const QString &ext, const QByteArray &bytes, const QString &subject);
    // False when the photo is not in the list.
    bool RenamePhoto(int id, const QString &subject);
    // Writes the picture of a listed photo; empty bytes clear it and keep the stored extension.
    bool WritePhoto(int id, const QString &ext, const QByteArray &bytes);
    // Deletes a listed photo (nothing when it is not listed), recorded in the asset's history.
    void DeletePhoto(int id);
};
