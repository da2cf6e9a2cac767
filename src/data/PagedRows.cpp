/*
 * Keeps pages of rows by page number, least recently used first to go. Find and Keep stamp each
 * page with a rising clock, and Keep evicts the smallest stamp once MaxPages are held.
 */
#include "data/PagedRows.h"

TPagedRows::TPagedRows(std::unique_ptr<TKeyedSource> source, std::vector<qint64> keys)
    : m_source(std::move(source)), m_keys(std::move(keys))
{
}

TRowCache *TPagedRows::Find(int page)
{
    const auto it = m_pages.find(page);
    if (it == m_pages.end())
        return nullptr;
    it->second.Used = ++m_clock;
    return &it->second.Rows;
}

TRowCache &TPagedRows::Keep(int page, TRowCache rows)
{
    // A page number already held is overwritten, not counted as new.
    if (m_pages.size() >= MaxPages && !m_pages.contains(page)) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (it->second.Used < oldest->second.Used)
                oldest = it;
        m_pages.erase(oldest);
    }
    Page &p = m_pages[page];
    p.Rows = std::move(rows);
    p.Used = ++m_clock;
    return p.Rows;
}
