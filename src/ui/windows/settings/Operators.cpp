/*
 * Lists the operators' login ids as icons and edits them through one shared operator editor,
 * created in the constructor and parented to this dialog, writing through the owned TOperatorSet.
 * The property and add commands fill or reset the editor, then runEditor reopens it until the save
 * call succeeds or the editor is cancelled. The list is filled once from LoginIds and is
 * afterwards changed item by item by the add and delete commands, not reloaded. The general rights
 * are handed to the editor on the first show.
 */
#include "ui/windows/settings/Operators.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "ui/windows/settings/OperatorEditor.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TOperatorsFrm::TOperatorsFrm(QWidget *parent)
    : TAInfoDlgFrm(parent), m_operators(std::make_unique<TOperatorSet>()), m_editor(new TOperatorEditorFrm(this))
{
    setObjectName(QStringLiteral("OperatorsFrm"));
    setWindowTitle(QStringLiteral("操作员及权限"));
    auto *row = new QHBoxLayout(Body());
    auto *picture = new QLabel(Body());
    picture->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("用户列表"), Body()));
    ListView1 = new QListWidget(Body());
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(32, 32));
    ListView1->setGridSize(QSize(90, 64));
    listColumn->addWidget(ListView1, 1);
    row->addLayout(listColumn, 1);
    auto *buttons = new QVBoxLayout;
    auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, Body());
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnProp1 = button("btnProp1", QStringLiteral("属性"));
    Button2 = button("Button2", QStringLiteral("添加"));
    btnDelete1 = button("btnDelete1", QStringLiteral("删除"));
    buttons->addStretch();
    row->addLayout(buttons);

    const QIcon userIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // Each item's text is the login id, and the property and delete commands use that text to find
    // the record.
    for (const QString &id : m_operators->LoginIds())
        new QListWidgetItem(userIcon, id, ListView1);
    connect(ListView1, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::updateButtons);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { btnProp1Click(); });
    connect(btnProp1, &QPushButton::clicked, this, &TOperatorsFrm::btnProp1Click);
    connect(Button2, &QPushButton::clicked, this, &TOperatorsFrm::Button2Click);
    connect(btnDelete1, &QPushButton::clicked, this, &TOperatorsFrm::btnDelete1Click);
    // Called once here so the buttons match the selection as it stands after filling, before any
    // selection signal has come.
    updateButtons();
    resize(520, 340);
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::showEvent(QShowEvent *event)
{
    // showEvent runs on every show, so the flag limits AddRight to one pass on the first show.
    if (!m_generalRightsAdded) {
        m_generalRightsAdded = true;
        for (const TRightItem &r : OperatorRights::GeneralRights())
            m_editor->AddRight(r.Caption, RightCode(r.Code));
    }
    TAInfoDlgFrm::showEvent(event);
}

void TOperatorsFrm::updateButtons()
{
    // An item can be current without being selected, for example after a ctrl-click clears it, so
    // both are required.
    const bool selected = ListView1->currentItem() && ListView1->currentItem()->isSelected();
    btnProp1->setEnabled(selected);
    btnDelete1->setEnabled(selected);
}

bool TOperatorsFrm::runEditor(const std::function<void()> &save)
{
    // A save that throws EZoError shows its message and reopens the editor with what was typed
    // still in it. Other exception types are not caught here. Returns true only when save returns
    // normally, and false once the editor is cancelled.
    while (m_editor->exec() == QDialog::Accepted) {
        try {
            save();
            return true;
        } catch (const EZoError &e) {
            ShowInfo(e.Message());
        }
    }
    return false;
}

void TOperatorsFrm::btnProp1Click()
{
    QListWidgetItem *item = ListView1->currentItem();
    // Locate moves the data set to the record with this login id, and the field reads below take
    // their values from that record. If no record is found, nothing opens.
    if (!item || !m_operators->DataSet()->Locate(QStringLiteral("LoginId"), item->text()))
        return;
    m_editor->Reset();
    m_editor->SetUserId(m_operators->UserIdField->AsString());
    m_editor->SetPasswd(QString());
    m_editor->SetEmpName(m_operators->NameField->AsString());
    m_editor->SetEmpTel(m_operators->ContactField->AsString());
    m_editor->SetEmpNote(m_operators->NoteField->AsString());
    m_editor->SetRights(m_operators->RightsField->AsString());
    runEditor([this] {
        m_operators->UpdateOperator(m_editor->UserId(), m_editor->Passwd(), m_editor->Rights(), m_editor->EmpNote(), m_editor->EmpTel(),
                                    m_editor->EmpName());
    });
}

void TOperatorsFrm::Button2Click()
{
    m_editor->Reset();
    const bool added = runEditor([this] {
        m_operators->AddOperator(m_editor->UserId(), m_editor->Passwd(), m_editor->Rights(), m_editor->EmpNote(), m_editor->EmpTel(),
                                 m_editor->EmpName());
    });
    // The icon is added only after AddOperator returned without throwing, and it is labelled with
    // the id the editor holds.
    if (added)
        new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogContentsView), m_editor->UserId(), ListView1);
}

void TOperatorsFrm::btnDelete1Click()
{
    QListWidgetItem *item = ListView1->currentItem();
    if (!item || !ConfirmDelete(item->text()))
        return;
    m_operators->DeleteOperator(item->text());
    // Deleting the item removes it from the widget, which can change the current item, hence the
    // button refresh.
    delete item;
    updateButtons();
}
