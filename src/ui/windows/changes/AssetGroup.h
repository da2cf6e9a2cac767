#pragma once
#include <QGroupBox>
#include <QList>

class QGridLayout;
class TEdit;

// The read-only "资产" group at the head of the change, repair, disposal and
// impairment editors: the asset the entry is about, shown and never typed
// into. Fields go two to a row; one spanning three columns takes a row of its own.
class TAssetGroup : public QGroupBox {
public:
    struct RField {
        TEdit **Into; // where the editor keeps the field
        const char *Name;
        QString Caption;
        int Span = 1;
    };
    TAssetGroup(const QList<RField> &fields, QWidget *parent);
};
