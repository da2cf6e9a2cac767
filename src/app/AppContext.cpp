#include "app/AppContext.h"
#include "app/Company.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "app/Operator.h"
#include "app/Prompter.h"
#include "app/ReportFrontEnd.h"

namespace {
TAppContext *g_current = nullptr;
}

TAppContext::TAppContext()
    : m_previous(g_current), m_prompter(std::make_unique<TStderrPrompter>()), m_customLabels(CustomLabels::Defaults()),
      m_company(std::make_unique<TCompany>()), m_operator(std::make_unique<TOperator>())
{
    g_current = this;
}

TAppContext::~TAppContext()
{
    // Windows of the front end and rights tests may still read the ledger
    // objects, so they go first; the record sets go before the connection,
    // which TDataContext closes last.
    ReportFrontEnd.reset();
    ErrorReporter = nullptr;
    Opener = nullptr;
    Starter = nullptr;
    RightsChecker = nullptr;
    m_keyValues.reset();
    m_operator.reset();
    m_company.reset();
    g_current = m_previous;
}

TAppContext *TAppContext::Current() { return g_current; }

TAppContext &TAppContext::Require()
{
    if (!g_current)
        ThrowNoContext();
    return *g_current;
}

TKeyValue2 &TAppContext::KeyValues()
{
    if (!m_keyValues)
        m_keyValues = std::make_unique<TKeyValue2>();
    return *m_keyValues;
}

void TAppContext::ResetKeyValues() { m_keyValues.reset(); }

std::unique_ptr<TPrompter> TAppContext::SetPrompter(std::unique_ptr<TPrompter> prompter)
{
    std::swap(m_prompter, prompter);
    if (!m_prompter)
        m_prompter = std::make_unique<TStderrPrompter>();
    return prompter;
}
