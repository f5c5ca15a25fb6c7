// Reading .env files: a file of double-quoted values against the same file
// with plain values, in one run, so the ratio shows what quoting costs.
// Reading must stay linear in the file: the ratio holds at every size.

#include "domain/DotEnvFile.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quillvane;

namespace {

std::string envFile(int lines, bool quoted)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const std::string value = "value-" + std::to_string(i) + "-abcdefghijklmnop";
        text += "VARIABLE_" + std::to_string(i) + "=" + (quoted ? "\"" + value + "\"" : value) + "\n";
    }
    return text;
}

void parse(benchmark::State& state, bool quoted)
{
    const std::string text = envFile(static_cast<int>(state.range(0)), quoted);
    for (auto _ : state)
        benchmark::DoNotOptimize(DotEnvFile::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseUnquoted(benchmark::State& state)
{
    parse(state, false);
}

void BM_ParseQuoted(benchmark::State& state)
{
    parse(state, true);
}

BENCHMARK(BM_ParseUnquoted)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseQuoted)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
