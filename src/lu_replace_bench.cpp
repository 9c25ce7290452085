// ReplaceAll on large texts, next to glibc's memmem finding the same occurrences in the same bytes.
// Prints the ratios that matter at the end.
#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lu_replace.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;

// Words of a German text, so that ASCII runs meet umlauts as they do in real files.
const char16_t* const kWords[] = {
    u"der",     u"die",     u"das",     u"und",     u"Haus",    u"Straße",  u"Äpfel",   u"über",
    u"Wasser",  u"Fenster", u"laufen",  u"schnell", u"Bahnhof", u"Zeitung", u"morgen",  u"Abend",
    u"Tisch",   u"Stuhl",   u"grün",    u"weiß",    u"Brücke",  u"Wetter",  u"fahren",  u"Kinder",
    u"Schule",  u"Lehrer",  u"Garten",  u"Blumen",  u"Sonne",   u"Regen",   u"Winter",  u"Sommer",
    u"Mutter",  u"Vater",   u"Hund",    u"Katze",   u"Vogel",   u"Baum",    u"Wald",    u"Feld",
    u"Berg",    u"Tal",     u"Fluss",   u"See",     u"Meer",    u"Insel",   u"Stadt",   u"Dorf",
    u"Land",    u"Ufer"};
constexpr std::u16string_view kAbsent = u"Zahnradbahn";  // in no word and across no word gap
constexpr std::u16string_view kRare = u"Zeitung";        // one word in fifty
constexpr std::u16string_view kRareReplacement = u"Zeitschrift";

std::u16string WordText(size_t Megabytes) {
  std::mt19937 random(1);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1), lineEnd(0, 9);
  std::u16string words;
  words.reserve(Megabytes * kMegabyte / 2 + 64);
  while (words.size() < Megabytes * kMegabyte / 2) {
    words += kWords[word(random)];
    words += lineEnd(random) == 0 ? u"\r\n" : u" ";
  }
  words.resize(Megabytes * kMegabyte / 2);
  return words;
}

// The benchmark functions take views: the registered arguments are copied for every benchmark.
void RunReplaceAll(benchmark::State& State, std::u16string_view Text, std::u16string_view Old,
                   std::u16string_view New, bool IgnoreCase) {
  int count = 0;
  for (auto _ : State) {
    std::u16string result = ReplaceAll(Text, Old, New, IgnoreCase, count);
    benchmark::DoNotOptimize(result.data());
  }
  State.counters["occurrences"] = count;
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size() * 2));
}

// The form a program that replaces in many texts uses: the result goes into one string whose
// memory is kept from run to run.
void RunReplaceAllReused(benchmark::State& State, std::u16string_view Text,
                         std::u16string_view Old, std::u16string_view New, bool IgnoreCase) {
  int count = 0;
  std::u16string result;
  for (auto _ : State) {
    ReplaceAll(Text, Old, New, IgnoreCase, count, result);
    benchmark::DoNotOptimize(result.data());
  }
  State.counters["occurrences"] = count;
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size() * 2));
}

// Every occurrence of the pattern's bytes at an even offset, as a search over UTF-16 would count.
void RunMemmem(benchmark::State& State, std::u16string_view Text, std::u16string_view Pattern) {
  const char* begin = reinterpret_cast<const char*>(Text.data());
  const char* end = begin + Text.size() * 2;
  const size_t patternBytes = Pattern.size() * 2;
  size_t count = 0;
  for (auto _ : State) {
    count = 0;
    const char* at = begin;
    while (const void* hit =
               memmem(at, static_cast<size_t>(end - at), Pattern.data(), patternBytes)) {
      const char* found = static_cast<const char*>(hit);
      if ((found - begin) % 2 != 0) {
        at = found + 1;
        continue;
      }
      ++count;
      at = found + patternBytes;
    }
    benchmark::DoNotOptimize(count);
  }
  State.counters["occurrences"] = static_cast<double>(count);
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size() * 2));
}

// The least any ReplaceAll can cost: a new string holding the text.
void RunCopy(benchmark::State& State, std::u16string_view Text) {
  for (auto _ : State) {
    std::u16string copy(Text);
    benchmark::DoNotOptimize(copy.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size() * 2));
}

// Keeps each benchmark's least time per iteration over its repetitions, for the ratios: the least
// time is the one least disturbed by whatever else the machine was doing.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const auto& run : Runs) {
      const bool single = run.run_type == Run::RT_Iteration;
      const bool least = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (!single && !least) continue;
      const double time = run.GetAdjustedRealTime();
      auto [entry, added] = Time.try_emplace(run.run_name.str(), time);
      if (!added) entry->second = std::min(entry->second, time);
    }
  }
  std::map<std::string, double> Time;
};

// Target 0 prints the ratio alone. Benchmarks left out by a filter leave their lines out.
void PrintRatio(const TRatioReporter& Reporter, const char* What, const std::string& Measured,
                const std::string& Reference, double Target) {
  const auto measured = Reporter.Time.find(Measured);
  const auto reference = Reporter.Time.find(Reference);
  if (measured == Reporter.Time.end() || reference == Reporter.Time.end()) return;
  const double ratio = measured->second / reference->second;
  if (Target > 0)
    std::printf("%-42s %6.2fx  (target at most %.1fx: %s)\n", What, ratio, Target,
                ratio <= Target ? "met" : "missed");
  else
    std::printf("%-42s %6.2fx\n", What, ratio);
}

double Least(const std::vector<double>& Values) {
  return *std::min_element(Values.begin(), Values.end());
}

template <class... Args>
void Register(const std::string& Name, Args&&... Arguments) {
  benchmark::RegisterBenchmark(Name.c_str(), std::forward<Args>(Arguments)...)
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", Least);
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string wordText = WordText(64);
  const std::u16string dense32Text(32 * kMegabyte / 2, u'x');
  const std::u16string dense64Text(64 * kMegabyte / 2, u'x');
  const std::u16string_view words = wordText, dense32 = dense32Text, dense64 = dense64Text;
  for (const bool ignoreCase : {false, true}) {
    const std::string mode = ignoreCase ? "/ignore_case" : "/case";
    Register("ReplaceAll/absent" + mode, RunReplaceAll, words, kAbsent, u"x", ignoreCase);
    Register("ReplaceAll/rare" + mode, RunReplaceAll, words, kRare, kRareReplacement, ignoreCase);
    Register("ReplaceAll/dense_32MB" + mode, RunReplaceAll, dense32, u"x", u"y", ignoreCase);
    Register("ReplaceAll/dense_64MB" + mode, RunReplaceAll, dense64, u"x", u"y", ignoreCase);
    Register("reused/absent" + mode, RunReplaceAllReused, words, kAbsent, u"x", ignoreCase);
    Register("reused/rare" + mode, RunReplaceAllReused, words, kRare, kRareReplacement,
             ignoreCase);
    Register("reused/dense_32MB" + mode, RunReplaceAllReused, dense32, u"x", u"y", ignoreCase);
    Register("reused/dense_64MB" + mode, RunReplaceAllReused, dense64, u"x", u"y", ignoreCase);
  }
  Register("memmem/absent", RunMemmem, words, kAbsent);
  Register("memmem/rare", RunMemmem, words, kRare);
  Register("memmem/dense_64MB", RunMemmem, dense64, u"x");
  Register("copy/64MB", RunCopy, words);

  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The same ratios for both forms: a new result string, and a result whose memory is reused.
  for (const std::string form : {"ReplaceAll", "reused"}) {
    std::printf("\n%s, ratios of time per run (64 MB of UTF-16 text unless named):\n",
                form.c_str());
    PrintRatio(reporter, "absent, case-sensitive / memmem", form + "/absent/case", "memmem/absent",
               2.0);
    PrintRatio(reporter, "rare, case-sensitive / memmem", form + "/rare/case", "memmem/rare", 2.0);
    for (const std::string density : {"absent", "rare", "dense_64MB"})
      PrintRatio(reporter, (density + ", ignoring case / case-sensitive").c_str(),
                 form + "/" + density + "/ignore_case", form + "/" + density + "/case", 3.0);
    for (const std::string mode : {"case", "ignore_case"})
      PrintRatio(reporter, ("dense, 64 MB / 32 MB, " + mode).c_str(),
                 form + "/dense_64MB/" + mode, form + "/dense_32MB/" + mode, 2.2);
  }
  // Returning a new string of the text is the least any ReplaceAll costs.
  PrintRatio(reporter, "copy of the text / memmem", "copy/64MB", "memmem/absent", 0);
  PrintRatio(reporter, "absent, case-sensitive / copy of the text", "ReplaceAll/absent/case",
             "copy/64MB", 0);
  benchmark::Shutdown();
  return 0;
}
