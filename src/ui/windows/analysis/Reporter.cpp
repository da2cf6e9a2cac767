/*
 * Provides the print menu dialog and the Qt windows behind the program's report front end.
 * TReporterFrm lists a TPrintMenu's entries, offers toolbar commands that are enabled only when
 * the menu allows design, and previews the chosen entry from a button or a double-click.
 * TReportWindows implements TReportFrontEnd by opening the preview, the designer or a modal
 * TReporterFrm over the active window, and InstallReportWindows registers it.
 */
#include "ui/windows/analysis/Reporter.h"
#include "app/ReportFrontEnd.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPreview.h"
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

TReporterFrm::TReporterFrm(TPrintMenu &menu, QWidget *parent) : TaFrm(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("ReporterFrm"));
    setWindowTitle(QStringLiteral("打印"));
    auto *bar = new QToolBar(this);
    auto add = [&](const QString &name, const QString &text, void (TPrintMenu::*command)()) {
        QAction *a = bar->addAction(text, this, [this, command] { run(command); });
        a->setObjectName(name);
        // CanDesign is read once here; a later change to the menu does not enable or disable the
        // actions.
        a->setEnabled(m_menu.CanDesign());
    };
    add(QStringLiteral("btnNew"), QStringLiteral("新建"), &TPrintMenu::New);
    add(QStringLiteral("btnDelete"), QStringLiteral("删除"), &TPrintMenu::Delete);
    add(QStringLiteral("btnRename"), QStringLiteral("重命名"), &TPrintMenu::Rename);
    add(QStringLiteral("btnDesign"), QStringLiteral("设计"), &TPrintMenu::Design);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstReports"));
    auto *preview = new QPushButton(QStringLiteral("预览"), this);
    preview->setObjectName(QStringLiteral("btnPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择一种打印样式"), this));
    layout->addWidget(bar);
    layout->addWidget(m_list);
    layout->addWidget(preview);
    // The selection is set before Preview so it previews the highlighted row; the menu closes only
    // when Preview returns true and otherwise stays open.
    auto doPreview = [this] {
        m_menu.SetSelected(m_list->currentRow());
        if (m_menu.Preview())
            accept();
    };
    connect(preview, &QPushButton::clicked, this, doPreview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, doPreview);
    refill();
    resize(300, 360);
}

void TReporterFrm::refill()
{
    m_list->clear();
    for (const TPrintMenu::TEntry &e : m_menu.Entries()) {
        auto *item = new QListWidgetItem(e.Title, m_list);
        // Each item keeps the entry's Id under Qt::UserRole beside its title.
        item->setData(Qt::UserRole, e.Id);
    }
    m_list->setCurrentRow(m_menu.Selected());
}

void TReporterFrm::run(void (TPrintMenu::*command)())
{
    m_menu.SetSelected(m_list->currentRow());
    (m_menu.*command)();
    refill();
}

void TReporterFrm::PlaceAtPointer()
{
    // screenAt returns null when the pointer lies on no screen, so the primary screen stands in
    // for the bounds.
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // frameGeometry's size includes the window frame, so PrintMenuPosition fits the whole window,
    // not just its client area, inside the screen.
    move(PrintMenuPosition(screen->geometry(), frameGeometry().size(), QCursor::pos()));
}

void TReporterFrm::showEvent(QShowEvent *event)
{
    // The base form's handling runs first, and the move afterwards has the last word on where the
    // menu appears.
    TaFrm::showEvent(event);
    PlaceAtPointer();
}

namespace {
class TReportWindows : public TReportFrontEnd {
public:
    void Preview(TRep &, const TRptDocument &document) override
    {
        TReportPreview preview(document, QApplication::activeWindow());
        preview.exec();
    }
    void Design(TRep &rep) override
    {
        // Stay-on-top windows would cover the designer: they step back while it is open.
        QList<QWidget *> onTop;
        // Only visible windows carrying the hint are collected. Changing a window flag hides a
        // visible widget in Qt, so each one is shown again at once.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
                onTop.append(w);
                w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
                w->show();
            }
        // TRestore's destructor puts the hint back and shows each window again when Design
        // returns, whether normally or by an exception out of exec.
        struct TRestore {
            QList<QWidget *> &list;
            ~TRestore()
            {
                for (QWidget *w : list) {
                    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
                    w->show();
                }
            }
        } restore{onTop};
        // exec blocks until the designer closes, and only then does `restore` go out of scope.
        TReportDesigner designer(rep, QApplication::activeWindow());
        designer.exec();
    }
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        // The dialog lives on the stack for the length of exec; its showEvent places it at the
        // pointer.
        TReporterFrm frm(menu, QApplication::activeWindow());
        frm.exec();
    }
};
} // namespace

// The new TReportWindows is handed over in a unique_ptr, so the front end owns it from then on.
void InstallReportWindows() { SetReportFrontEnd(std::make_unique<TReportWindows>()); }
