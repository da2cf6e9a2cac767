#pragma once
#include "data/KeyedSource.h"
#include "data/RowCache.h"
#include <memory>
#include <unordered_map>
#include <vector>

// The rows of a large list: the keys in the order shown, and the pages of full rows read
// last. A page that has not been asked for lately gives way to the next one read.
class TPagedRows {
public:
    static constexpr int PageRows = 256;
    static constexpr size_t MaxPages = 32;

    TPagedRows(std::unique_ptr<TKeyedSource> source, std::vector<qint64> keys);

    const TKeyedSource &Source() const { return *m_source; }
    std::vector<qint64> &Keys() { return m_keys; }
    const std::vector<qint64> &Keys() const { return m_keys; }

    // The page with this number when it is in memory.
    TRowCache *Find(int page);
    // Keeps a freshly read page; the page asked for least lately leaves when there are too many.
    TRowCache &Keep(int page, TRowCache rows);
    // Drops every page, after the rows moved.
    void Forget() { m_pages.clear(); }

private:
    struct Page {
        TRowCache Rows;
        quint64 Used = 0;
    };
    std::unique_ptr<TKeyedSource> m_source;
    std::vector<qint64> m_keys;
    std::unordered_map<int, Page> m_pages;
    quint64 m_clock = 0;
};
