#pragma once
#include "reportengine/ReportModel.h"
#include "ui/reportdesigner/ReportDesignCommands.h"
#include <QDialog>
#include <functional>
#include <utility>

class TRep;
class TReportCanvas;
class QMenu;
class TReportPropertyTable;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QUndoStack;

// The visual designer of one template: palette of bands and items, the page
// with its bands, the property table, the structure tree and the data fields
// that can be dragged onto a band. Saving goes to the template store.
class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TReportDesigner(TRep &rep, QWidget *parent = nullptr);
    ~TReportDesigner() override;

    const TRptReport &Report() const { return m_report; }
    QUndoStack *UndoStack() const { return m_undo; }
    TReportCanvas *Canvas() const { return m_canvas; }

    // Commands (also on the tool bar).
    void AddBand(TRptBandKind kind);
    void AddItem(TRptItemKind kind);
    void AddFieldText(int band, double x, double y, const QString &text);
    void DeleteSelection();
    void CopySelection();
    void CutSelection();
    void Paste();
    void MoveSelection(double dx, double dy, double dw, double dh);
    // Moves the selected items into band `band`, shifted by (dx, dy) mm.
    void MoveSelectionToBand(int band, double dx, double dy);
    void BringToFront();
    void SendToBack();
    // Moves the selected band one place up (step -1) or down (step 1).
    void MoveBand(int step);
    // Reads a PNG, JPEG, BMP or SVG file into the selected picture item; an empty path asks for the file.
    void LoadPicture(QString path = QString());
    // Shows the property pane with its first value cell focused.
    void ShowProperties();
    void Align(TAlignCommand::Mode mode);
    void Distribute(Qt::Orientation orientation);
    void ResizeBand(int band, double height);
    // Deletes the bands of the selection (bands or items in them) with their items.
    void DeleteBands();
    // Turns the field references of the selected texts into totals: "Sum", "Count", "Avg", "Min", "Max".
    void WrapInAggregate(const QString &function);
    void SetProperty(const TRptRef &ref, const QString &property, const QVariant &value);
    void OpenFile();
    void Save();
    void SaveAs();
    void Preview();
    // Esc and the window's close button: with unsaved edits asks whether to save them first.
    void reject() override;

private:
    // True when the designer may close: nothing unsaved, saved now, or the edits discarded.
    bool confirmClose();
    QToolBar *buildFileBar();
    QToolBar *buildLayoutBar();
    QWidget *buildPanes();
    QAction *toolAction(QToolBar *bar, const QString &name, const QString &text, std::function<void()> slot, const QKeySequence &key = {});
    QToolButton *addMenuButton(QToolBar *bar, const QString &name, const QString &text);
    void apply(const TRptReport &report);
    void push(QUndoCommand *command);
    // Pushes the command, then selects the items it moved (their places after it).
    void pushSelectingMoved(TReportDesignCommand *command, QList<TRptRef> moved);
    void refreshTree();
    void refreshProperties();
    void fillDataTree();
    void propertiesEdited(const QList<std::pair<QString, QVariant>> &changes);
    void buildContextMenu(QToolBar *fileBar);
    // The band the user works on: the first of the selection, -1 without one.
    int selectedBand() const;
    int targetBand() const;
    TReportDesignCommand::TApply applier();

    TRep &m_rep;
    TRptReport m_report;
    QUndoStack *m_undo;
    TReportCanvas *m_canvas;
    QTreeWidget *m_structure;
    QTreeWidget *m_data;
    TReportPropertyTable *m_props;
    QMenu *m_contextMenu = nullptr;
};
