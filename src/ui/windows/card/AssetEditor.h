#pragma once
#include "ledger/Asset.h"
#include "ui/framework/forms/WinFrm.h"
#include <QHash>
#include <functional>

class QAction;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolBar;
class TAssetAccessoriesPanel;
class TAssetEditPanel;
class TAssetHistoryPanel;
class TEdit;
class TImageBox;
class TImpairmentFields;

// The card of one asset: a read-only view with its tool bar and tabs, and an
// edit face in which the asset is entered and checked. The card stores
// nothing itself: its opener hands it the operations to call.
class TAssetEditorFrm : public TWinFrm {
    Q_OBJECT
public:
    using THandler = std::function<bool(RAsset &)>;
    enum TTab { tabOther, tabAccessories, tabImages, tabModify, tabRepair, tabReduce, tabHistory };

    explicit TAssetEditorFrm(QWidget *parent = nullptr);
    ~TAssetEditorFrm() override;

    // Store, step back, step on, delete, dispose and reload. Unset, stepping
    // and reloading read the register directly; storing and disposing do nothing.
    THandler OnDone, OnPrev, OnNext, OnDrop, OnReduce, OnRefresh;

    void ViewAsset(const RAsset &asset);
    void EditAsset(const RAsset &asset);
    const RAsset &Asset() const { return m_asset; }
    bool Editing() const;

    // The commands of the view's tool bar and of the edit face.
    void NewClick();
    void EditClick();
    void DeleteClick();
    void PrevClick();
    void NextClick();
    void RefreshClick();
    void PrintClick();
    void OkClick();
    void CancelClick();

    TAssetEditPanel *EditPanel() const { return m_edit; }
    QTabBar *Tabs() const { return TabControl1; }
    // The page of a tab once it has been shown (nullptr before).
    QWidget *TabPage(TTab tab) const { return m_pages[tab]; }
    TAssetAccessoriesPanel *AccessoriesPanel() const;
    TImageBox *ImageBox() const;
    TAssetHistoryPanel *HistoryPanel() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildView(QWidget *page);
    void buildToolBar(QWidget *page);
    QWidget *buildOtherPage();
    QWidget *buildImagePage();
    QWidget *buildChangesPage();
    QWidget *buildDisposalPage();
    void showTab(int index);
    void fillOther();
    void step(const THandler &handler, int direction);
    bool callOr(const THandler &handler, RAsset &asset, int fetchDirection);
    // Saves the asset through OnDone with its rows of the other books, in one transaction.
    bool store(RAsset &asset);
    void resolveConflict(RAsset asset);

    RAsset m_asset;
    QStackedWidget *m_faces;
    QWidget *pnlView1;
    TAssetEditPanel *m_edit;
    QToolBar *ToolBar1;
    QTabBar *TabControl1;
    QStackedWidget *m_tabStack;
    QWidget *m_pages[7] = {};
    QHash<QString, TEdit *> m_viewEdits;        // by object name
    TImpairmentFields *m_bookView, *m_bookEdit; // 减值与期初
};
