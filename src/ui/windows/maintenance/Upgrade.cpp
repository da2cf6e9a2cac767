/*
 * Builds a two-page dialog over one TUpgradeSet, which is loaded from storage when the dialog is
 * built. The upgrade page picks an older version in a combo box and runs its SQL script with a
 * progress bar, then records success and closes. The editor page lists the versions beside the
 * script text. Text is copied back into the set's current record when the editor loses focus and
 * before each action, and OK commits everything with ApplyChanges. The hidden 设置 button opens a
 * second dialog in editor mode and reloads the lists once that dialog is accepted.
 */
#include "ui/windows/maintenance/Upgrade.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "ui/framework/application/Boundary.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Buttons are not auto-default, so pressing Enter in the combo box or the script editor never
// presses one.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Draws a 72×72 disc with a white upward arrow. It is the picture whose double clicks reveal the
// 设置 button.
QPixmap upgradePicture()
{
    QPixmap pix(72, 72);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.setPen(Qt::NoPen);
    p.drawEllipse(pix.rect().adjusted(2, 2, -2, -2));
    p.setBrush(Qt::white);
    p.drawPolygon(
        QPolygon({QPoint(36, 14), QPoint(56, 38), QPoint(44, 38), QPoint(44, 58), QPoint(28, 58), QPoint(28, 38), QPoint(16, 38)}));
    return pix;
}

// Every message in this window uses the information icon, including the success reports.
void plainMessage(const QString &text) { Prompter().Message(TPrompter::Icon::Information, text); }

} // namespace

TDBUpgradeFrm::TDBUpgradeFrm(TMode mode, const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"DBUpgradeFrm"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages);
    Pages->addWidget(buildUpgradePage());
    Pages->addWidget(buildEditorPage());
    // Reload must come before fillVersionLists, which reads the version names from m_set.
    m_set.Reload();
    fillVersionLists();
    if (mode == TMode::Upgrade) {
        setWindowTitle(u"数据升级"_s);
        Pages->setCurrentIndex(0);
        resize(460, 260);
    } else {
        setWindowTitle(u"升级配置"_s);
        setSizeGripEnabled(true);
        Pages->setCurrentIndex(1);
        resize(900, 600);
        // Selects the row whose text equals `version` exactly. When `version` is empty or not
        // found, row 0 is selected, or -1 if there are no versions.
        const QList<QListWidgetItem *> found = lstVersions2->findItems(version, Qt::MatchExactly);
        lstVersions2->setCurrentRow(version.isEmpty() || found.isEmpty() ? (lstVersions2->count() > 0 ? 0 : -1)
                                                                         : lstVersions2->row(found.first()));
    }
    // Runs in both modes so that the editor's read-only state and the button enables match the
    // selection, even when no row is current.
    selectVersion();
}

QWidget *TDBUpgradeFrm::buildUpgradePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tsUpgrade1"_s);
    auto *h = new QHBoxLayout(page);
    imgUpgrade1 = new QLabel(page);
    imgUpgrade1->setObjectName(u"imgUpgrade1"_s);
    imgUpgrade1->setPixmap(upgradePicture());
    imgUpgrade1->installEventFilter(this);
    h->addWidget(imgUpgrade1, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    h->addLayout(v, 1);
    v->addWidget(new QLabel(u"请选择原版本："_s, page));
    auto *row = new QHBoxLayout;
    cmbVersion1 = new QComboBox(page);
    cmbVersion1->setObjectName(u"cmbVersion1"_s);
    btnSetup1 = makeButton(page, u"btnSetup1"_s, u"设置"_s);
    // Stays hidden until the picture has been double-clicked three times; see eventFilter.
    btnSetup1->hide();
    row->addWidget(cmbVersion1, 1);
    row->addWidget(btnSetup1);
    v->addLayout(row);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    v->addWidget(ProgressBar1);
    auto *warning = new QLabel(u"注意！数据升级将会删除当前的数据。"_s, page);
    warning->setStyleSheet(u"color: #c00000;"_s);
    v->addWidget(warning);
    v->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk1 = makeButton(page, u"btnOk1"_s, u"确定"_s);
    btnCancel1 = makeButton(page, u"btnCancel1"_s, u"取消"_s);
    buttons->addWidget(btnOk1);
    buttons->addWidget(btnCancel1);
    v->addLayout(buttons);
    // OK is enabled only while a version is chosen. fillVersionLists starts the combo at -1 with
    // OK disabled.
    connect(cmbVersion1, &QComboBox::currentIndexChanged, this, [this] { btnOk1->setEnabled(cmbVersion1->currentIndex() >= 0); });
    Boundary::Connect(btnOk1, &QPushButton::clicked, this, [this] { RunUpgrade(); });
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetup1, &QPushButton::clicked, this, [this] { openEditor(); });
    return page;
}

QWidget *TDBUpgradeFrm::buildEditorPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tsEditor1"_s);
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"版本"_s, page));
    lstVersions2 = new QListWidget(page);
    lstVersions2->setObjectName(u"lstVersions2"_s);
    lstVersions2->setMaximumWidth(200);
    lstVersions2->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(lstVersions2);
    h->addLayout(left);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"SQL脚本(SQLite 旧账套第一行填文件名,PostgreSQL第一行填数据库名,//注释,msg:信息,cnf:询问)"_s, page));
    memScript2 = new QPlainTextEdit(page);
    memScript2->setObjectName(u"memScript2"_s);
    memScript2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter catches focus leaving the script editor and stores the text into the current
    // version.
    memScript2->installEventFilter(this);
    right->addWidget(memScript2);
    auto *buttons = new QHBoxLayout;
    btnAdd2 = makeButton(page, u"btnAdd2"_s, u"新增"_s);
    btnRename2 = makeButton(page, u"btnRename2"_s, u"重命名"_s);
    btnDelete2 = makeButton(page, u"btnDelete2"_s, u"删除"_s);
    btnTest2 = makeButton(page, u"btnTest2"_s, u"测试"_s);
    btnOk2 = makeButton(page, u"btnOk2"_s, u"确定"_s);
    btnCancel2 = makeButton(page, u"btnCancel2"_s, u"取消"_s);
    for (QPushButton *b : {btnAdd2, btnRename2, btnDelete2, btnTest2})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk2);
    buttons->addWidget(btnCancel2);
    right->addLayout(buttons);
    h->addLayout(right, 1);

    auto *menu = new QMenu(lstVersions2);
    connect(menu->addAction(u"新增"_s), &QAction::triggered, this, [this] { AddVersion(); });
    menu->addSeparator();
    connect(menu->addAction(u"重命名"_s), &QAction::triggered, this, [this] { RenameVersion(); });
    connect(menu->addAction(u"删除"_s), &QAction::triggered, this, [this] { DeleteVersion(); });
    connect(lstVersions2, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &p) { menu->popup(lstVersions2->viewport()->mapToGlobal(p)); });
    connect(lstVersions2, &QListWidget::currentRowChanged, this, [this] { selectVersion(); });
    // Test is enabled only when a version row is current and the script is not empty.
    connect(memScript2, &QPlainTextEdit::textChanged, this,
            [this] { btnTest2->setEnabled(lstVersions2->currentItem() && !memScript2->toPlainText().isEmpty()); });
    connect(btnAdd2, &QPushButton::clicked, this, [this] { AddVersion(); });
    connect(btnRename2, &QPushButton::clicked, this, [this] { RenameVersion(); });
    connect(btnDelete2, &QPushButton::clicked, this, [this] { DeleteVersion(); });
    Boundary::Connect(btnTest2, &QPushButton::clicked, this, [this] { TestScript(); });
    Boundary::Connect(btnOk2, &QPushButton::clicked, this, [this] { SaveScripts(); });
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

bool TDBUpgradeFrm::eventFilter(QObject *watched, QEvent *event)
{
    // m_doubleClicks is never reset, so the third double click and every later one show the button
    // for the life of the dialog.
    if (watched == imgUpgrade1 && event->type() == QEvent::MouseButtonDblClick && ++m_doubleClicks >= 3)
        btnSetup1->show();
    if (watched == memScript2 && event->type() == QEvent::FocusOut)
        storeScript();
    // Events are only observed here; every event still goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void TDBUpgradeFrm::fillVersionLists()
{
    const QStringList versions = m_set.Versions();
    cmbVersion1->clear();
    cmbVersion1->addItems(versions);
    // No version is preselected, so the user must choose one before OK is enabled.
    cmbVersion1->setCurrentIndex(-1);
    btnOk1->setEnabled(false);
    lstVersions2->clear();
    lstVersions2->addItems(versions);
}

void TDBUpgradeFrm::selectVersion()
{
    QListWidgetItem *item = lstVersions2->currentItem();
    // FindVersion both tests the name and makes that record m_set.Current(), which the next lines
    // read.
    const bool chosen = item && m_set.FindVersion(item->text());
    // Signals are blocked so loading text does not fire the textChanged handler; btnTest2 is set
    // explicitly below instead.
    memScript2->blockSignals(true);
    memScript2->setPlainText(chosen ? m_set.Current().SqlText : QString());
    memScript2->blockSignals(false);
    memScript2->setReadOnly(!chosen);
    QPalette pal = memScript2->palette();
    // When no version is chosen, the read-only editor takes the button background colour as a
    // visual cue.
    pal.setColor(QPalette::Base, chosen ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    memScript2->setPalette(pal);
    btnRename2->setEnabled(chosen);
    btnDelete2->setEnabled(chosen);
    btnTest2->setEnabled(chosen && !memScript2->toPlainText().isEmpty());
}

void TDBUpgradeFrm::storeScript()
{
    QListWidgetItem *item = lstVersions2->currentItem();
    // Nothing is stored unless the current row still matches a version record.
    if (item && m_set.FindVersion(item->text()))
        m_set.Current().SqlText = memScript2->toPlainText().replace(u'\n', u"\r\n"_s); // stored lines end in CR LF
}

QString TDBUpgradeFrm::askVersionName(const QString &title, const QString &current)
{
    // A cancelled prompt gives an empty string, the same as a blank name, and callers treat both
    // as "do nothing".
    return Prompter().Text(title, u"版本代号 "_s, current).value_or(QString()).trimmed();
}

void TDBUpgradeFrm::AddVersion()
{
    // The script of the row being left is stored before the new row becomes current and the editor
    // is reloaded.
    storeScript();
    const QString name = askVersionName(u"新增"_s, QString());
    if (name.isEmpty())
        return;
    m_set.Append(name);
    lstVersions2->addItem(name);
    // Making the new row current fires currentRowChanged, so selectVersion loads the new version's
    // empty script.
    lstVersions2->setCurrentRow(lstVersions2->count() - 1);
}

void TDBUpgradeFrm::RenameVersion()
{
    QListWidgetItem *item = lstVersions2->currentItem();
    if (!item || !m_set.FindVersion(item->text()))
        return;
    storeScript();
    const QString name = askVersionName(u"重命名"_s, item->text());
    // FindVersion runs again after the prompt so that Current() is the record for this row when
    // the new name is written.
    if (name.isEmpty() || !m_set.FindVersion(item->text()))
        return;
    m_set.Current().Version = name;
    item->setText(name);
}

void TDBUpgradeFrm::DeleteVersion()
{
    QListWidgetItem *item = lstVersions2->currentItem();
    if (!item || !m_set.FindVersion(item->text()))
        return;
    // MarkDeleted acts on the record that FindVersion has just made current.
    m_set.MarkDeleted();
    delete lstVersions2->takeItem(lstVersions2->row(item));
    // The editor and buttons are refreshed for whichever row the list makes current after the
    // removal.
    selectVersion();
}

void TDBUpgradeFrm::TestScript()
{
    if (!lstVersions2->currentItem()) {
        plainMessage(u"必须选择一个版本"_s);
        return;
    }
    storeScript();
    // The success message is shown only when RunScript returns.
    Upgrade::RunScript(m_set.Current().SqlText);
    plainMessage(u"\r\nOK! 测试成功!!!"_s);
}

void TDBUpgradeFrm::SaveScripts()
{
    storeScript();
    // This is the only place ApplyChanges is called; Cancel rejects the dialog without it.
    m_set.ApplyChanges();
    plainMessage(u"保存成功"_s);
    accept();
}

void TDBUpgradeFrm::RunUpgrade()
{
    if (cmbVersion1->currentIndex() < 0) {
        plainMessage(u"必须选择升级方式"_s);
        return;
    }
    if (!m_set.FindVersion(cmbVersion1->currentText())) {
        plainMessage(u"没有定位到该版本记录"_s);
        return;
    }
    Upgrade::RunScript(m_set.Current().SqlText, [this](int line, int count) {
        ProgressBar1->setMaximum(count);
        ProgressBar1->setValue(line);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The flag is set only after RunScript returns, so ShowUpgrade reports true only for a run
    // that completed.
    m_upgraded = true;
    plainMessage(u"\r\n恭喜! 数据库升级成功,软件将重新启动!"_s);
    accept();
}

void TDBUpgradeFrm::openEditor()
{
    // The chosen name is kept so it can be reselected after reloading. If it was renamed or
    // deleted, findText gives -1, which leaves no selection and OK disabled.
    const QString chosen = cmbVersion1->currentText();
    // The nested editor works on its own TUpgradeSet; if it is cancelled, this dialog's lists are
    // left as they are.
    if (ShowScriptEditor(chosen, this) != Accepted)
        return;
    QThread::msleep(100);
    // The set is reloaded to pick up what the nested editor saved.
    m_set.Reload();
    fillVersionLists();
    cmbVersion1->setCurrentIndex(cmbVersion1->findText(chosen));
}

bool TDBUpgradeFrm::ShowUpgrade(QWidget *parent)
{
    TDBUpgradeFrm frm(TMode::Upgrade, QString(), parent);
    frm.exec();
    return frm.Upgraded();
}

int TDBUpgradeFrm::ShowScriptEditor(const QString &version, QWidget *parent)
{
    TDBUpgradeFrm frm(TMode::Editor, version, parent);
    frm.setWindowState(frm.windowState() | Qt::WindowMaximized);
    return frm.exec();
}
