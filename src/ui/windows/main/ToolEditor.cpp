/*
 * Edits one Tools-menu link in a dialog. The constructor fills the fields from the stored link, or
 * from new-link defaults. chooseKind keeps either the URL field or the file fields active for the
 * chosen kind. CheckInput checks the input through InputProblems, then inserts or updates a copy
 * of the link. For a web link the file field holds TLink::WebLinkFile(), and that is how the
 * constructor tells the two kinds apart when the link is opened again.
 */
#include "ui/windows/main/ToolEditor.h"
#include "app/Prompter.h"
#include "ui/framework/application/ZoApplication.h"
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TToolEditorFrm::TToolEditorFrm(int linkId, QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(u"ToolEditorFrm"_s);
    setWindowTitle(u"工具属性"_s);
    auto *grid = new QGridLayout(Body());
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(Body());
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtTitle1 = edit("edtTitle1");
    edtTitle1->setMaxLength(20); // the server keeps 20 characters of a title
    edtUrl1 = edit("edtUrl1");
    edtFile1 = edit("edtFile1");
    edtNote1 = edit("edtNote1");
    edtNote1->setMaxLength(250);
    rbWeb1 = new QRadioButton(u"网页链接"_s, Body());
    rbWeb1->setObjectName(u"rbWeb1"_s);
    rbFile1 = new QRadioButton(u"文档或应用程序"_s, Body());
    rbFile1->setObjectName(u"rbFile1"_s);
    // The group makes the two radio buttons exclusive, so toggled on rbWeb1 fires for either
    // choice and chooseKind sees the new state.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(rbWeb1);
    kinds->addButton(rbFile1);
    btnBrowse1 = new QPushButton(u"浏览(&D)..."_s, Body());
    btnBrowse1->setObjectName(u"btnBrowse1"_s);

    grid->addWidget(new QLabel(u"标题"_s, Body()), 0, 0);
    grid->addWidget(edtTitle1, 0, 1);
    grid->addWidget(new QLabel(u"(必填)"_s, Body()), 0, 2);
    grid->addWidget(rbWeb1, 1, 0, 1, 3);
    grid->addWidget(edtUrl1, 2, 1);
    grid->addWidget(new QLabel(u"(网址)"_s, Body()), 2, 2);
    grid->addWidget(rbFile1, 3, 0, 1, 3);
    grid->addWidget(edtFile1, 4, 1);
    grid->addWidget(btnBrowse1, 4, 2);
    grid->addWidget(new QLabel(u"描述"_s, Body()), 5, 0);
    grid->addWidget(edtNote1, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // A failed Load falls through to the new-link defaults, just as -1 does.
    if (linkId != -1 && m_link.Load(linkId)) {
        edtTitle1->setText(m_link.Title);
        edtUrl1->setText(m_link.lpParameters);
        edtFile1->setText(m_link.lpFile);
        edtNote1->setText(m_link.Note);
        // Only the stored name in its own case marks a web link.
        (m_link.lpFile == TLink::WebLinkFile() ? rbWeb1 : rbFile1)->setChecked(true);
    } else {
        edtUrl1->setText(u"http://"_s);
        rbWeb1->setChecked(true);
    }
    // Run once by hand, because the toggled connection below does not exist yet when the buttons
    // are checked above.
    chooseKind();
    connect(rbWeb1, &QRadioButton::toggled, this, &TToolEditorFrm::chooseKind);
    connect(btnBrowse1, &QPushButton::clicked, this, &TToolEditorFrm::browse);
    resize(460, 260);
}

void TToolEditorFrm::chooseKind()
{
    const bool web = rbWeb1->isChecked();
    edtUrl1->setEnabled(web);
    edtFile1->setEnabled(!web);
    btnBrowse1->setEnabled(!web);
    // Writing the marker here makes a web link's lpFile match WebLinkFile() on the next load.
    // Switching back to the file kind leaves the marker text in place until the user browses or
    // types.
    if (web)
        edtFile1->setText(TLink::WebLinkFile());
}

void TToolEditorFrm::browse()
{
    const QString file = Prompter().FileName(false, u"打开"_s, u"所有文件 (*)"_s, edtFile1->text());
    // An empty name means the file dialog was cancelled, and the field keeps its text.
    if (!file.isEmpty())
        edtFile1->setText(file);
}

QStringList TToolEditorFrm::InputProblems() const
{
    QStringList problems;
    if (edtTitle1->text().isEmpty())
        problems << u"\"标题\" 不能为空"_s;
    if (rbWeb1->isChecked()) {
        const QString url = edtUrl1->text();
        // Secure addresses are taken as well as plain ones.
        if (!url.startsWith(u"http://"_s) && !url.startsWith(u"https://"_s))
            problems << u"\"网址\" 不能为空且应以 \"http://\" 开头"_s;
    } else if (edtFile1->text().isEmpty()) {
        problems << u"\"文件地址\" 不能为空"_s;
    } else if (!QFileInfo::exists(edtFile1->text())) {
        problems << u"文件 %1 不存在"_s.arg(edtFile1->text());
    }
    return problems;
}

bool TToolEditorFrm::CheckInput()
{
    const QStringList problems = InputProblems();
    if (!problems.isEmpty()) {
        QString text = u"请按以下提示完成各项内容:\t\r"_s;
        for (const QString &p : problems)
            text += u"\r"_s + p;
        Prompter().Message(TPrompter::Icon::Information, text + u"."_s);
        return false;
    }
    // Work on a copy, so a failed write leaves m_link and Link() unchanged. The Id picks Insert
    // for a new link and Update otherwise. lpParameters takes the URL field whatever the kind.
    TLink link = m_link;
    link.Title = edtTitle1->text();
    link.lpFile = edtFile1->text();
    link.lpParameters = edtUrl1->text();
    link.Note = edtNote1->text();
    // A failed write is shown at the boundary and the dialog stays open.
    const bool saved = TZoApplication::Guard([&link] { link.Id == -1 ? link.Insert() : link.Update(); });
    if (saved)
        m_link = link;
    return saved;
}
