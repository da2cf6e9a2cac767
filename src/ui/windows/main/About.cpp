/*
 * Builds the about dialog: a painted banner carrying the application title, a form of selectable
 * facts about the product, its installation directory and its data source, and two buttons. Rows
 * are made by a small lambda that creates each labelled value. The installation-directory label is
 * kept as a member so that its link can be wired to OpenInstallDir, which hands the application
 * directory to the launcher. 确定 closes the dialog as accepted; 用户信息 opens the company information
 * editor over it.
 */
#include "ui/windows/main/About.h"
#include "app/Identity.h"
#include "app/Launcher.h"
#include "data/Database.h"
#include "ui/windows/settings/CompanyInfo.h"
#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Paints the 400 by 64 banner: a diagonal gradient between two fixed colors, with the application
// title in 22 px bold white.
QPixmap aboutPicture()
{
    QPixmap pix(400, 64);
    QPainter p(&pix);
    QLinearGradient g(0, 0, pix.width(), pix.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    // A new QPixmap's contents are undefined, so the gradient must cover the whole rectangle
    // before the text is drawn.
    p.fillRect(pix.rect(), g);
    QFont f = p.font();
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The rectangle is narrowed by 16 px on the left to give the title a margin; it is centred
    // vertically.
    p.drawText(pix.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ZoIdentity::AppTitle());
    return pix;
}
} // namespace

TaboutFrm::TaboutFrm(QWidget *parent) : TaFrm(parent)
{
    setObjectName(u"aboutFrm"_s);
    setWindowTitle(u"关于..."_s);
    SetPlacement(TPlacement::CentreOnMain);
    auto *column = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(aboutPicture());
    column->addWidget(picture);
    auto *rows = new QFormLayout;
    // Each value is selectable by mouse so the user can copy the version, code or path; the label
    // is returned so the caller can keep one.
    auto value = [this, rows](const char *name, const QString &caption, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addRow(caption, label);
        return label;
    };
    value("lblProduct1", u"产品名称:"_s, ZoIdentity::AppTitle());
    value("lblVersion1", u"产品版本:"_s, u"%1 %2"_s.arg(ZoIdentity::AppEdition(), ZoIdentity::AppBuild()));
    value("lblCode1", u"产品代码:"_s, ZoIdentity::AppProductCode());
    const QString dir = QCoreApplication::applicationDirPath();
    // The path is HTML-escaped because the label renders it as rich text; the href is never read,
    // since any click on the link calls OpenInstallDir.
    lblInstallDir1 = value("lblInstallDir1", u"安装路径:"_s, u"<a href=\"dir\">%1</a>"_s.arg(dir.toHtmlEscaped()));
    // Replaces the selectable-only flags set by the lambda so the link can also be clicked.
    lblInstallDir1->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lblInstallDir1->setCursor(Qt::PointingHandCursor);
    connect(lblInstallDir1, &QLabel::linkActivated, this, [this] { OpenInstallDir(); });
    value("lblDataSource1", u"数据地址:"_s, AppDatabase().DataSourceName());
    column->addLayout(rows);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *company = new QPushButton(u"用户信息"_s, this);
    company->setObjectName(u"btnCompany1"_s);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"OkBtn1"_s);
    ok->setDefault(true);
    buttons->addWidget(company);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(company, &QPushButton::clicked, this, [this] { TCompanyInfoFrm::Edit(true, this); });
}

void TaboutFrm::OpenInstallDir() { Launcher::OpenFile(QCoreApplication::applicationDirPath()); }
