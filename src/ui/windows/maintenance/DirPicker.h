#pragma once
#include "ui/framework/forms/ADlgFrm.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

// The directory picker: a folder tree with the chosen folder's full path shown below it.
class TDirPickerFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TDirPickerFrm(const QString &start, QWidget *parent = nullptr);
    QString Directory() const;

    // Runs the picker; returns `start` when it is cancelled.
    static QString PickDirectory(const QString &start, QWidget *parent = nullptr);

    QTreeView *DirectoryListBox1;
    QLabel *Label2;

private:
    QFileSystemModel *m_model;
};
