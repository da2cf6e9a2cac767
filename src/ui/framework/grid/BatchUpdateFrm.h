#pragma once
#include "ui/framework/forms/AFrm.h"

class QLineEdit;
class TField;
class TzoComboBox;

// The batch update: one field and one value for every selected record.
class TBatchUpdateFrm : public TaFrm {
    Q_OBJECT
public:
    TBatchUpdateFrm(const QList<TField *> &fields, QWidget *parent = nullptr);
    TField *Field() const;
    QString Value() const;
    void done(int result) override;

    TzoComboBox *cmbField;
    QLineEdit *edtValue;

private:
    QList<TField *> m_fields;
};
