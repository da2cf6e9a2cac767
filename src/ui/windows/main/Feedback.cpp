/*
 * Builds the feedback form: two fixed texts, a free-text box, contact fields filled from the
 * current company record, and a check box for the prompt on exit. Feedback gathers the fields into
 * a record, which OkBtn1Click turns into text and posts. Unlike the error report, the form closes
 * as accepted whether or not sending succeeded, after telling the user the outcome. The check box
 * writes its setting as soon as it is clicked, independently of submitting.
 */
#include "ui/windows/main/Feedback.h"
#include "app/Company.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "extras/Httper.h"
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFeedbackFrm::TFeedbackFrm(QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(u"FeedbackFrm"_s);
    setWindowTitle(u"用户反馈表"_s);
    // The inherited OK button is relabelled 提交, with S as its mnemonic.
    OkBtn1->setText(u"提交(&S)"_s);
    auto *column = new QVBoxLayout(Body());
    auto *intro = new QLabel(u"您安装使用Zo软件，希望本软件能满足您的要求，并给您的工作带来一份轻松愉快。\n"
                             u"感谢\n"
                             u"为进一步改进和提高本公司产品的质量和售后服务工作，我们殷切期望您对本公司产品的使用情况提出宝贵意见和建议。\n"
                             u"我们在今后的工作中会充分参考您所给予的宝贵资料，不断地改进我们的产品和服务质量。\n"
                             u"如果您对我们的产品感到满意，请向您的朋友推荐。\n"
                             u"再次表达我们的谢意！"_s,
                             Body());
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *topics = new QLabel(u"请参考以下几个主题发表您的看法或意见：\n"
                              u"1.您希望添加哪些新功能\n"
                              u"2.现有功能哪些是做得不够好，需要改进或是无用的，可以删除\n"
                              u"3.与您曾经用过的软件相比较，哪些是值得借鉴的\n"
                              u"4.您希望本公司将来研制哪一类软件\n"
                              u"5.本类软件，您的心理价位是多少\n"
                              u"6.您的需求及其他值得反馈的内容"_s,
                              Body());
    topics->setWordWrap(true);
    column->addWidget(topics);
    Memo1 = new QPlainTextEdit(Body());
    Memo1->setObjectName(u"Memo1"_s);
    // Stretch factor 1 gives the text box all the spare height of the column.
    column->addWidget(Memo1, 1);
    column->addWidget(new QLabel(u"请留下您的联系方式(不是必须)"_s, Body()));
    auto *form = new QFormLayout;
    column->addLayout(form);
    // Creates a labelled line edit in the contact form, holding the given starting text.
    auto edit = [this, form](const char *name, const QString &caption, const QString &text) {
        auto *e = new QLineEdit(text, Body());
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        return e;
    };
    // The contact fields start from the current company record; the e-mail field always starts
    // empty.
    const TCompany &company = CurrentCompany();
    edtCompany1 = edit("edtCompany1", u"用户名称："_s, company.CompanyName);
    edtAddress1 = edit("edtAddress1", u"通信地址："_s, company.Address);
    edtZip1 = edit("edtZip1", u"邮政编码："_s, company.Zip);
    edtLinkman1 = edit("edtLinkman1", u"联系人："_s, company.Manager);
    edtTel1 = edit("edtTel1", u"联系电话："_s, company.Tel);
    edtEmail1 = edit("edtEmail1", u"E-mail："_s, QString());
    chkFeedback1 = new QCheckBox(u"退出系统时请显示此反馈表单"_s, Body());
    chkFeedback1->setObjectName(u"chkFeedback1"_s);
    // setChecked emits toggled but not clicked, so loading the stored value here does not write it
    // back.
    chkFeedback1->setChecked(KeyValues().FeedbackPrompt());
    column->addWidget(chkFeedback1);
    // The switch is stored the moment it is clicked.
    connect(chkFeedback1, &QCheckBox::clicked, this, [](bool on) { KeyValues().SetFeedbackPrompt(on); });
    resize(620, 680);
}

// Centres the dialog on its screen's available area after the base class has handled the show;
// with no screen it stays where it is.
void TFeedbackFrm::showEvent(QShowEvent *event)
{
    TADlgFrm::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// The values go in the field order of the feedback record; newlines in the text box become CR LF.
Reports::RFeedback TFeedbackFrm::Feedback() const
{
    return {edtCompany1->text(),
            edtAddress1->text(),
            edtZip1->text(),
            edtLinkman1->text(),
            edtTel1->text(),
            edtEmail1->text(),
            Memo1->toPlainText().replace(u'\n', u"\r\n"_s)};
}

// Both outcomes end in done(Accepted); only the message differs.
void TFeedbackFrm::OkBtn1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString reply;
    const bool sent = Reports::SendText(Reports::FeedbackText(Feedback()), reply);
    QApplication::restoreOverrideCursor();
    Prompter().Message(TPrompter::Icon::Information, sent ? u":) 反馈成功！谢谢您的支持！"_s : Reports::FailureMessage(reply));
    done(Accepted);
}
