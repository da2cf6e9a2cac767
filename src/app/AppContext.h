#pragma once
#include "app/Launcher.h"
#include "app/Rights.h"
#include "data/DataContext.h"
#include <QStringList>
#include <memory>

class TCompany;
class TKeyValue2;
class TOperator;
class TPrompter;
class TReportFrontEnd;

// The process-wide objects of the program in one place: the connection and
// scratch set (TDataContext), the current operator, the company row, the
// key-values, the custom-field labels, the prompter, the rights checker, the
// launcher and the report front end. `main` creates one before anything else
// and it tears everything down in reverse order when main returns, before Qt's
// own registries go; each test fixture creates a fresh one for its test.
//
// Code does not pass the context around: the accessors it has always called
// (AppDatabase(), CurrentOperator(), Prompter(), Rights::Require(), ...) answer
// with the objects of the innermost living context.
class TAppContext : public TDataContext {
public:
    TAppContext();
    ~TAppContext() override;

    // The innermost living context; nullptr when none is.
    static TAppContext *Current();
    // The same; raises EZoError when there is none.
    static TAppContext &Require();

    TOperator &Operator() { return *m_operator; }
    TCompany &Company() { return *m_company; }
    // Read from the ledger on first use.
    TKeyValue2 &KeyValues();
    void ResetKeyValues();
    QStringList &CustomLabels() { return m_customLabels; }

    TPrompter &Prompter() { return *m_prompter; }
    // Installs `prompter` (owned from then on; empty: messages go to standard
    // error) and returns the previous one.
    std::unique_ptr<TPrompter> SetPrompter(std::unique_ptr<TPrompter> prompter);

    // Decides Rights::Allowed; empty refuses every right.
    Rights::Checker RightsChecker;
    // Opens files for Launcher::OpenFile; empty opens them with the desktop's application.
    Launcher::Opener Opener;
    // Starts programs for Launcher::StartProgram; empty starts them for real.
    Launcher::Starter Starter;
    // Shown a fault of the program that reached the error boundary (the error
    // report); empty: a plain error box through the prompter.
    std::function<void(const QString &message)> ErrorReporter;
    // The report windows; empty (command line, most tests): nothing is shown.
    std::unique_ptr<TReportFrontEnd> ReportFrontEnd;

private:
    TAppContext *m_previous;
    std::unique_ptr<TPrompter> m_prompter;
    QStringList m_customLabels;
    std::unique_ptr<TCompany> m_company;
    std::unique_ptr<TOperator> m_operator;
    std::unique_ptr<TKeyValue2> m_keyValues;
};
