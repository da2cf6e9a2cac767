#include "app/Rights.h"
#include "app/AppContext.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"

namespace Rights {

void SetChecker(Checker c) { TAppContext::Require().RightsChecker = std::move(c); }

bool Has(TRight right)
{
    const TAppContext *context = TAppContext::Current();
    return context && context->RightsChecker && context->RightsChecker(right);
}

bool Require(TRight right, bool abort)
{
    return Enforce(Has(right), right, abort);
}

bool Enforce(bool held, TRight right, bool abort)
{
    if (held)
        return true;
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(RightCode(right)));
    if (abort)
        throw EAbort();
    return false;
}

} // namespace Rights
