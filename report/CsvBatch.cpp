/*
 * Runs one comparison per CSV line and writes one CSV line per scenario. RunBatch takes the first
 * non-blank line as the header, which Batch maps to input and cost fields. Each later non-blank
 * line starts from the defaults, overrides the columns the header named, and is computed. Every
 * output line has the same columns, ending in an Error column that is empty on success and holds
 * the reason otherwise, so one bad line does not stop the batch. Output collects in a buffer that
 * is written out once it reaches 64 KiB and again at the end.
 */
#include "report/CsvBatch.h"

#include <string>
#include <string_view>
#include <vector>

#include "calc/Exceptions.h"
#include "report/Fields.h"
#include "report/LineReader.h"

namespace tenvara::cli {

namespace {

// Size in bytes at which the buffer is written out after a row.
constexpr std::size_t kFlushAt = 64 * 1024;

// Only spaces and tabs count as blank; a line holding nothing else is skipped by RunBatch.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits one CSV line into fields. Quoted fields may hold commas and doubled quotes; their
// unquoted text goes to `scratch`, which must not grow while the views are in use.
std::optional<std::string> SplitFields(std::string_view line, std::vector<std::string_view>& fields,
                                       std::string& scratch) {
    fields.clear();
    scratch.clear();
    // Unquoted text is never longer than the line, so this reserve keeps scratch from reallocating
    // and the views already taken into it stay valid.
    scratch.reserve(line.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t next = line.find(',', pos);
        // Without a comma the field runs to the line's end; an empty line therefore gives one
        // empty field, and a trailing comma gives a last empty one.
        std::string_view raw = line.substr(pos, next == std::string_view::npos ? next : next - pos);
        std::string_view field = Trim(raw);
        if (!field.empty() && field.front() == '"') {
            // Quoted: runs to the quote that is not doubled, wherever the commas are.
            const std::size_t start = scratch.size();
            // Index just past the opening quote within the line; adding the field's offset from
            // raw skips any trimmed leading blanks. For 1,"a,b",2 the comma found at 5 lies inside
            // the quotes, so the scan restarts here at 3 and reads a,b.
            std::size_t i = pos + (field.data() - raw.data()) + 1;
            for (;;) {
                if (i >= line.size()) return "unterminated quote";
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        scratch += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                scratch += line[i++];
            }
            // The comma search restarts after the closing quote, since the first search may have
            // stopped at a comma inside the quotes.
            next = line.find(',', i);
            if (!Trim(line.substr(i, next == std::string_view::npos ? next : next - i)).empty()) {
                return "text after a closing quote";
            }
            field = std::string_view(scratch).substr(start);
        }
        fields.push_back(field);
        if (next == std::string_view::npos) return std::nullopt;
        pos = next + 1;
    }
}

void AppendCsvText(std::string& out, std::string_view text) {
    // Text without a comma, quote or line break goes out as it is; otherwise it is quoted and each
    // quote doubled, so a "b" becomes "a ""b""".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A column of the input: one of the ten inputs or one of the four costs.
struct Column {
    const InputField* input = nullptr;
    const CostField* cost = nullptr;
    // Exactly one of the two pointers is set; name() reads cost whenever input is null.
    const char* name() const { return input ? input->name : cost->name; }
    // Compares the pointers, so two header names match only when they resolve to the same table
    // entry.
    bool operator==(const Column&) const = default;
};

// Names must match exactly, case included; the inputs are searched before the costs.
std::optional<Column> ColumnNamed(std::string_view name) {
    for (const InputField& field : kInputFields)
        if (name == field.name) return Column{&field, nullptr};
    for (const CostField& field : kCostFields)
        if (name == field.name) return Column{nullptr, &field};
    return std::nullopt;
}

class Batch {
public:
    Batch(std::FILE* out, const ComparisonInputs& defaults, const AllCostsInputs& costDefaults)
        : out_(out), defaults_(defaults), costDefaults_(costDefaults) {}

    // Maps the header's columns to input fields; a reason for a header it cannot use.
    std::optional<std::string> ReadHeader(std::string_view line) {
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // byte-order mark
        if (auto error = SplitFields(line, fields_, scratch_)) return "CSV header: " + *error;
        for (std::string_view name : fields_) {
            const std::optional<Column> match = ColumnNamed(name);
            if (!match) return "unknown column \"" + std::string(name) + "\" in the CSV header";
            for (const Column& seen : columns_) {
                if (seen == *match) return "column \"" + std::string(name) + "\" appears twice";
            }
            columns_.push_back(*match);
        }
        return std::nullopt;
    }

    // Writes every field in a fixed order whatever the header named, so absent columns still
    // appear, with their defaults; Row and WriteFailure keep to the same order and count.
    void WriteHeader() {
        for (const InputField& field : kInputFields) {
            out_buffer_ += field.name;
            out_buffer_ += ',';
        }
        for (const CostField& field : kCostFields) {
            out_buffer_ += field.name;
            out_buffer_ += ',';
        }
        for (const ResultField& field : kResultFields) {
            out_buffer_ += field.name;
            out_buffer_ += ',';
        }
        out_buffer_ += "Verdict,";
        for (const AllCostsResultField& field : kAllCostsResultFields) {
            out_buffer_ += field.name;
            out_buffer_ += ',';
        }
        out_buffer_ += "VerdictAllCosts,Error\n";
    }

    // One scenario; false when it did not compute.
    bool Row(std::string_view line, bool tooLong) {
        // Starts from the defaults, so columns the header left out keep their default values.
        ComparisonInputs inputs = defaults_;
        AllCostsInputs costs = costDefaults_;
        std::string error;
        if (tooLong) {
            error = "line too long";
        } else if (auto splitError = SplitFields(line, fields_, scratch_)) {
            error = *splitError;
        } else if (fields_.size() != columns_.size()) {
            error = "expected " + std::to_string(columns_.size()) + " fields, found " +
                    std::to_string(fields_.size());
        } else {
            // Stops at the first field that fails to parse; only that one is reported.
            for (std::size_t i = 0; i < columns_.size() && error.empty(); ++i) {
                const Column& column = columns_[i];
                ParseError parseError = column.input ? ParseInput(*column.input, fields_[i], inputs)
                                                     : ParseCost(*column.cost, fields_[i], costs);
                if (parseError) error = std::string(column.name()) + ": " + *parseError;
            }
        }
        if (!error.empty()) {
            WriteFailure(nullptr, nullptr, error);
            return false;
        }
        try {
            // Computed before anything is appended, so a throw from it leaves no half row in the
            // buffer.
            const AllCostsComparison both = ComputeAllCostsComparison(inputs, costs);
            WriteInputs(inputs, costs);
            for (const ResultField& field : kResultFields) {
                AppendResult(out_buffer_, field, both.Comparison);
                out_buffer_ += ',';
            }
            out_buffer_ += VerdictName(both.Comparison.Verdict);
            out_buffer_ += ',';
            for (const AllCostsResultField& field : kAllCostsResultFields) {
                AppendShortest(out_buffer_, both.AllCosts.*field.value);
                out_buffer_ += ',';
            }
            out_buffer_ += VerdictName(both.AllCosts.VerdictAllCosts);
            // The trailing comma leaves the Error column empty.
            out_buffer_ += ",\n";
        } catch (const EMathError& e) {
            WriteFailure(&inputs, &costs, e.what());
            return false;
        }
        if (out_buffer_.size() >= kFlushAt) Flush();
        return true;
    }

    void Flush() {
        std::fwrite(out_buffer_.data(), 1, out_buffer_.size(), out_);
        out_buffer_.clear();
    }

private:
    void WriteInputs(const ComparisonInputs& inputs, const AllCostsInputs& costs) {
        for (const InputField& field : kInputFields) {
            AppendInput(out_buffer_, field, inputs);
            out_buffer_ += ',';
        }
        for (const CostField& field : kCostFields) {
            AppendCost(out_buffer_, field, costs);
            out_buffer_ += ',';
        }
    }

    // The inputs (empty when the row did not parse), empty results and the reason. A row whose
    // all-costs steps fail shows none of its results: a row computes whole or not at all.
    void WriteFailure(const ComparisonInputs* inputs, const AllCostsInputs* costs,
                      std::string_view error) {
        if (inputs) {
            WriteInputs(*inputs, *costs);
        } else {
            // One comma per input and cost gives that many empty fields; with ten inputs and four
            // costs, 14.
            out_buffer_.append(kInputFields.size() + kCostFields.size(), ',');
        }
        // The results, Verdict, the all-costs results and VerdictAllCosts.
        out_buffer_.append(kResultFields.size() + 1 + kAllCostsResultFields.size() + 1, ',');
        AppendCsvText(out_buffer_, error);
        out_buffer_ += '\n';
        if (out_buffer_.size() >= kFlushAt) Flush();
    }

    std::FILE* out_;
    const ComparisonInputs defaults_;
    const AllCostsInputs costDefaults_;
    std::vector<Column> columns_;
    // Views into the current line or into scratch_, valid only until the next SplitFields.
    std::vector<std::string_view> fields_;
    std::string scratch_;
    std::string out_buffer_;
};

}  // namespace

// Returns 2 when the header is too long or unusable, 1 when any row failed, and 0 otherwise.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* errors, const ComparisonInputs& defaults,
             const AllCostsInputs& costDefaults) {
    LineReader reader(in);
    Batch batch(out, defaults, costDefaults);
    std::string_view line;
    bool tooLong = false;
    // The header is the first line that is not blank.
    bool haveHeader = false;
    while (!haveHeader && reader.Next(line, tooLong)) {
        if (tooLong) {
            std::fprintf(errors, "tenvara-compare: the CSV header is too long\n");
            return 2;
        }
        if (Trim(line).empty()) continue;
        if (auto error = batch.ReadHeader(line)) {
            std::fprintf(errors, "tenvara-compare: %s\n", error->c_str());
            return 2;
        }
        haveHeader = true;
    }
    batch.WriteHeader();
    bool allComputed = true;
    while (reader.Next(line, tooLong)) {
        // Blank lines are skipped, but a too-long line always gets an error row.
        if (!tooLong && Trim(line).empty()) continue;
        // Row is called first, so the && never skips it after an earlier failure.
        allComputed = batch.Row(line, tooLong) && allComputed;
    }
    batch.Flush();
    // Flush hands the buffer to stdio; fflush then pushes stdio's own buffer out before the exit
    // code is returned.
    std::fflush(out);
    return allComputed ? 0 : 1;
}

}  // namespace tenvara::cli
