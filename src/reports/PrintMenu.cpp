/*
 * Drives the print menu of one report group: the entries (id and title) come from the group's
 * report set, one entry is selected, and each action works on that selection. New, Rename and
 * Delete change the reports through TRep and then reload the list. ShowPrintMenu checks the print
 * right, sets design permission, group and report, then hands the menu to the front end when there
 * is one; PrintDataSets first wraps the data sets in a TProjRep. PrintMenuPosition places the menu
 * form on the screen.
 */
#include "reports/PrintMenu.h"
#include "app/Prompter.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"

void TPrintMenu::SetGroupId(int groupId)
{
    m_groupId = groupId;
    Refill();
}

void TPrintMenu::Refill()
{
    m_entries.clear();
    TRepSet set;
    set.OpenGroup(m_groupId);
    TDataSet *d = set.DataSet();
    for (int row = 0; row < d->RecordCount(); ++row)
        m_entries.append({d->ValueAt(row, set.IdField->Index()).toInt(), d->ValueAt(row, set.TitleField->Index()).toString()});
    // Every reload selects the first entry again, or none (-1) when the group is empty, so after
    // adding or renaming the first entry is selected.
    m_selected = m_entries.isEmpty() ? -1 : 0;
}

const TPrintMenu::TEntry *TPrintMenu::selectedEntry() const
{
    if (m_selected >= 0 && m_selected < m_entries.size())
        return &m_entries[m_selected];
    // Without a valid selection the user is told so, and every caller gets null and does nothing.
    Prompter().Message(TPrompter::Icon::Information, NothingSelectedText());
    return nullptr;
}

bool TPrintMenu::query(const QString &caption, const QString &prompt, QString &text) const
{
    // Cancelling leaves `text` as it was and returns false; typed text is accepted even when
    // empty.
    const std::optional<QString> typed = Prompter().Text(caption, prompt, text);
    if (typed)
        text = *typed;
    return typed.has_value();
}

bool TPrintMenu::Preview()
{
    const TEntry *entry = selectedEntry();
    if (!entry || !m_rep)
        return false;
    // Preview returns false without a selection or a report, and true once the preview was asked
    // for.
    m_rep->Preview(entry->Id);
    return true;
}

void TPrintMenu::Design()
{
    if (const TEntry *entry = selectedEntry(); entry && m_rep)
        m_rep->Design(entry->Id);
}

void TPrintMenu::New()
{
    QString title;
    if (!query(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), title))
        return;
    // Adding needs only the group id, not the report.
    TRep::AddReport(title, m_groupId);
    Refill();
}

void TPrintMenu::Rename()
{
    const TEntry *entry = selectedEntry();
    if (!entry)
        return;
    QString title = entry->Title;
    if (!query(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), title))
        return;
    TRep::RenameReport(entry->Id, title);
    Refill();
}

void TPrintMenu::Delete()
{
    const TEntry *entry = selectedEntry();
    if (!entry)
        return;
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Warning, QStringLiteral("确定要删除") + entry->Title + QStringLiteral("吗?")))
        return;
    TRep::DeleteReport(entry->Id);
    Refill();
}

QPoint PrintMenuPosition(const QRect &screen, const QSize &form, const QPoint &pointer)
{
    const int sw = screen.width(), sh = screen.height();
    const int w = form.width(), h = form.height();
    int left, top;
    const int px = pointer.x() - screen.x(), py = pointer.y() - screen.y();
    // When the form would run past the right or bottom edge from the pointer, it is centred;
    // otherwise a quarter of its height sits above the pointer and it is centred on it
    // horizontally. On a 1920×1080 screen at the origin, a 400×300 form at pointer (100, 200) gets
    // top 125 and left −100, which the next check turns into 10.
    if (py + h > sh || px + w > sw) {
        left = (sw - w) / 2;
        top = (sh - h) / 2;
    } else {
        top = py - h / 4;
        left = px - w / 2;
    }
    // A negative offset becomes 10, not 0; the far-edge checks come after, so a form larger than
    // the screen still ends at a negative offset.
    if (top < 0)
        top = 10;
    if (left < 0)
        left = 10;
    if (top + h > sh)
        top = sh - h;
    if (left + w > sw)
        left = sw - w;
    return QPoint(screen.x() + left, screen.y() + top);
}

void ShowPrintMenu(TRep &rep, int groupId)
{
    Rights::Require(TRight::Print);
    TPrintMenu menu;
    menu.SetCanDesign(Rights::Allowed(TRight::PrintDesign));
    menu.SetGroupId(groupId);
    menu.SetReper(&rep);
    if (TReportFrontEnd *ui = ReportFrontEnd())
        ui->ShowPrintMenu(menu);
}

void PrintDataSets(const QList<TDataSet *> &dataSets, int groupId)
{
    Rights::Require(TRight::Print);
    TProjRep rep;
    rep.AddDataSets(dataSets);
    ShowPrintMenu(rep, groupId);
}
