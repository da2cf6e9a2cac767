#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

// The program's own help window: the contents and a search on the left, the
// page on the right, back and forward. One window serves every help request,
// so help needs no web browser.
class THelpFrm : public QWidget {
    Q_OBJECT
public:
    explicit THelpFrm(QWidget *parent = nullptr);
    // Shows `page` in the one help window, creating and raising it as needed.
    static THelpFrm *ShowPage(const QString &page);
    // The help window when one is open.
    static THelpFrm *Instance();

    void Open(const QString &page);
    QString CurrentPage() const;
    // Lists the pages that hold every word of the search box; all pages for an empty box.
    void Search();

private:
    void listPages(const QString &query);

    QListWidget *lstTopics1;
    QLineEdit *edtSearch1;
    QPushButton *btnSearch1, *btnBack1, *btnForward1, *btnHome1;
    QTextBrowser *Browser1;
};
