// Translating the report's largest statement: first time, and from the cache
// as every later run of the report does.
#include <benchmark/benchmark.h>

#include "ModuleStatements.h"
#include "TestCatalog.h"

namespace {

// The half-carcass statement as the report's run sends it.
std::string largestStatement() { return norva::db::sqlite::testing::preparedItems(); }

void BM_TranslateUncached(benchmark::State& state) {
    norva::db::sqlite::testing::TestCatalog catalog;
    const std::string sql = largestStatement();
    for (auto _ : state) benchmark::DoNotOptimize(norva::db::sqlite::translate(sql, catalog));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sql.size()));
}
BENCHMARK(BM_TranslateUncached);

void BM_TranslateCached(benchmark::State& state) {
    norva::db::sqlite::testing::TestCatalog catalog;
    norva::db::sqlite::TranslationCache cache(catalog);
    const std::string sql = largestStatement();
    cache.get(sql);
    for (auto _ : state) benchmark::DoNotOptimize(cache.get(sql));
}
BENCHMARK(BM_TranslateCached);

}  // namespace
