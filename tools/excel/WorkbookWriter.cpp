/*
 * Lays JSON tables out as the worksheet grids that the converters read, and writes such a grid as
 * a workbook. LayoutTable picks the layout for the kind of table; the flat and nested layouts hold
 * each row to the members and order found earlier and fill their header rows last, because CellOf
 * settles the column types while the rows go by. Number texts are then brought to their stored
 * form, and the grid can go to ToSheet for a conversion in memory or to WriteWorkbook for a file.
 */
#include "tools/excel/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <ctime>

namespace brelm::excel {

namespace {

using Json = nlohmann::ordered_json;

// type is the column's running type, shared by its rows and empty until the first value. Integers
// and floats may mix, and the column widens: 1, 2.5, 3 takes it from int to float, where it stays.
// Other mixtures fail, as a column has one type to declare. Null, arrays and objects have no cell
// form.
bool CellOf(const Json& value, GridCell& cell, std::string& type, const std::string& where, std::string& error) {
  std::string this_type;
  if (value.is_string()) {
    cell = {value.get<std::string>(), false, false};
    this_type = "string";
  } else if (value.is_boolean()) {
    cell = {value.get<bool>() ? "true" : "false", false, true};
    this_type = "bool";
  } else if (value.is_number_integer()) {
    cell = {value.dump(), true, false};
    this_type = "int";
  } else if (value.is_number_float()) {
    cell = {value.dump(), true, false};
    this_type = "float";
  } else {
    error = where + ": only texts, numbers and booleans fit in a cell";
    return false;
  }
  if (type.empty() || (type == "int" && this_type == "float")) {
    type = this_type;
  } else if (type != this_type && !(type == "float" && this_type == "int")) {
    error = where + ": the column holds both " + type + " and " + this_type + " values";
    return false;
  }
  return true;
}

// Numbers keep the text the workbook stores for them, so a table read back compares equal.
std::string StoredNumberText(const std::string& text) {
  // Sixteen significant digits without trailing zeros: 2.0 becomes "2", 0.1 stays "0.1" and 1e-7
  // becomes "1E-07".
  double v = std::stod(text);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16G", v);
  return buf;
}

bool LayoutFlat(const Json& table, Grid& out, std::string& error) {
  if (!table.is_array()) return error = "a flat table is an array of objects", false;
  std::vector<std::string> names;
  // The first object fixes the names and their order for the whole table. An empty array, or a
  // first element that is no object, leaves names empty and fails below.
  if (!table.empty() && table[0].is_object()) {
    for (auto it = table[0].begin(); it != table[0].end(); ++it) names.push_back(it.key());
  }
  if (names.empty()) return error = "the table has no members to lay out", false;
  std::vector<std::string> types(names.size());
  // Three header rows are reserved now and filled after the loop, when each column's type is
  // known.
  out.assign(3, std::vector<GridCell>(names.size()));
  for (std::size_t r = 0; r < table.size(); ++r) {
    const Json& row = table[r];
    // The equal count also keeps c within names, cells and types in the loop below.
    if (!row.is_object() || row.size() != names.size()) return error = "row " + std::to_string(r) + " has other members", false;
    std::vector<GridCell> cells(names.size());
    std::size_t c = 0;
    for (auto it = row.begin(); it != row.end(); ++it, ++c) {
      if (it.key() != names[c]) return error = "row " + std::to_string(r) + " has its members in another order", false;
      if (!CellOf(it.value(), cells[c], types[c], "row " + std::to_string(r) + " " + it.key(), error)) return false;
    }
    if (std::all_of(cells.begin(), cells.end(), [](const GridCell& g) { return g.text.empty(); })) {
      return error = "row " + std::to_string(r) + " is empty and would be skipped", false;
    }
    out.push_back(std::move(cells));
  }
  for (std::size_t c = 0; c < names.size(); ++c) {
    out[0][c] = {names[c]};
    out[1][c] = {names[c]};
    out[2][c] = {types[c]};
  }
  return true;
}

// Plain members first, then lists of objects; each list spread over as many elements as its
// longest row needs.
// A numbered file's empty list has no cells in its workbook row: the converter leaves its member
// out, so with `lists_may_be_missing` a row may lack a list or hold an empty one.
bool LayoutNested(const Json& rows, bool lists_may_be_missing, Grid& out, std::string& error) {
  // Works in passes: collect the member names, check each row's count and find the longest lists,
  // lay out the columns, then fill the cells. Cells cannot be placed sooner, since a list's width
  // depends on the longest row and shifts the lists to its right.
  if (!rows.is_array() || rows.empty() || !rows[0].is_object()) return error = "a nested table is an array of objects", false;
  struct Column {
    std::string klass, name, type;
  };
  struct List {
    std::string key;
    std::vector<std::string> fields;
    std::size_t elements = 0;
    std::size_t first_column = 0;
  };
  // Where lists may be missing, an empty array is treated like an absent one and gets no cells.
  auto present = [&](const Json& v) { return v.is_array() && (!lists_may_be_missing || !v.empty()); };
  std::vector<std::string> plain;
  std::vector<List> lists;
  // The pointer leads into lists, so it holds only until the next push_back; the filling pass may
  // keep it because lists no longer grows by then.
  auto find_list = [&](const std::string& key) -> List* {
    for (List& l : lists)
      if (l.key == key) return &l;
    return nullptr;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_object()) return error = "a row is not an object", false;
    // Set by the row's first array; a plain member after it is refused, because plain columns
    // stand to the left of the list columns.
    bool in_lists = false;
    for (auto it = rows[r].begin(); it != rows[r].end(); ++it) {
      if (it.value().is_array()) {
        in_lists = true;
        if (!present(it.value()) || find_list(it.key())) continue;
        // A list first met after row 0 means that row 0 lacked it. Where lists may be missing this
        // is allowed, and lists take their order from their first appearance.
        if (r > 0 && !lists_may_be_missing) return error = "row " + std::to_string(r) + " has other members", false;
        if (it.value().empty() || !it.value()[0].is_object()) return error = it.key() + ": a list needs object elements", false;
        List list{it.key(), {}, 0, 0};
        for (auto f = it.value()[0].begin(); f != it.value()[0].end(); ++f) list.fields.push_back(f.key());
        lists.push_back(std::move(list));
      } else if (in_lists) {
        return error = it.key() + ": plain members must come before the lists", false;
      } else if (r == 0) {
        // Later rows add no plain names; their count is checked in the second pass and their names
        // and order in the filling pass.
        plain.push_back(it.key());
      }
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Json& row = rows[r];
    std::size_t lists_here = 0;
    for (List& list : lists) {
      if (row.contains(list.key) && present(row[list.key])) {
        ++lists_here;
        list.elements = std::max(list.elements, row[list.key].size());
      } else if (!lists_may_be_missing) {
        return error = list.key + ": every row needs a non-empty list", false;
      }
    }
    std::size_t empty_lists = 0;
    // Empty lists get no columns but are still members, so they must be counted: three plain
    // members, one filled list and one empty list need a row of size 5.
    for (auto it = row.begin(); it != row.end(); ++it) empty_lists += it.value().is_array() && !present(it.value());
    if (row.size() != plain.size() + lists_here + empty_lists) return error = "row " + std::to_string(r) + " has other members", false;
  }
  std::vector<Column> columns;
  for (const std::string& p : plain) columns.push_back({"", p, ""});
  for (List& list : lists) {
    // Noted before the list's columns are added, so the filling pass can find its start directly.
    list.first_column = columns.size();
    for (std::size_t e = 0; e < list.elements; ++e) {
      for (std::size_t f = 0; f < list.fields.size(); ++f) {
        // Only a list's very first column carries its key. A plain id and a list "items" with
        // fields a and b, two elements at most, give the columns id, a, b, a, b, with "items"
        // above the first a alone.
        columns.push_back({e == 0 && f == 0 ? list.key : "", list.fields[f], ""});
      }
    }
  }
  // Four header rows, one more than a flat table has, because the list keys need their own between
  // the two rows of names.
  out.assign(4, std::vector<GridCell>(columns.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Json& row = rows[r];
    std::vector<GridCell> cells(columns.size());
    std::size_t i = 0;
    // Index of the last list filled in this row. Lists may be skipped but not swapped: 0 then 2
    // passes, 2 then 0 is refused.
    std::size_t last_list = 0;
    for (auto it = row.begin(); it != row.end(); ++it, ++i) {
      const std::string where = "row " + std::to_string(r) + " " + it.key();
      if (i < plain.size()) {
        if (it.key() != plain[i] || it.value().is_array()) return error = where + ": members out of order", false;
        if (!CellOf(it.value(), cells[i], columns[i].type, where, error)) return false;
        if (cells[i].text.empty()) return error = where + ": an empty text would drop the member", false;
        continue;
      }
      if (!present(it.value())) continue;  // an empty list: no cells
      List* list = find_list(it.key());
      if (!list) return error = where + ": members out of order", false;
      std::size_t index = static_cast<std::size_t>(list - lists.data());
      if (index < last_list) return error = where + ": lists out of order", false;
      last_list = index;
      // c runs on from element to element: with a start at column 3 and two fields, the second
      // element begins at column 5. It stays within the list's columns because the longest row set
      // their number; a shorter list leaves the rest empty.
      std::size_t c = list->first_column;
      for (const Json& element : it.value()) {
        if (!element.is_object() || element.size() != list->fields.size()) return error = where + ": elements differ", false;
        std::size_t f = 0;
        for (auto m = element.begin(); m != element.end(); ++m, ++f) {
          if (m.key() != list->fields[f]) return error = where + ": element members out of order", false;
          // Types are kept per column, not per field. The longest row puts a value in each of its
          // list's columns, so none is left without a type.
          if (!CellOf(m.value(), cells[c], columns[c].type, where + "." + m.key(), error)) return false;
          if (cells[c].text.empty()) return error = where + ": an empty text inside a list", false;
          ++c;
        }
      }
    }
    out.push_back(std::move(cells));
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    out[0][c] = {columns[c].name};
    out[1][c] = {columns[c].klass};
    out[2][c] = {columns[c].name};
    out[3][c] = {columns[c].type};
  }
  return true;
}

bool LayoutLanguage(const Json& table, Grid& out, std::string& error) {
  if (!table.is_object()) return error = "a language table is one object of key to text", false;
  // The headers are fixed, as both columns are texts; the first entry goes to row 3. An empty text
  // is accepted, an empty key is not.
  out = {{{"Key"}, {"Text"}}, {{"key"}, {"text"}}, {{"string"}, {"string"}}};
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (!it.value().is_string() || it.key().empty()) return error = it.key() + ": a language entry is a text", false;
    out.push_back({{it.key()}, {it.value().get<std::string>()}});
  }
  return true;
}

}  // namespace

bool LayoutTable(const Json& table, TableKind kind, Grid& out, std::string& error) {
  out.clear();
  bool ok = false;
  switch (kind) {
    case TableKind::Flat: ok = LayoutFlat(table, out, error); break;
    case TableKind::Nested: ok = LayoutNested(table, false, out, error); break;
    // A single object is wrapped into a table of one row, while an array is taken as rows already.
    case TableKind::Rows: ok = LayoutNested(table.is_array() ? table : Json::array({table}), true, out, error); break;
    case TableKind::Language: ok = LayoutLanguage(table, out, error); break;
  }
  if (!ok) return false;
  // Runs after the layout so that number cells hold the text a read of the workbook would give.
  // Texts that merely look like numbers are not flagged and stay as they are.
  for (auto& row : out) {
    for (auto& cell : row) {
      if (cell.number) cell.text = StoredNumberText(cell.text);
    }
  }
  return true;
}

// Drops the empty cells at the end of each row just as the workbook reader does, so row lengths
// agree whether a grid is converted directly or read back from a file.
Sheet ToSheet(const Grid& grid, const std::string& name) {
  Sheet sheet;
  sheet.name = name;
  for (const auto& row : grid) {
    std::vector<std::string> cells;
    for (const auto& cell : row) cells.push_back(cell.text);
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    sheet.rows.push_back(std::move(cells));
  }
  return sheet;
}

bool WriteWorkbook(const std::string& path, const std::string& sheet_name, const Grid& grid, std::string& error) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (!workbook) return error = "cannot create " + path, false;
  // A fixed creation time: the same table makes the same document properties.
  lxw_doc_properties properties{};
  properties.created = 946684800;  // 2000-01-01
  workbook_set_properties(workbook, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheet_name.c_str());
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t c = 0; c < grid[r].size(); ++c) {
      const GridCell& cell = grid[r][c];
      // Left out of the file; the reader gives empty text for a cell that is not there.
      if (cell.text.empty()) continue;
      auto row = static_cast<lxw_row_t>(r);
      auto col = static_cast<lxw_col_t>(c);
      // The flags choose the cell's type in the file, so the text "5" is written as a string and
      // only a real number as a number.
      if (cell.number) {
        worksheet_write_number(sheet, row, col, std::stod(cell.text), nullptr);
      } else if (cell.boolean) {
        worksheet_write_boolean(sheet, row, col, cell.text == "true", nullptr);
      } else {
        worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
      }
    }
  }
  // The file is written here, so an unwritable path shows up in this result. The call also frees
  // the workbook, which must not be touched afterwards.
  lxw_error result = workbook_close(workbook);
  if (result != LXW_NO_ERROR) return error = path + ": " + lxw_strerror(result), false;
  return true;
}

}  // namespace brelm::excel
