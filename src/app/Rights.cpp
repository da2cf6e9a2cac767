/*
 * Answers rights tests through the context's checker and turns a refusal into ERightRefused, which
 * carries the right's numeric code.
 */
#include "app/Rights.h"
#include "app/AppContext.h"

ERightRefused::ERightRefused(TRight right)
    : EZoError(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(RightCode(right)))
{
}

namespace Rights {

void SetChecker(Checker c) { TAppContext::Require().RightsChecker = std::move(c); }

bool Allowed(TRight right)
{
    const TAppContext *context = TAppContext::Current();
    // With no context, or no checker installed, the right is refused.
    return context && context->RightsChecker && context->RightsChecker(right);
}

void Require(TRight right)
{
    if (!Allowed(right))
        throw ERightRefused(right);
}

} // namespace Rights
