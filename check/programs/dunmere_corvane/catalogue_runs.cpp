/*
 * Reduces both sides of a comparison, the model's expected tests and a program's printed table, to
 * rows with the same joined key. expectedRow builds the key from the model and report cuts it out
 * of the output, so a change to the columns of one must be made in the other. sameRows then
 * compares the two lists in order.
 */
#include "catalogue_runs.hpp"

#include "results.hpp"

namespace catalogue_model {

namespace {

std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

// Initialised at start-up by a call, so static initialisers in other source files must not rely on
// it; test bodies run later and can.
const std::string kFullHeader =
    check_model::gemmHeader("GemmConfig, LytLds, BlocksX, BlocksY, ", true);
const std::string kFp8Header =
    check_model::gemmHeader("GemmConfig, LytLds, BlocksX, BlocksY, ", false);

Row expectedRow(const TestCase& test, const Device& device) {
    std::vector<std::string> key = check_model::cooperativeColumns(test.entry, test.c);
    key.push_back(check_model::layoutColumn(test.entry));
    key.push_back(check_model::rowTypes(test.entry.input));
    key.push_back(caseRuns(test.entry, test.c, device) ? "BENCH" : "SKIPPED");
    return {test.name, join(key)};
}

Report report(const std::string& out) {
    const check::ResultTable table = check::resultTable(out);
    Report result;
    for (const check::ResultLine& header : table.headers) {
        // Only the first header sets the line number; it stays -1 when there is none.
        if (result.headerLine < 0) result.headerLine = static_cast<int>(header.lineNumber);
        result.headers.push_back(header.text);
    }
    for (const check::ResultLine& row : table.rows) {
        if (result.firstRowLine < 0) result.firstRowLine = static_cast<int>(row.lineNumber);
        const std::vector<std::string>& c = row.fields;
        // The first twelve columns run from the configuration to the K size. A shorter row keeps
        // what it has, so it shows up as a mismatch instead of reading past the end.
        std::vector<std::string> key(c.begin(), c.begin() + std::min<size_t>(c.size(), 12));
        if (c.size() > 20) {
            key.push_back(c[18]);
            key.push_back(c[19]);
            // Taking the result from the end keeps the key independent of how many columns stand
            // between the types and the result.
            key.push_back(c.back());
        }
        result.rows.push_back({row.test, join(key)});
    }
    return result;
}

std::string indexFilter(const std::vector<int>& indices) {
    std::string filter = "--gtest_filter=";
    for (size_t i = 0; i < indices.size(); ++i) {
        // The slash right after RunKernel keeps RunKernelWithoutWarmup tests out, and with no
        // trailing wildcard index 2 does not select 20. Indices 2 and 44 give
        // "*.RunKernel/2:*.RunKernel/44".
        filter += (i == 0 ? "*.RunKernel/" : ":*.RunKernel/") + std::to_string(indices[i]);
    }
    return filter;
}

testing::AssertionResult sameRows(const std::vector<Row>& actual,
                                  const std::vector<Row>& expected) {
    auto shown = [](const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& r : rows) lines.push_back(r.test + ": " + r.key);
        return lines;
    };
    return sameList(shown(actual), shown(expected));
}

}  // namespace catalogue_model
