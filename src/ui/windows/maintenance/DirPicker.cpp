/*
 * Shows a modal dialog with a one-column folder tree rooted at the filesystem root, listing
 * folders only. Whenever the tree's current item changes, that folder's full path is written into
 * Label2. Directory() returns Label2's text, so the label is the only record of the choice.
 * PickDirectory runs the dialog and falls back to the start path when it is cancelled or nothing
 * was chosen.
 */
#include "ui/windows/maintenance/DirPicker.h"
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDirPickerFrm::TDirPickerFrm(const QString &start, QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(u"DirPickerFrm"_s);
    setWindowTitle(u"选择目录"_s);
    resize(420, 420);
    auto *v = new QVBoxLayout(Body());
    v->addWidget(new QLabel(u"请选择备份目录"_s, Body()));
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(u"/"_s);
    DirectoryListBox1 = new QTreeView(Body());
    DirectoryListBox1->setObjectName(u"DirectoryListBox1"_s);
    DirectoryListBox1->setModel(m_model);
    // Column 0 is the folder name; the other model columns are hidden, so the tree shows names
    // only.
    for (int c = 1; c < m_model->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    v->addWidget(DirectoryListBox1);
    Label2 = new QLabel(Body());
    Label2->setObjectName(u"Label2"_s);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(Label2);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { Label2->setText(m_model->filePath(i)); });
    // A start folder that cannot be shown is ignored.
    const QModelIndex at = QDir(start).exists() && !start.isEmpty() ? m_model->index(QDir(start).absolutePath()) : QModelIndex();
    // The isEmpty check is needed because QDir("") refers to the current working directory, which
    // exists and would otherwise be preselected.
    if (at.isValid()) {
        DirectoryListBox1->setCurrentIndex(at);
        DirectoryListBox1->scrollTo(at);
        Label2->setText(m_model->filePath(at));
    }
}

QString TDirPickerFrm::Directory() const { return Label2->text(); }

QString TDirPickerFrm::PickDirectory(const QString &start, QWidget *parent)
{
    TDirPickerFrm picker(start, parent);
    // An accepted dialog with an empty label also returns `start`, for example when the start
    // folder was invalid and no folder was then clicked.
    return picker.exec() == Accepted && !picker.Directory().isEmpty() ? picker.Directory() : start;
}
