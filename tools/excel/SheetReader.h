#pragma once
// The first worksheet of an .xlsx workbook as text, for the table converters.
#include <cstddef>
#include <string>
#include <vector>

namespace brelm::excel {

// Rows and cells counted from 0; a cell the sheet leaves out reads as empty text.
struct Sheet {
  std::string name;
  std::vector<std::vector<std::string>> rows;

  const std::string& Cell(std::size_t row, std::size_t column) const;
  std::size_t RowCount() const { return rows.size(); }
};

// Reads the first worksheet of the workbook at `path`. Shared strings, inline strings and formula
// strings give their text, numbers their stored text ("1.5"), booleans "true" or "false". False
// with `error` set for a file that is not a readable workbook; `out` is then left empty.
bool ReadFirstSheet(const std::string& path, Sheet& out, std::string& error);

// The same over a workbook held in memory.
bool ReadFirstSheetFromBytes(const std::string& bytes, Sheet& out, std::string& error);

// "B12" -> column 1 (letters only, upper case); -1 when the reference has no letters.
int ColumnOfReference(const char* reference);

}  // namespace brelm::excel
