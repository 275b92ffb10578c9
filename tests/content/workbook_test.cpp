// The greenhouse workbook as served: a spreadsheet whose sheets, headers, rows
// and cells are read back from its XML parts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "test_files.h"
#include "zip_reader.h"

namespace {

using kovaplan_test::find_member;
using kovaplan_test::read_zip;
using kovaplan_test::serve;

struct Cell {
  // Holds only the single column letter the cell regex accepts, so columns run from A to Z.
  char column = 0;
  bool inline_string = false;
  std::string text;  // inline string text or the <v> value
};

struct Row {
  std::vector<Cell> cells;
  // Linear search that returns null when the row has no cell in that column. Missing readings
  // leave their cells out, so callers must expect null.
  const Cell* at(char column) const {
    for (const auto& c : cells)
      if (c.column == column) return &c;
    return nullptr;
  }
};

// Reads <row> and <c> elements of a worksheet written with inline strings and
// numbers only; any other kind of cell is reported as a failure.
std::vector<Row> parse_rows(const std::string& xml) {
  std::vector<Row> rows;
  // The regex accepts only single-letter columns and either an inline string or a <v> value. Group
  // 3 matches only for t="inlineStr", and the text comes from group 4 or group 5.
  const std::regex cell_re(R"re(<c r="([A-Z])([0-9]+)"( t="inlineStr")?>(?:<is><t>([^<]*)</t></is>|<v>([^<]*)</v>)</c>)re");
  std::size_t pos = 0;
  long expected_row = 1;
  // Rows must appear numbered from 1 with no gaps. Every cell reference's row number is checked
  // against that running count.
  while ((pos = xml.find("<row", pos)) != std::string::npos) {
    const std::size_t end = xml.find("</row>", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated row";
      break;
    }
    const std::string body = xml.substr(pos, end - pos);
    Row row;
    std::size_t matched = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), cell_re); it != std::sregex_iterator(); ++it) {
      const auto& m = *it;
      EXPECT_EQ(std::stol(m[2]), expected_row) << "cell reference " << m[1] << m[2] << " in row " << expected_row;
      row.cells.push_back({m[1].str()[0], m[3].matched, m[4].matched ? m[4].str() : m[5].str()});
      matched += m[0].length();
    }
    // open is the first byte after the opening <row ...> tag. The matched cells must cover
    // everything after it, so a shared-string cell, a formula or whitespace between cells leaves
    // matched short and fails.
    const std::size_t open = body.find('>') + 1;
    EXPECT_EQ(matched, body.size() - open) << "row " << expected_row << " holds something else: " << body.substr(0, 200);
    rows.push_back(std::move(row));
    // The next search starts at this row's end tag, so a row is never found twice.
    pos = end;
    ++expected_row;
  }
  return rows;
}

struct SheetExpectation {
  std::string name;
  std::vector<std::string> headers;
  std::size_t data_rows;
  std::string first_time;
  std::optional<std::string> last_time;  // nothing: the sheet is not in time order
};

// Listed in workbook sheet order. data_rows excludes the header row.
const SheetExpectation kSheets[] = {
    {"LED", {"Time", "LED1", "LED2", "LED3"}, 291, "2024-03-28T04:00:00", "2024-08-03T11:00:00"},
    {"TOTAL", {"Time", "TOTAL_L1", "TOTAL_L2", "TOTAL_L3"}, 3041, "2024-03-28T03:00:00", "2024-08-02T12:00:00"},
    {"PUMP", {"Time", "PUMP_L1", "PUMP_L2", "PUMP_L3"}, 878, "2024-03-28T03:00:00", std::nullopt},
};

class Workbook : public ::testing::Test {
 protected:
  // Serves and unzips the workbook once for the whole suite. Every test reads the statics defined
  // just below.
  static void SetUpTestSuite() {
    auto served = serve("/GH.xlsx");
    type_ = served.response.content_type;
    body_ = std::move(served.response.body);
    members_ = read_zip(body_);
  }
  static std::string type_, body_;
  static std::vector<kovaplan_test::ZipMember> members_;

  // Throws on a missing part, so a test fails outright instead of dereferencing null.
  static const std::string& part(std::string_view name) {
    const auto* m = find_member(members_, name);
    if (!m) throw std::runtime_error("missing part " + std::string(name));
    return m->data;
  }
};
std::string Workbook::type_, Workbook::body_;
std::vector<kovaplan_test::ZipMember> Workbook::members_;

TEST_F(Workbook, IsASpreadsheetPackageWhoseFirstMemberIsUnderXl) {
  EXPECT_EQ(type_, kovaplan_test::kXlsxType);
  ASSERT_FALSE(members_.empty());
  EXPECT_TRUE(members_.front().name.starts_with("xl/")) << members_.front().name;
  const std::string& types = part("[Content_Types].xml");
  EXPECT_NE(types.find("spreadsheetml.sheet.main+xml"), std::string::npos);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(types.find("/xl/worksheets/sheet" + std::to_string(i) + ".xml"), std::string::npos) << i;
  EXPECT_NE(part("_rels/.rels").find("Target=\"xl/workbook.xml\""), std::string::npos);
}

TEST_F(Workbook, HasNoSharedStringsAndNoFormulas) {
  EXPECT_EQ(find_member(members_, "xl/sharedStrings.xml"), nullptr);
  EXPECT_EQ(part("xl/_rels/workbook.xml.rels").find("sharedStrings"), std::string::npos);
  for (const auto& m : members_) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.data.find("<f>"), std::string::npos);
    EXPECT_EQ(m.data.find("<f "), std::string::npos);
    EXPECT_EQ(m.data.find("t=\"s\""), std::string::npos);
    EXPECT_EQ(m.data.find("t=\"str\""), std::string::npos);
  }
}

TEST_F(Workbook, SheetsHeadersRowsAndTimesAreAsDescribed) {
  // Sheet order and the part behind each name, through the workbook's relationships.
  const std::string& workbook = part("xl/workbook.xml");
  const std::string& rels = part("xl/_rels/workbook.xml.rels");
  // Maps each sheet name to its worksheet part through its r:id and the matching Relationship.
  // Targets are relative to xl/, hence the prefix.
  const std::regex sheet_re(R"re(<sheet name="([^"]+)" sheetId="[0-9]+" r:id="([^"]+)"/>)re");
  std::vector<std::pair<std::string, std::string>> sheets;
  for (auto it = std::sregex_iterator(workbook.begin(), workbook.end(), sheet_re); it != std::sregex_iterator(); ++it) {
    const std::regex rel_re("<Relationship Id=\"" + (*it)[2].str() + "\" Type=\"[^\"]+/worksheet\" Target=\"([^\"]+)\"/>");
    std::smatch target;
    ASSERT_TRUE(std::regex_search(rels, target, rel_re)) << (*it)[2];
    sheets.emplace_back((*it)[1], "xl/" + target[1].str());
  }
  ASSERT_EQ(sheets.size(), 3u);

  // Accepts months March through August of 2024, on the hour.
  const std::regex time_re("^2024-0[3-8]-[0-3][0-9]T[0-2][0-9]:00:00$", std::regex::extended);
  const std::regex number_re("^[0-9]+(\\.[0-9]{1,2})?$", std::regex::extended);
  std::size_t absent_cells = 0;
  for (std::size_t s = 0; s < 3; ++s) {
    const SheetExpectation& want = kSheets[s];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(sheets[s].first, want.name);
    const auto rows = parse_rows(part(sheets[s].second));
    // One more than data_rows, to account for the header row.
    ASSERT_EQ(rows.size(), want.data_rows + 1);

    ASSERT_EQ(rows[0].cells.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c) {
      EXPECT_TRUE(rows[0].cells[c].inline_string);
      EXPECT_EQ(rows[0].cells[c].column, static_cast<char>('A' + c));
      EXPECT_EQ(rows[0].cells[c].text, want.headers[c]);
    }

    bool in_order = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const Row& row = rows[r];
      const Cell* time = row.at('A');
      ASSERT_NE(time, nullptr) << "row " << r + 1;
      EXPECT_TRUE(time->inline_string);
      EXPECT_TRUE(std::regex_match(time->text, time_re)) << time->text;
      // in_order requires strictly increasing times. The string comparison works because the
      // timestamps share one fixed-width format.
      if (r > 1 && !(rows[r - 1].at('A')->text < time->text)) in_order = false;
      for (const Cell& c : row.cells) {
        if (c.column == 'A') continue;
        EXPECT_TRUE(c.column >= 'B' && c.column <= 'D') << c.column;
        EXPECT_FALSE(c.inline_string) << "readings are numbers";
        EXPECT_TRUE(std::regex_match(c.text, number_re)) << c.text;
      }
      // A data row may have at most four cells. The missing ones are summed across all sheets and
      // must total more than zero.
      absent_cells += 4 - row.cells.size();
    }
    EXPECT_EQ(rows[1].at('A')->text, want.first_time);
    if (want.last_time) {
      EXPECT_TRUE(in_order);
      EXPECT_EQ(rows.back().at('A')->text, *want.last_time);
    } else {
      EXPECT_FALSE(in_order) << "this sheet is not strictly in time order";
    }
  }
  EXPECT_GT(absent_cells, 0u) << "readings that are missing leave their cells out";
}

}  // namespace
