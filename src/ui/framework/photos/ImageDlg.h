#pragma once
#include "ui/framework/forms/ADlgFrm.h"
#include <QByteArray>

class QLabel;
class QScrollArea;

// The picture of one photo at its natural size: load one from a file, save
// it to a file, or clear it. The picture is kept as the bytes of its file
// format with the extension that names it.
class TImageDlgFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TImageDlgFrm(QWidget *parent = nullptr);

    void SetPicture(const QString &ext, const QByteArray &bytes);
    QByteArray PictureBytes() const { return m_bytes; }
    QString Ext() const { return m_ext; }

    QPushButton *btnLoad1, *btnSave1, *btnClear1;
    QLabel *Image1;

    // The file types offered when a picture is opened.
    static QString PictureFilter();

    void LoadClick();
    void SaveClick();
    void ClearClick();

private:
    void show(const QString &ext, const QByteArray &bytes);
    QScrollArea *m_scroll;
    QString m_ext;
    QByteArray m_bytes;
};
