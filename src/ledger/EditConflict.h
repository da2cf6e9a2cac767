#pragma once
#include "data/Exceptions.h"

// A save refused because another operator changed the stored record after it
// was read. The message says so and that nothing was saved; an editor that
// can offer a choice (reload, save over it, keep editing) catches it.
class EEditConflict : public EZoError {
public:
    // `what`: the record as a sentence names it ("该资产", "该维修记录").
    explicit EEditConflict(const QString &what)
        : EZoError(QStringLiteral("\r\n%1已被其他操作员修改, 您的修改没有保存. 请重新读取后再修改.\t").arg(what))
    {
    }
};
