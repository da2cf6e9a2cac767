#pragma once

class TCliArgs;

namespace AnalysisCli {
// depreciation --summary: the monthly table summed by department and class, as CSV.
int RunDepreciationSummary(const TCliArgs &args);
} // namespace AnalysisCli
