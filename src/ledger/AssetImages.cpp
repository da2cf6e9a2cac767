/*
 * Stores asset pictures as raw file bytes tagged by a lower-case extension. Decode and Encode both
 * map the extension to a Qt image format through formatOf. ReadFile loads a file and decodes it
 * once, only to refuse pictures that cannot be shown. TAssetImageSet lists one asset's photos and
 * writes each change straight to the assetimages table before mirroring it in its open list.
 * AddPhoto and DeletePhoto also record a history entry inside their transaction.
 */
#include "ledger/AssetImages.h"
#include "data/Exceptions.h"
#include "ledger/AssetHistory.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace {
// The image format of each extension the ledger knows; "" for formats it keeps but cannot show.
QByteArray formatOf(const QString &ext)
{
    // The lookup is case-sensitive, so keys are lower case with the dot, as ExtOf gives them.
    // Metafiles map to an empty format: they are known extensions but are never decoded.
    static const QHash<QString, QByteArray> formats = {{u".jpg"_s, "jpeg"}, {u".jpeg"_s, "jpeg"}, {u".bmp"_s, "bmp"}, {u".ico"_s, "ico"},
                                                       {u".png"_s, "png"},  {u".emf"_s, ""},      {u".wmf"_s, ""}};
    const auto it = formats.constFind(ext);
    if (it == formats.cend())
        throw EConvertError(u"未知的图片格式!"_s);
    return *it;
}
} // namespace

namespace Picture {

QImage Decode(const QString &ext, const QByteArray &bytes)
{
    const QByteArray format = formatOf(ext);
    QImage image;
    // An empty format skips loading, so the image stays null and is refused below. The message
    // drops the dot, so ".wmf" becomes "WMF".
    if (!format.isEmpty())
        image.loadFromData(bytes, format.constData());
    if (image.isNull())
        throw EConvertError(u"无法显示这张%1格式的图片."_s.arg(ext.mid(1).toUpper()));
    return image;
}

QByteArray Encode(const QImage &image, const QString &ext)
{
    const QByteArray format = formatOf(ext);
    if (format.isEmpty())
        throw EConvertError(u"无法保存为%1格式的图片."_s.arg(ext.mid(1).toUpper()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer fills `bytes` through the buffer. A failed write raises the writer's own error
    // text.
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EConvertError(writer.errorString());
    return bytes;
}

QString ExtOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // "Photo.JPG" gives ".jpg". A name without a suffix gives an empty string, which formatOf then
    // refuses as unknown.
    return suffix.isEmpty() ? QString() : u"."_s + suffix;
}

TFile ReadFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(u"无法读取文件 %1."_s.arg(fileName));
    TFile file{ExtOf(fileName), f.readAll()};
    Decode(file.Ext, file.Bytes); // what cannot be shown is refused before anything is stored
    return file;
}

} // namespace Picture

TAssetImageSet::TAssetImageSet(TDatabase *database) : TRecordSet(database)
{
    IdFld = AddField(TFieldKind::Integer, u"Id"_s, -1, true, u"Id"_s);
    AssetIdFld = AddField(TFieldKind::Integer, u"AssetId"_s, -1, true, u"AssetId"_s);
    ExtFld = AddField(TFieldKind::WideString, u"Ext"_s, -1, true, u"Ext"_s);
    SubjectFld = AddField(TFieldKind::WideString, u"Subject"_s, 30, true, u"Subject"_s);
    PhotoFld = AddField(TFieldKind::Blob, u"Photo"_s, -1, true, u"Photo"_s);
}

void TAssetImageSet::LoadForAsset(int assetId)
{
    Open(u"select * from assetimages where AssetId=:AssetId order by Id"_s, {DBParam(u"AssetId"_s, assetId)});
}

// Decodes on every call from the current row, so a row whose picture cannot be shown raises here.
QImage TAssetImageSet::Photo() const { return Picture::Decode(ExtFld->AsString(), PhotoFld->AsBytes()); }

int TAssetImageSet::AddPhoto(int assetId, const QString &ext, const QByteArray &bytes, const QString &subject)
{
    TDatabase &db = Database();
    TTransaction trans(db);
    // Row and picture in one statement and one transaction: no photo without its picture.
    const int id = db.InsertWithNewId(u"assetimages"_s, [&](int newId) {
        db.Execute(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo)values(:Id, :AssetId, :Subject, :Ext, :Imagex)"_s,
                   {DBParam(u"Id"_s, newId), DBParam(u"AssetId"_s, assetId), DBParam(u"Subject"_s, subject), DBParam(u"Ext"_s, ext)},
                   {DBBlobParam(u"Imagex"_s, bytes)});
    });
    // The entry is written before Commit, inside the same transaction as the row.
    AssetHistory::Record(assetId, THistoryKind::PhotoAdded, subject);
    trans.Commit();
    // Only after the commit, and only when the list is open, the new row is appended locally
    // instead of reloading.
    if (DataSet()->Active()) {
        DataSet()->Append();
        IdFld->SetValue(id);
        AssetIdFld->SetValue(assetId);
        SubjectFld->SetValue(subject);
        ExtFld->SetValue(ext);
        PhotoFld->SetValue(bytes);
        DataSet()->Post();
    }
    return id;
}

bool TAssetImageSet::RenamePhoto(int id, const QString &subject)
{
    // Locate also makes the photo the current row, so the field writes below land on it. An
    // unlisted Id leaves the database untouched.
    if (!DataSet()->Active() || !DataSet()->Locate(u"Id"_s, id))
        return false;
    Database().Execute(u"update assetimages set Subject=:Subject where Id=:Id"_s, {DBParam(u"Subject"_s, subject), DBParam(u"Id"_s, id)});
    SubjectFld->SetValue(subject);
    DataSet()->Post();
    return true;
}

bool TAssetImageSet::WritePhoto(int id, const QString &ext, const QByteArray &bytes)
{
    if (!DataSet()->Active() || !DataSet()->Locate(u"Id"_s, id))
        return false;
    // Empty bytes null the picture and leave Ext as stored; otherwise extension and picture are
    // replaced together.
    if (bytes.isEmpty())
        Database().Execute(u"update assetimages set Photo=null where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    else
        Database().Execute(u"update assetimages set Ext=:Ext, Photo=:Imagex where Id=:Id"_s, {DBParam(u"Ext"_s, ext), DBParam(u"Id"_s, id)},
                           {DBBlobParam(u"Imagex"_s, bytes)});
    // The list follows only what was written.
    if (!bytes.isEmpty())
        ExtFld->SetValue(ext);
    PhotoFld->SetValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
    DataSet()->Post();
    return true;
}

void TAssetImageSet::DeletePhoto(int id)
{
    if (!DataSet()->Active() || !DataSet()->Locate(u"Id"_s, id))
        return;
    // The asset Id and caption are taken from the located row before the delete, for the history
    // entry.
    const int assetId = AssetIdFld->AsInteger();
    const QString subject = SubjectFld->AsString();
    TDatabase &db = Database();
    TTransaction trans(db);
    db.Execute(u"delete from assetimages where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    AssetHistory::Record(assetId, THistoryKind::PhotoRemoved, subject);
    trans.Commit();
    // The list row is removed only after the commit, located again by Id.
    if (DataSet()->Locate(u"Id"_s, id))
        DataSet()->Delete();
}
