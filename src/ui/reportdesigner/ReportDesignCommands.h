#pragma once
#include "reportengine/ReportModel.h"
#include <QUndoCommand>
#include <functional>

// The designer's edits. Each command keeps the template before and after its
// edit, so undo and redo just put one of them back.
class TReportDesignCommand : public QUndoCommand {
public:
    using TApply = std::function<void(const TRptReport &)>;
    TReportDesignCommand(const QString &text, const TRptReport &before, TApply apply);
    void undo() override { m_apply(m_before); }
    void redo() override { m_apply(m_after); }

protected:
    TRptReport m_before, m_after;
    TApply m_apply;
};

// An item address: band index and item index (-1: the band itself).
struct TRptRef {
    int Band = -1;
    int Item = -1;
    bool operator==(const TRptRef &) const = default;
};

class TAddBandCommand : public TReportDesignCommand {
public:
    // `near`: the band the user is working on (-1: none); headers and footers attach to its data band.
    TAddBandCommand(const TRptReport &before, TRptBandKind kind, int near, TApply apply);
    int At() const { return m_at; }

private:
    int m_at = 0;
};

class TAddItemsCommand : public TReportDesignCommand {
public:
    // Adds `items` to band `band` (names made unique); used for new items and for pasting.
    TAddItemsCommand(const QString &text, const TRptReport &before, int band, const QList<TRptItem> &items, TApply apply);
};

class TDeleteCommand : public TReportDesignCommand {
public:
    TDeleteCommand(const TRptReport &before, const QList<TRptRef> &refs, TApply apply);
};

// The width items may use: the sheet between its side margins.
double ItemAreaWidth(const TRptPage &page);

class TMoveItemsCommand : public TReportDesignCommand {
public:
    // Moves by (dx, dy) millimetres, keeping the items inside their bands, or grows them by (dw, dh). Successive
    // nudges of the same selection in the same way are one undo step.
    TMoveItemsCommand(const TRptReport &before, const QList<TRptRef> &refs, double dx, double dy, double dw, double dh, TApply apply,
                      bool nudge = false);
    int id() const override { return m_nudge ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    QList<TRptRef> m_refs;
    bool m_nudge, m_resize;
};

class TMoveToBandCommand : public TReportDesignCommand {
public:
    // Moves the items into band `band`, shifted by (dx, dy) millimetres and kept inside it.
    TMoveToBandCommand(const TRptReport &before, const QList<TRptRef> &refs, int band, double dx, double dy, TApply apply);
    const QList<TRptRef> &Moved() const { return m_moved; }

private:
    QList<TRptRef> m_moved;
};

class TOrderCommand : public TReportDesignCommand {
public:
    // Brings the items to the front of their bands (drawn last) or sends them to the back.
    TOrderCommand(const TRptReport &before, const QList<TRptRef> &refs, bool toFront, TApply apply);
    const QList<TRptRef> &Moved() const { return m_moved; }

private:
    QList<TRptRef> m_moved;
};

class TMoveBandCommand : public TReportDesignCommand {
public:
    // Moves band `band` up (step -1) or down (step 1) past its neighbour.
    TMoveBandCommand(const TRptReport &before, int band, int step, TApply apply);
    int At() const { return m_at; }

private:
    int m_at;
};

class TSetPropertyCommand : public TReportDesignCommand {
public:
    // Sets a property of an item, a band (ref.Item < 0) or the page (ref.Band < 0).
    TSetPropertyCommand(const TRptReport &before, const TRptRef &ref, const QString &property, const QVariant &value, TApply apply);
};

class TAlignCommand : public TReportDesignCommand {
public:
    // Lines the selected items up with the first one selected.
    enum Mode { Left, HCentre, Right, Top, VCentre, Bottom };
    TAlignCommand(const TRptReport &before, const QList<TRptRef> &refs, Mode mode, TApply apply);
};

class TDistributeCommand : public TReportDesignCommand {
public:
    // Leaves the outermost items where they are and spaces the others with equal gaps between them.
    TDistributeCommand(const TRptReport &before, const QList<TRptRef> &refs, Qt::Orientation orientation, TApply apply);
};

class TResizeBandCommand : public TReportDesignCommand {
public:
    TResizeBandCommand(const TRptReport &before, int band, double height, TApply apply);
};
