#pragma once
#include <QString>

class TDatabase;

// Keys are never handed out twice: the table idcounter remembers the largest key each
// table ever gave, so history and other rows that name a deleted record can never be
// taken for a new one's. Ledgers made before it existed get it from their catch-up
// step; until then (and in databases that are no ledger) keys follow the largest stored.
namespace KeyCounter {
// The largest key of `table` ever handed out, 0 when none is known.
int LastUsed(TDatabase &db, const QString &table);
// Remembers that keys up to `lastId` of `table` have been handed out.
void NoteUsed(TDatabase &db, const QString &table, int lastId);
} // namespace KeyCounter
