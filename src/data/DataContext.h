#pragma once
#include <functional>
#include <memory>

class TDatabase;
class TRecordSet;

// The data layer's share of the process-wide objects: the one connection, the
// scratch set for one-off queries and the ticker that long reads call. The
// application context (app/AppContext.h) builds on it; AppDatabase(),
// SharedRecordSet() and TDataSet::LoadTicker() answer with the objects of the
// innermost context that is alive. Contexts are created in main and by the
// test fixtures, and tear their objects down when they go, before Qt's own
// connection registry does.
class TDataContext {
public:
    TDataContext();
    virtual ~TDataContext();
    TDataContext(const TDataContext &) = delete;
    TDataContext &operator=(const TDataContext &) = delete;

    // The innermost living context; nullptr when none is.
    static TDataContext *Current();
    // The same; raises EZoError when there is none (a program or test that made no context).
    static TDataContext &Require();

    TDatabase &Database() { return *m_database; }
    TRecordSet &SharedRecordSet();
    // Drops the connection and the scratch set and starts over with fresh ones.
    void ResetDatabase();
    // What Require() raises when no context is alive.
    [[noreturn]] static void ThrowNoContext();

    // Called every thousand rows while a long result is read, so that the
    // program can repaint its windows; empty by default.
    std::function<void()> LoadTicker;

private:
    TDataContext *m_previous;
    std::unique_ptr<TDatabase> m_database;
    std::unique_ptr<TRecordSet> m_shared;
};
