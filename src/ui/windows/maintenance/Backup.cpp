/*
 * Shows the backup settings and runs a backup or a restore at once. The constructor builds the
 * plan, directory and keep-count controls and fills them from Backup::ReadSettings; CheckInput
 * writes them back with Backup::WriteSettings. Both actions go through showFailure, which turns an
 * EZoError into a message. A backup also runs on a worker thread through runAside, while a restore
 * runs on the calling thread. After a successful restore m_restored is set and the dialog closes.
 */
#include "ui/windows/maintenance/Backup.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "maintenance/Backup.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/windows/maintenance/DirPicker.h"
#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

QPixmap sidePicture()
{
    // Every pixel is painted by fillRect below, so the pixmap needs no initial fill.
    QPixmap pix(96, 200);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, pix.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    p.fillRect(pix.rect(), g);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(24, 60, 48, 64, 6, 6); // a disk
    p.drawLine(34, 76, 62, 76);
    return pix;
}

// Runs the work on a worker thread while the window keeps painting; its error is raised here.
void runAside(const std::function<void()> &work)
{
    // The worker writes this by reference; it is read only after the loop has seen the future
    // finish.
    std::exception_ptr error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFuture<void> f = QtConcurrent::run([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Waits at most 50 ms per round and holds back user input, so the dialog keeps repainting but
    // cannot be used during the backup.
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    QApplication::restoreOverrideCursor();
    // The worker's exception is raised again on the calling thread, where showFailure can catch
    // it.
    if (error)
        std::rethrow_exception(error);
}

// Shows a failure as the dialog does: "\r\n" and the message, as information.
void showFailure(const std::function<void()> &work, const QString &success)
{
    try {
        work();
        Prompter().Message(TPrompter::Icon::Information, success);
    } catch (const EAbort &) {
    } catch (const EZoError &e) {
        // An EZoError is shown after a leading line break. EAbort ends silently with neither
        // message, and other exception types leave the function.
        Prompter().Message(TPrompter::Icon::Information, u"\r\n"_s + e.Message());
    }
}

} // namespace

TFrmBackup::TFrmBackup(QWidget *parent) : TADlgFrm(parent)
{
    setObjectName(u"FrmBackup"_s);
    setWindowTitle(u"备份设置与恢复"_s);
    resize(520, 330);
    auto *h = new QHBoxLayout(Body());
    auto *picture = new QLabel(Body());
    picture->setPixmap(sidePicture());
    h->addWidget(picture, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    h->addLayout(v, 1);

    auto *plan = new QGroupBox(u"备份计划"_s, Body());
    plan->setObjectName(u"gbPlan1"_s);
    auto *pv = new QVBoxLayout(plan);
    rgPlan1 = new QButtonGroup(this);
    const QStringList plans = {u"不备份"_s, u"每次系统退出时备份"_s, u"每周星期一备份"_s, u"每月一号备份"_s};
    for (int i = 0; i < plans.size(); ++i) {
        auto *b = new QRadioButton(plans[i], plan);
        b->setObjectName(u"rbPlan%1"_s.arg(i));
        // The button id equals the index in plans, so the stored TypeId selects the button and
        // checkedId() gives it back.
        rgPlan1->addButton(b, i);
        pv->addWidget(b);
    }
    v->addWidget(plan);

    auto *dirBox = new QGroupBox(u"备份目录"_s, Body());
    auto *dv = new QVBoxLayout(dirBox);
    auto *dirRow = new QHBoxLayout;
    edtBackDir1 = new QLineEdit(dirBox);
    edtBackDir1->setObjectName(u"edtBackDir1"_s);
    btnBrowse1 = new QPushButton(u"..."_s, dirBox);
    btnBrowse1->setObjectName(u"btnBrowse1"_s);
    btnBrowse1->setFixedWidth(32);
    dirRow->addWidget(edtBackDir1);
    dirRow->addWidget(btnBrowse1);
    dv->addLayout(dirRow);
    // On the server back end the client program pg_dump writes the file here, not on the server.
    lblDirNote1 = new QLabel(AppDatabase().IsServerBackEnd()
                                 ? u"注意：备份文件写在运行本程序的这台电脑上(不在数据库服务器上), 这里指的是本机的目录."_s
                                 : u"注意：这里指的是数据库所在机器的目录."_s,
                             dirBox);
    lblDirNote1->setObjectName(u"lblDirNote1"_s);
    lblDirNote1->setWordWrap(true);
    dv->addWidget(lblDirNote1);
    auto *keepRow = new QHBoxLayout;
    keepRow->addWidget(new QLabel(u"自动备份保留最新的"_s, dirBox));
    edtKeep1 = new QSpinBox(dirBox);
    edtKeep1->setObjectName(u"edtKeep1"_s);
    // QSpinBox clamps setValue into this range, so a stored keep count of 0 shows as 1 and is
    // written back as 1.
    edtKeep1->setRange(1, 9999);
    keepRow->addWidget(edtKeep1);
    keepRow->addWidget(new QLabel(u"份, 更早的自动删除"_s, dirBox));
    keepRow->addStretch();
    dv->addLayout(keepRow);
    v->addWidget(dirBox);

    auto *actions = new QHBoxLayout;
    btnRestore1 = new QPushButton(u"恢复"_s, Body());
    btnRestore1->setObjectName(u"btnRestore1"_s);
    btnBackup1 = new QPushButton(u"备份"_s, Body());
    btnBackup1->setObjectName(u"btnBackup1"_s);
    for (QPushButton *b : {btnRestore1, btnBackup1})
        b->setAutoDefault(false);
    actions->addWidget(btnRestore1);
    actions->addWidget(btnBackup1);
    actions->addStretch();
    v->addLayout(actions);

    const Backup::RBackupSettings s = Backup::ReadSettings();
    // An unknown TypeId, for example -1 or 7, has no button and falls back to plan 0.
    if (QAbstractButton *b = rgPlan1->button(s.TypeId))
        b->setChecked(true);
    else
        rgPlan1->button(0)->setChecked(true);
    edtBackDir1->setText(s.BackDir);
    edtKeep1->setValue(s.Keep);

    connect(btnBrowse1, &QPushButton::clicked, this,
            [this] { edtBackDir1->setText(TDirPickerFrm::PickDirectory(edtBackDir1->text(), this)); });
    connect(btnBackup1, &QPushButton::clicked, this, [this] { BackupNow(); });
    connect(btnRestore1, &QPushButton::clicked, this, [this] { RestoreNow(); });
}

QString TFrmBackup::directory() const { return edtBackDir1->text().trimmed(); }

bool TFrmBackup::CheckInput()
{
    try {
        // Writes the plan id, the trimmed directory and the keep count; an EZoError from the write
        // keeps the dialog open.
        Backup::WriteSettings({rgPlan1->checkedId(), directory(), edtKeep1->value()});
        return true;
    } catch (const EZoError &e) {
        Prompter().Message(TPrompter::Icon::Information, u"\r\n"_s + e.Message() + u'\t');
        return false;
    }
}

void TFrmBackup::BackupNow()
{
    // With an empty directory, the suggested name is built in the home directory from today's
    // date.
    const QString suggested = Backup::AutoFileName(directory().isEmpty() ? QDir::homePath() : directory(), QDate::currentDate());
    const QString file = Prompter().FileName(true, u"备份"_s, u"备份文件(*.bak);;所有文件(*)"_s, suggested);
    if (file.isEmpty())
        return;
    // A name without a suffix gets ".bak": "ledger" becomes "ledger.bak", while "ledger.old" is
    // kept as is.
    const QString target = QFileInfo(file).suffix().isEmpty() ? file + u".bak"_s : file;
    showFailure([&] { runAside([&] { Backup::BackupTo(target); }); }, u"\r\n备份操作执行成功!"_s);
}

void TFrmBackup::RestoreNow()
{
    const QString file = Prompter().FileName(false, u"恢复"_s, u"备份文件(*.bak);;所有文件(*)"_s, directory());
    if (file.isEmpty() || !Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n您确定要进行数据恢复操作吗?\t"_s))
        return;
    showFailure(
        [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor even when RestoreFrom throws.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            Backup::RestoreFrom(file);
            // Set only when RestoreFrom returned, so a failed or aborted restore leaves the dialog
            // open.
            m_restored = true;
        },
        u"\r\n恢复操作执行成功!"_s);
    if (m_restored)
        done(Rejected); // the settings shown belong to the replaced ledger
}
