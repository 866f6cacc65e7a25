// Inline Markdown over pathological delimiters: thousands of unmatched openers must not make every
// closer search all of them, so the time grows linearly with the text. The fitted complexity at the
// end of the report should read N, not N^2. Run: build/bench/MarkdownInlineBench
#include "core/markdown/MarkdownInlineText.h"

#include <benchmark/benchmark.h>

namespace {

void unmatchedDelimiters(benchmark::State &state)
{
    QString markdown;
    for (int i = 0; i < state.range(0); ++i)
        markdown += QStringLiteral("*a _b ");
    markdown += QStringLiteral("c*");
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownInlineText::parse(markdown));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * markdown.size() * qint64(sizeof(QChar)));
}
BENCHMARK(unmatchedDelimiters)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

} // namespace

BENCHMARK_MAIN();
