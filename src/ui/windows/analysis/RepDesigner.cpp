/*
 * Builds the report manager dialog: a list of the group's templates beside buttons that each run
 * one TPrintMenu command on the chosen row. The dialog owns a TProjRep and a TPrintMenu pointed at
 * it with design allowed. SetGroupId picks the group and fills the list. Every command first
 * copies the list's current row into the menu as its selection, then runs, then refills the list
 * from the menu's entries, so additions, renames and deletions show at once.
 */
#include "ui/windows/analysis/RepDesigner.h"
#include "ui/windows/analysis/Reporter.h"
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TRepDesignerFrm::TRepDesignerFrm(QWidget *parent) : TAInfoDlgFrm(parent)
{
    setObjectName(QStringLiteral("RepDesignerFrm"));
    setWindowTitle(QStringLiteral("报表管理器"));
    m_menu.SetReper(&m_rep);
    m_menu.SetCanDesign(true);
    m_list = new QListWidget(Body());
    m_list->setObjectName(QStringLiteral("lstReports"));
    auto *layout = new QGridLayout(Body());
    layout->addWidget(m_list, 0, 0, 6, 1);
    // Each tuple holds the object name, the caption and the TPrintMenu member the button runs; the
    // loop puts them in column 1, rows 0 to 3, beside the list that spans rows 0 to 5.
    const QList<std::tuple<QString, QString, void (TPrintMenu::*)()>> buttons{
        {QStringLiteral("btnAdd"), QStringLiteral("添加"), &TPrintMenu::New},
        {QStringLiteral("btnEdit"), QStringLiteral("修改"), &TPrintMenu::Rename},
        {QStringLiteral("btnDelete"), QStringLiteral("删除"), &TPrintMenu::Delete},
        {QStringLiteral("btnDesign"), QStringLiteral("设计"), &TPrintMenu::Design}};
    int row = 0;
    for (const auto &[name, text, command] : buttons) {
        auto *b = new QPushButton(text, Body());
        b->setObjectName(name);
        // The member pointer is copied into the lambda because `buttons` and its structured
        // bindings are gone once the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, c = command] { run(c); });
        layout->addWidget(b, row++, 1);
    }
    auto *preview = new QPushButton(QStringLiteral("预览"), Body());
    preview->setObjectName(QStringLiteral("btnPreview"));
    connect(preview, &QPushButton::clicked, this, [this] {
        m_menu.SetSelected(m_list->currentRow());
        m_menu.Preview(); // the manager stays open
    });
    layout->addWidget(preview, row++, 1);
    // The stretch goes on the row after the preview button, so the five buttons stay packed at the
    // top while the list fills its rows.
    layout->setRowStretch(row, 1);
    layout->addWidget(new QLabel(QStringLiteral("要创建新的报表,请点击\"添加\""), Body()), 6, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("要修改标题、删节、设计或预览报表,请先在列表框中选中后再操作"), Body()), 7, 0, 1, 2);
    resize(480, 340);
}

void TRepDesignerFrm::SetGroupId(int groupId)
{
    m_menu.SetGroupId(groupId);
    refill();
}

void TRepDesignerFrm::refill()
{
    m_list->clear();
    for (const TPrintMenu::TEntry &e : m_menu.Entries())
        new QListWidgetItem(e.Title, m_list);
    // The menu's selection is restored after clear() emptied the list; a selection of -1 leaves no
    // row current.
    m_list->setCurrentRow(m_menu.Selected());
}

void TRepDesignerFrm::run(void (TPrintMenu::*command)())
{
    // The selection is copied first so the command acts on the row the user picked, not on one the
    // menu remembered.
    m_menu.SetSelected(m_list->currentRow());
    (m_menu.*command)();
    refill();
}
