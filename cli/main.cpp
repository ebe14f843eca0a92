// tenvara-compare: the rent-or-buy comparison from the command line, for one scenario or a batch.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ByYear.h"
#include "calc/Exceptions.h"
#include "report/ByYearReport.h"
#include "report/CsvBatch.h"
#include "report/Fields.h"
#include "report/Report.h"

namespace {

using namespace tenvara;
using namespace tenvara::cli;

// Exit statuses, as the usage text lists them: every scenario computed, some failed, or the
// command line was wrong.
constexpr int kAllComputed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

// Builds the help from kInputFields and kCostFields, the same tables OptionField and
// CostOptionField search, so every listed option is one the parser accepts.
void PrintUsage(std::FILE* to) {
    std::string text =
        "Usage: tenvara-compare [options] [--by-year] [--json | --csv]\n"
        "\n"
        "Compares renting with buying a home over the years until selling.\n"
        "\n"
        "Scenario (a value left out takes the calculator page's default):\n";
    // The defaults shown come from DefaultInputs, the values main starts from before reading any
    // option.
    const ComparisonInputs defaults = DefaultInputs();
    for (const InputField& field : kInputFields) {
        std::string line = "  " + std::string(field.option) + " V";
        // Pads the option to 22 characters so the labels line up in one column.
        line.resize(22, ' ');
        line += field.label;
        line += " (default ";
        AppendInput(line, field, defaults);
        line += ")\n";
        text += line;
    }
    text +=
        "\n"
        "All costs (percentages; with all four at 0 every figure is the comparison's own):\n";
    for (const CostField& field : kCostFields) {
        std::string line = "  " + std::string(field.option) + " V";
        // Here the column is 22 characters or, for a longer option, one space past it.
        line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
        line += field.label;
        line += " (default 0)\n";
        text += line;
    }
    text +=
        "  closing costs are a share of the price, selling costs of the value at the sale,\n"
        "  upkeep of the value at the start of each year; the return is what the down payment\n"
        "  and closing costs would have earned invested, compounded yearly.\n"
        "\n"
        "Output:\n"
        "  --json              the inputs and results as one JSON object\n"
        "  --csv               batch: scenarios as CSV on standard input, a header naming\n"
        "                      columns by their field names (CurrentRent, TermInYears,\n"
        "                      UpkeepPercentage, ...);\n"
        "                      results as CSV on standard output with an Error column.\n"
        "                      Scenario options set the value of columns left out.\n"
        "  --by-year           the comparison for every holding period from 1 year to the\n"
        "                      loan term, and the year from which buying stays cheaper;\n"
        "                      as a table, or with --json or --csv (--years is not used)\n"
        "  --help              this text\n"
        "\n"
        "Exit status: 0 when every scenario computed, 1 when any failed, 2 for a usage error.\n";
    std::fputs(text.c_str(), to);
}

// Returns kUsageError so main can return the call's result as its exit status directly.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "tenvara-compare: %s\nTry 'tenvara-compare --help'.\n", message.c_str());
    return kUsageError;
}

// A linear search by exact option text; nullptr when no input field has it.
const InputField* OptionField(std::string_view option) {
    for (const InputField& field : kInputFields) {
        if (option == field.option) return &field;
    }
    return nullptr;
}

const CostField* CostOptionField(std::string_view option) {
    for (const CostField& field : kCostFields) {
        if (option == field.option) return &field;
    }
    return nullptr;
}

// Only an EMathError is caught here. With --json a failure object still goes to standard output,
// so that stream carries one JSON object either way; the message always goes to standard error.
int CompareOne(const ComparisonInputs& inputs, const AllCostsInputs& costs, bool json) {
    try {
        const AllCostsComparison results = ComputeAllCostsComparison(inputs, costs);
        const std::string report =
            json ? JsonReport(inputs, costs, results) : HumanReport(inputs, costs, results);
        std::fputs(report.c_str(), stdout);
        return kAllComputed;
    } catch (const EMathError& e) {
        if (json) std::fputs(JsonFailure(inputs, costs, e.what()).c_str(), stdout);
        std::fprintf(stderr, "tenvara-compare: the comparison failed: %s\n", e.what());
        return kSomeFailed;
    }
}

// Unlike CompareOne, this catches any Exception, not only math errors.
int CompareByYear(const ComparisonInputs& inputs, const AllCostsInputs& costs, bool json,
                  bool csv) {
    try {
        const std::vector<YearRow> rows = ComputeByYear(inputs, costs);
        const std::string report = json  ? ByYearJson(inputs, rows, costs)
                                   : csv ? ByYearCsv(rows, costs)
                                         : ByYearText(rows, costs);
        std::fputs(report.c_str(), stdout);
        return kAllComputed;
    } catch (const Exception& e) {
        if (json) std::fputs(JsonFailure(inputs, costs, e.what()).c_str(), stdout);
        std::fprintf(stderr, "tenvara-compare: the comparison failed: %s\n", e.what());
        return kSomeFailed;
    }
}

}  // namespace

// Arguments are read left to right; --help prints and exits at once, so arguments after it are
// never checked.
int main(int argc, char** argv) {
    ComparisonInputs inputs = DefaultInputs();
    AllCostsInputs costs;
    bool json = false;
    bool csv = false;
    bool byYear = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return kAllComputed;
        }
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--csv") {
            csv = true;
            continue;
        }
        if (arg == "--by-year") {
            byYear = true;
            continue;
        }
        // "--rate 7.5" or "--rate=7.5"
        std::string_view option = arg;
        std::string_view value;
        bool hasValue = false;
        // Only an argument starting with "--" is split at its first '=': "--rate=7.5" gives option
        // "--rate" and value "7.5". Anything else is looked up whole.
        if (const auto eq = arg.find('=');
            arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
            option = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        const InputField* field = OptionField(option);
        // An input field is tried first; the cost fields are searched only when no input field
        // matches.
        const CostField* cost = field ? nullptr : CostOptionField(option);
        if (!field && !cost) {
            // A leading '-' marks an unknown option; anything else is reported as a stray word.
            if (arg.substr(0, 1) == "-")
                return UsageError("unknown option \"" + std::string(arg) + "\"");
            return UsageError("unexpected argument \"" + std::string(arg) + "\"");
        }
        // Without "=", the next argument is taken as the value whatever it is, so in "--rate
        // --json" the text "--json" is read as the rate.
        if (!hasValue) {
            if (i + 1 >= argc)
                return UsageError("option " + std::string(option) + " needs a value");
            value = argv[++i];
        }
        // A returned error text means the value was rejected; it is reported with the option's
        // name.
        if (auto error =
                field ? ParseInput(*field, value, inputs) : ParseCost(*cost, value, costs)) {
            return UsageError(std::string(option) + ": " + *error);
        }
    }
    // Checked after the loop, so the order of the two flags does not matter.
    if (json && csv) return UsageError("--json and --csv cannot be used together");
    // --by-year comes before the batch: with --by-year --csv one scenario is reported by year as
    // CSV, and standard input is not read.
    if (byYear) return CompareByYear(inputs, costs, json, csv);
    // In batch mode the options parsed above are passed as the values for columns the CSV leaves
    // out.
    if (csv) return RunBatch(stdin, stdout, stderr, inputs, costs);
    return CompareOne(inputs, costs, json);
}
