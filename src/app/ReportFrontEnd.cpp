/*
 * Installs and fetches the context's report windows; fetching gives null when there is no context.
 */
#include "app/ReportFrontEnd.h"
#include "app/AppContext.h"

std::unique_ptr<TReportFrontEnd> SetReportFrontEnd(std::unique_ptr<TReportFrontEnd> frontEnd)
{
    std::swap(TAppContext::Require().ReportFrontEnd, frontEnd);
    return frontEnd;
}

TReportFrontEnd *ReportFrontEnd()
{
    const TAppContext *context = TAppContext::Current();
    return context ? context->ReportFrontEnd.get() : nullptr;
}
