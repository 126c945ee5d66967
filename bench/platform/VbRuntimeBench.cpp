/*
 * Times single calls of the VB-style runtime on fixed inputs: Currency arithmetic and conversion,
 * Format, CStr, CDbl, CCur, Variant arithmetic, Like and code-page conversion. The
 * locale-dependent calls run under the Spanish (Spain) locale, and each loop hands its result to
 * DoNotOptimize so the work is not dropped.
 */
#include <benchmark/benchmark.h>

#include "platform/vb/Currency.h"

static void BM_CurrencyMultiplyAdd(benchmark::State& state) {
    vb::Currency total;
    const vb::Currency price = vb::Currency::FromRaw(12345);
    for (auto _ : state) {
        total += price * vb::Currency::FromRaw(15000);
        // Resetting once the total passes 1,000,000 keeps the sum bounded however many iterations
        // run.
        if (total > vb::Currency(1000000)) total = vb::Currency();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CurrencyMultiplyAdd);

static void BM_CurrencyFromDouble(benchmark::State& state) {
    double v = 1.23455;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vb::Currency::FromDouble(v));
        // Stepping the input gives each call a different value.
        v += 0.0001;
    }
}
BENCHMARK(BM_CurrencyFromDouble);

#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

// A ticket line's amount, as the screens and printers write it.
static void BM_FormatDoubleGrouped(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    const vb::Variant v(1234567.891);
    for (auto _ : state) benchmark::DoNotOptimize(vb::Format(v, "#,##0.00", loc));
}
BENCHMARK(BM_FormatDoubleGrouped);

static void BM_FormatCurrencyFixed(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    const vb::Variant v(vb::Currency::FromRaw(123455));
    for (auto _ : state) benchmark::DoNotOptimize(vb::Format(v, "0.00", loc));
}
BENCHMARK(BM_FormatCurrencyFixed);

// SQL and log lines write every date this way.
static void BM_FormatDateTime(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    const vb::Variant v(vb::OleDate(45651.5123));
    for (auto _ : state) benchmark::DoNotOptimize(vb::Format(v, "yyyy/mm/dd hh:mm:ss", loc));
}
BENCHMARK(BM_FormatDateTime);

static void BM_CStrDouble(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    const vb::Variant v(12.34);
    for (auto _ : state) benchmark::DoNotOptimize(vb::CStr(v, loc));
}
BENCHMARK(BM_CStrDouble);

static void BM_CDblText(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    // The text is written with Spain's separators, dot for thousands and comma for decimals.
    const vb::Variant v("1.234,56");
    for (auto _ : state) benchmark::DoNotOptimize(vb::CDbl(v, loc));
}
BENCHMARK(BM_CDblText);

// The money rounding of the program: format with the currency's mask and read back.
static void BM_RoundThroughFormat(benchmark::State& state) {
    const vb::Locale loc = vb::Locale::SpanishSpain();
    // 10/3 goes through the two-decimal mask and back: 3.333… becomes the text 3,33 and then a
    // Currency.
    double x = 10.0 / 3.0;
    for (auto _ : state) benchmark::DoNotOptimize(vb::CCur(vb::Variant(vb::Format(vb::Variant(x), "0.00", loc)), loc));
}
BENCHMARK(BM_RoundThroughFormat);

static void BM_CurrencyVariantArithmetic(benchmark::State& state) {
    const vb::Variant price(vb::Currency::FromRaw(12345));
    const vb::Variant quantity(3);
    // This computes price × 3 + price, that is four times the price, through Variant operations.
    for (auto _ : state) benchmark::DoNotOptimize(vb::Add(vb::Multiply(price, quantity), price));
}
BENCHMARK(BM_CurrencyVariantArithmetic);

static void BM_Like(benchmark::State& state) {
    // # matches one digit, [0-9] one digit and * the rest. So PLU00012345 matches: 00012 for the
    // five #, 3 for the class and 45 for the star.
    for (auto _ : state) benchmark::DoNotOptimize(vb::Like("PLU00012345", "PLU#####[0-9]*"));
}
BENCHMARK(BM_Like);

#include "platform/vb/CodePage.h"

// One printed ticket line on its way to a CP858 printer, and back from a serial device.
static void BM_ToCp858(benchmark::State& state) {
    // The accented letters, ½ and € are the characters the conversion has to map.
    const std::string line = "2 x Café con leche (½ ración)    3,50 €";
    for (auto _ : state) benchmark::DoNotOptimize(vb::ToCodePage(line, vb::CodePage::Cp858));
}
BENCHMARK(BM_ToCp858);

static void BM_FromCp437(benchmark::State& state) {
    // The line is encoded once outside the loop, so only decoding is timed; it leaves out the euro
    // sign, which CP437 lacks.
    const std::string bytes = vb::ToCodePage("2 x Café con leche (½ ración)    3,50", vb::CodePage::Cp437);
    for (auto _ : state) benchmark::DoNotOptimize(vb::FromCodePage(bytes, vb::CodePage::Cp437));
}
BENCHMARK(BM_FromCp437);
