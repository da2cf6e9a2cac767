#include "app/Prompter.h"
#include "reportengine/ReportEngine.h"
#include "reports/Rep.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPreview.h"
#include <QScopeGuard>
#include <QUndoStack>

// The designer's template and its store: open, save, save as, preview, and
// the question on closing with unsaved changes.

void TReportDesigner::OpenFile()
{
    m_rep.Report() = m_report;
    if (!m_rep.DesignerOpen())
        return;
    m_undo->clear();
    m_undo->resetClean(); // a template read from a file is not yet in the store
    m_canvas->SetSelection({});
    apply(m_rep.Report());
}

void TReportDesigner::Save()
{
    m_rep.Report() = m_report;
    m_rep.DesignerSave();
    m_undo->setClean();
}

void TReportDesigner::reject()
{
    if (confirmClose())
        QDialog::reject();
}

bool TReportDesigner::confirmClose()
{
    if (m_undo->isClean())
        return true;
    switch (Prompter().YesNoCancel(TPrompter::Icon::Question, QStringLiteral("是否保存对报表的修改?"))) {
    case TPrompter::Answer::Yes:
        return TZoApplication::Guard([this] { Save(); });
    case TPrompter::Answer::No:
        return true;
    case TPrompter::Answer::Cancel:
        break;
    }
    return false;
}

void TReportDesigner::SaveAs()
{
    const TRptReport stored = m_rep.Report();
    m_rep.Report() = m_report;
    const auto restore = qScopeGuard([&] { m_rep.Report() = stored; });
    m_rep.DesignerSaveAs();
}

void TReportDesigner::Preview()
{
    TReportPreview preview(ReportEngine::Render(m_report, m_rep.Sources()), this);
    preview.exec();
}
