/*
 * Runs a single help window and navigates help pages in it. theWindow holds a guarded pointer to
 * it; ShowPage creates the window on first use, places it beside the active window and brings it
 * forward. The window deletes itself on close and the pointer then reads null, so the next request
 * builds a new one. The browser does not follow links itself: local and relative links load in it
 * and other addresses go to the launcher. The contents list is filled by listPages from the help
 * folder, and selecting an item opens the path stored in it.
 */
#include "ui/windows/main/HelpViewer.h"
#include "app/Launcher.h"
#include "extras/HelpPages.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A function-local static guarded pointer, which becomes null by itself when the window is
// deleted.
QPointer<THelpFrm> &theWindow()
{
    static QPointer<THelpFrm> window;
    return window;
}
} // namespace

THelpFrm::THelpFrm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"HelpFrm"_s);
    setWindowTitle(u"帮助"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // The windows it explains (the lists, the card) stay on top: so does help, or it would open behind them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *column = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    column->addLayout(bar);
    // Creates a named button in the top bar.
    auto button = [this, bar](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    btnBack1 = button("btnBack1", u"后退"_s);
    btnForward1 = button("btnForward1", u"前进"_s);
    btnHome1 = button("btnHome1", u"目录"_s);
    bar->addStretch();

    auto *split = new QSplitter(this);
    column->addWidget(split, 1);
    auto *left = new QWidget(split);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    edtSearch1 = new QLineEdit(left);
    edtSearch1->setObjectName(u"edtSearch1"_s);
    edtSearch1->setPlaceholderText(u"搜索帮助"_s);
    btnSearch1 = new QPushButton(u"搜索"_s, left);
    btnSearch1->setObjectName(u"btnSearch1"_s);
    searchRow->addWidget(edtSearch1, 1);
    searchRow->addWidget(btnSearch1);
    leftColumn->addLayout(searchRow);
    leftColumn->addWidget(new QLabel(u"目录"_s, left));
    lstTopics1 = new QListWidget(left);
    lstTopics1->setObjectName(u"lstTopics1"_s);
    leftColumn->addWidget(lstTopics1, 1);
    Browser1 = new QTextBrowser(split);
    Browser1->setObjectName(u"Browser1"_s);
    Browser1->setOpenLinks(false); // pages here, other addresses in the browser
    // Index 1 is the browser, which takes the larger share of the width.
    split->setStretchFactor(1, 3);

    connect(btnBack1, &QPushButton::clicked, Browser1, &QTextBrowser::backward);
    connect(btnForward1, &QPushButton::clicked, Browser1, &QTextBrowser::forward);
    // The back and forward buttons follow the browser's history; the signals fire only on change,
    // so the buttons start disabled.
    connect(Browser1, &QTextBrowser::backwardAvailable, btnBack1, &QPushButton::setEnabled);
    connect(Browser1, &QTextBrowser::forwardAvailable, btnForward1, &QPushButton::setEnabled);
    // 目录 opens index.htm in the help folder.
    connect(btnHome1, &QPushButton::clicked, this, [this] { Open(QDir(HelpPages::Folder()).filePath(u"index.htm"_s)); });
    connect(btnSearch1, &QPushButton::clicked, this, &THelpFrm::Search);
    connect(edtSearch1, &QLineEdit::returnPressed, this, &THelpFrm::Search);
    // The item can be null, e.g. when the list is cleared, so only a real item opens its stored
    // path.
    connect(lstTopics1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            Open(item->data(Qt::UserRole).toString());
    });
    // A relative link is resolved against the current page, so "b.htm" clicked on ".../help/a.htm"
    // loads ".../help/b.htm".
    connect(Browser1, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative())
            Browser1->setSource(Browser1->source().resolved(url));
        else
            Launcher::OpenAddress(url.toString());
    });
    btnBack1->setEnabled(false);
    btnForward1->setEnabled(false);
    // An empty query lists every page.
    listPages(QString());
    resize(820, 560);
}

THelpFrm *THelpFrm::Instance() { return theWindow(); }

// Beside the window it explains, on the side with more room, within the screen.
static void placeBeside(QWidget *help, const QWidget *explained)
{
    // The screen of the window being explained, or the primary screen when no window is active.
    const QScreen *screen = explained ? explained->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window is first shrunk to fit the available area of that screen.
    const QSize size = help->size().boundedTo(room.size());
    help->resize(size);
    // Centred on the screen when there is no window to explain.
    QPoint at = room.center() - QPoint(size.width() / 2, size.height() / 2);
    if (explained) {
        const QRect r = explained->frameGeometry();
        // Spare width on each side; the help goes just right of the explained window when the
        // right has at least as much room, otherwise just left of it, aligned with its top.
        const int right = room.right() - r.right(), left = r.left() - room.left();
        at = QPoint(right >= left ? r.right() + 1 : r.left() - size.width(), r.top());
    }
    // Clamped into the screen: with an area 1920 wide from 0 and a width of 820, x stays between 0
    // and 1100.
    at.setX(qBound(room.left(), at.x(), room.right() + 1 - size.width()));
    at.setY(qBound(room.top(), at.y(), room.bottom() + 1 - size.height()));
    help->move(at);
}

THelpFrm *THelpFrm::ShowPage(const QString &page)
{
    // The active window is read before help is created or shown, while it is still the window the
    // user was in.
    QWidget *explained = QApplication::activeWindow();
    if (!theWindow()) {
        theWindow() = new THelpFrm;
        // Placement happens only on creation, so later requests leave the window where the user
        // put it.
        placeBeside(theWindow(), explained);
    }
    THelpFrm *w = theWindow();
    w->Open(page);
    // The program's own windows stay on top of others; help comes in front of them.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void THelpFrm::Open(const QString &page)
{
    // The page becomes an absolute file URL; setSource runs only for a different page, so showing
    // the current page again does not load it again.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    if (Browser1->source() != url)
        Browser1->setSource(url);
}

QString THelpFrm::CurrentPage() const { return Browser1->source().toLocalFile(); }

void THelpFrm::Search() { listPages(edtSearch1->text()); }

void THelpFrm::listPages(const QString &query)
{
    // Blocking the list's signals keeps clearing and refilling it from opening a page.
    const QSignalBlocker quiet(lstTopics1);
    lstTopics1->clear();
    const QString folder = HelpPages::Folder();
    // A blank or whitespace-only query lists every page; anything else is a search.
    const QList<HelpPages::RPage> pages = query.trimmed().isEmpty() ? HelpPages::List(folder) : HelpPages::Search(folder, query);
    for (const HelpPages::RPage &page : pages) {
        auto *item = new QListWidgetItem(page.Title, lstTopics1);
        item->setData(Qt::UserRole, page.Path);
    }
    // With no match, a single message item appears; it holds no path.
    if (pages.isEmpty() && !query.trimmed().isEmpty())
        new QListWidgetItem(u"没有找到包含“%1”的帮助页面"_s.arg(query.trimmed()), lstTopics1);
}
