/*
 * Keeps a stack of contexts through one static pointer. Each constructor remembers the previous
 * innermost context and makes itself current, and each destructor puts the remembered one back.
 * Contexts therefore have to end in the reverse order of their creation. AppDatabase,
 * SharedRecordSet and ResetAppDatabase all reach the innermost context through Require.
 */
#include "data/DataContext.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/RecordSet.h"

namespace {
TDataContext *g_current = nullptr;
}

// m_previous is read from g_current before this object replaces it, which is what lets nested
// contexts unwind.
TDataContext::TDataContext() : m_previous(g_current), m_database(std::make_unique<TDatabase>()) { g_current = this; }

TDataContext::~TDataContext()
{
    // The scratch set reads through the connection: it goes first.
    m_shared.reset();
    // The connection is dropped after the scratch set and before the previous context becomes
    // current again.
    m_database.reset();
    g_current = m_previous;
}

TDataContext *TDataContext::Current() { return g_current; }

TDataContext &TDataContext::Require()
{
    if (!g_current)
        ThrowNoContext();
    return *g_current;
}

void TDataContext::ThrowNoContext() { throw EZoError(QStringLiteral("程序内部错误: 没有创建应用程序上下文.")); }

// The scratch set is created on first use and is then the same object until ResetDatabase or
// destruction.
TRecordSet &TDataContext::SharedRecordSet()
{
    if (!m_shared)
        m_shared = std::make_unique<TRecordSet>();
    return *m_shared;
}

void TDataContext::ResetDatabase()
{
    // Same order as the destructor: the scratch set goes before the connection it reads through is
    // replaced.
    m_shared.reset();
    m_database = std::make_unique<TDatabase>();
}

TDatabase &AppDatabase() { return TDataContext::Require().Database(); }

TRecordSet &SharedRecordSet() { return TDataContext::Require().SharedRecordSet(); }

void ResetAppDatabase() { TDataContext::Require().ResetDatabase(); }

// Outside every context, long reads get an empty function and so make no callback.
std::function<void()> TDataSet::LoadTicker()
{
    const TDataContext *context = TDataContext::Current();
    return context ? context->LoadTicker : std::function<void()>();
}
