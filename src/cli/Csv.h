#pragma once
#include "data/DataSet.h"
#include "data/QueryStream.h"
#include <QByteArrayView>
#include <QStringEncoder>
#include <functional>
#include <memory>

// Tables as CSV (RFC 4180, UTF-8): the visible fields, their labels as the
// header, money with two decimals, dates as yyyy-mm-dd (and the time when it
// is not midnight), numbers as their shortest text. The text goes straight
// into a byte buffer, from cached rows or from rows read without a cache
// (as a TRowSink); both write each value alike.
class TCsvWriter : public TRowSink {
public:
    // With `flush`, the buffered bytes are handed to it at the end of a row once
    // `chunk` bytes are waiting, and by Flush(); without, they stay in Text().
    // The default chunk is small enough for the bytes to be still in the cache when they are handed on.
    explicit TCsvWriter(std::function<void(QByteArrayView)> flush = {}, qsizetype chunk = 128 << 10);
    ~TCsvWriter() override;

    void Header(const TDataSet &dataSet);
    void Rows(const TDataSet &dataSet);
    void Flush();
    QString Text() const;

    void Read(const TField &field, const TField &source, const QVariant &raw) override;
    void Value(const TField &field, const QVariant &value) override;
    void DateTime(const TField &field, QDate date, QTime time) override;
    void EndRow() override;

private:
    char *room(qsizetype bytes);
    void startCell();
    void cell(const TField &field, const QVariant &value);
    void text(QStringView text);
    void integer(qint64 value);
    void number(double value);
    void money(TMoney value);
    void dateTime(QDate date, QTime time);

    std::function<void(QByteArrayView)> m_flush;
    qsizetype m_chunk;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_size = 0, m_capacity = 0;
    bool m_rowStarted = false;
    QStringEncoder m_utf8;
};

namespace Csv {
// A whole table, header and rows.
QString FromDataSet(const TDataSet &dataSet);
} // namespace Csv
