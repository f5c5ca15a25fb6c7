// What a secret buffer costs against an ordinary one, in one run: creating
// and dropping a SecretBytes of a value's size next to a std::vector copy of
// the same bytes, and a growing wiping string next to a std::string.

#include "domain/WipingAllocator.h"
#include "models/SecretBytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quillvane;

namespace {

std::vector<std::uint8_t> bytes(std::int64_t size)
{
    return std::vector<std::uint8_t>(std::size_t(size), 0x5a);
}

void BM_SecretBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = bytes(state.range(0));
    for (auto _ : state) {
        SecretBytes secret(source);
        benchmark::DoNotOptimize(secret.view().data());
    }
}

void BM_PlainVector(benchmark::State& state)
{
    const std::vector<std::uint8_t> source = bytes(state.range(0));
    for (auto _ : state) {
        std::vector<std::uint8_t> copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}

template <typename String>
void appendByBytes(benchmark::State& state)
{
    for (auto _ : state) {
        String text;
        for (std::int64_t i = 0; i < state.range(0); ++i)
            text.push_back('x');
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_WipingStringGrowth(benchmark::State& state)
{
    appendByBytes<WipingString>(state);
}

void BM_PlainStringGrowth(benchmark::State& state)
{
    appendByBytes<std::string>(state);
}

BENCHMARK(BM_SecretBytes)->Arg(32)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_PlainVector)->Arg(32)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_WipingStringGrowth)->Arg(64)->Arg(4096);
BENCHMARK(BM_PlainStringGrowth)->Arg(64)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
