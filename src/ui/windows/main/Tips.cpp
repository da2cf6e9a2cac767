/*
 * Builds the daily-tip dialog: a read-only tip text, 前一贴 and 后一贴 buttons, a switch for showing
 * tips at start-up, and 关闭 and 帮助 buttons. Both turn buttons call ShowTip, which fills the text
 * with what Tips::Pick returns for m_tips.
 */
#include "ui/windows/main/Tips.h"
#include "app/KeyValue.h"
#include "extras/Tips.h"
#include "ui/framework/forms/DialogBand.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTipsFrm::TTipsFrm(QWidget *parent) : TaFrm(parent)
{
    setObjectName(u"TipsFrm"_s);
    setWindowTitle(u"每日一贴"_s);
    SetPlacement(TPlacement::CentreOnMain);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    heading->addWidget(icon);
    auto *title = new QLabel(u"您知道吗？"_s, this);
    QFont bold = title->font();
    bold.setPixelSize(17);
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto *body = new QHBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body->addWidget(Memo1, 1);
    auto *turns = new QVBoxLayout;
    btnPrev1 = new QPushButton(u"前一贴"_s, this);
    btnPrev1->setObjectName(u"btnPrev1"_s);
    btnNext1 = new QPushButton(u"后一贴"_s, this);
    btnNext1->setObjectName(u"btnNext1"_s);
    turns->addWidget(btnPrev1);
    turns->addWidget(btnNext1);
    turns->addStretch();
    body->addLayout(turns);
    column->addLayout(body, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *bottom = new QHBoxLayout;
    chkShowTips1 = new QCheckBox(u"启动时显示每日一贴"_s, this);
    chkShowTips1->setObjectName(u"chkShowTips1"_s);
    // The switch starts from the stored DailyTipPrompt value; setChecked does not emit clicked, so
    // nothing is written back here.
    chkShowTips1->setChecked(KeyValues().DailyTipPrompt());
    bottom->addWidget(chkShowTips1, 1);
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"btnClose1"_s);
    auto *help = new QPushButton(u"帮助"_s, this);
    help->setObjectName(u"btnHelp1"_s);
    bottom->addWidget(close);
    bottom->addWidget(help);
    column->addLayout(bottom);

    connect(btnPrev1, &QPushButton::clicked, this, &TTipsFrm::ShowTip);
    connect(btnNext1, &QPushButton::clicked, this, &TTipsFrm::ShowTip);
    // The switch is stored the moment it is clicked.
    connect(chkShowTips1, &QCheckBox::clicked, this, [](bool on) { KeyValues().SetDailyTipPrompt(on); });
    // 关闭 ends the dialog as accepted.
    connect(close, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    resize(420, 260);
}

// The text is replaced each time. TipText reads back the tip currently shown.
void TTipsFrm::ShowTip() { Memo1->setPlainText(Tips::Pick(m_tips)); }

QString TTipsFrm::TipText() const { return Memo1->toPlainText(); }
