#pragma once
#include "ledger/Asset.h"

// Small builders shared by the ledger tests.
namespace LedgerFixture {
// A depreciating asset; the caller adjusts what the case needs.
RAsset Asset(const QString &code, int methodId, const QDate &start, int years, double origin, double end);
// Saves a 工作量法 asset put into use on `start` with its total workload in 公里; returns its Id.
int WorkAsset(const QString &code, const QDate &start, double origin, double end, double total);
// Saves the asset and returns its Id; fails the test when the save does not.
int Save(RAsset asset);
// The stored asset `id` as the editors read it; fails the test when it is gone.
RAsset Fetched(int id);
// Inserts a class or department node with a fixed code and Id.
void Node(const QString &table, int id, const QString &code, const QString &name);
TMoney Yuan(double value);
} // namespace LedgerFixture
