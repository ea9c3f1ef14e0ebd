/*
 * Turns the bytes of a zipped workbook into a grid of text by following the package's own links:
 * the sheet list names the first sheet, its relationship id leads to the sheet's entry, and
 * indexes found in the cells are replaced with shared strings. The path version loads the file and
 * hands its bytes to the in-memory version, which opens them through ReadArchive and leaves the
 * XML to ParseWorkbook. Parsing fills a local Sheet that is moved to the caller only on success,
 * so a failure at a late stage still leaves the result empty.
 */
#include "tools/excel/SheetReader.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

namespace brelm::excel {

// Rows differ in length, so both bounds are checked here and a caller may ask for a position
// outside the sheet. The static string gives such a miss something lasting to refer to; a
// reference to a real cell holds only until rows changes.
const std::string& Sheet::Cell(std::size_t row, std::size_t column) const {
  static const std::string kEmpty;
  if (row >= rows.size() || column >= rows[row].size()) return kEmpty;
  return rows[row][column];
}

// Reads the letters as a base-26 number with digits 1 to 26, then subtracts 1: "AB12" gives 1 * 26
// + 2 = 28, so column 27. The row digits end the loop.
int ColumnOfReference(const char* reference) {
  if (!reference) return -1;
  int column = 0;
  bool any = false;
  for (const char* p = reference; *p >= 'A' && *p <= 'Z'; ++p) {
    column = column * 26 + (*p - 'A' + 1);
    any = true;
    // Tested inside the loop, so a long run of letters is turned down before column can overflow.
    if (column > 16384) return -1;  // past the last column a sheet may have
  }
  return any ? column - 1 : -1;
}

namespace {

// Element name without its namespace prefix ("x:row" -> "row").
std::string LocalName(const pugi::xml_node& node) {
  std::string name = node.name();
  auto colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Closes without writing anything back, which suits an archive that is only read.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Reads the entry in one call at the size the archive states for it; a short read counts as
// failure. After false, out may already be resized, so its content means nothing.
bool ReadEntry(zip_t* archive, const std::string& name, std::string& out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  if (!file) return false;
  out.resize(st.size);
  zip_int64_t got = st.size == 0 ? 0 : zip_fread(file, out.data(), st.size);
  zip_fclose(file);
  return got == static_cast<zip_int64_t>(st.size);
}

// Every <t> below a node, joined: plain strings and rich-text runs alike.
std::string JoinedText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xpath_node t : node.select_nodes(".//*[local-name()='t']")) text += t.node().text().get();
  return text;
}

// "xl/worksheets/sheet1.xml" from a relationship target, which may be relative to xl/ or absolute.
std::string SheetEntry(std::string target) {
  // "worksheets/sheet2.xml" gains the "xl/" folder, while "/xl/worksheets/sheet2.xml" only loses
  // its slash, because entry names in the archive start without one.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

bool ParseWorkbook(zip_t* archive, Sheet& out, std::string& error) {
  std::string workbook_xml;
  if (!ReadEntry(archive, "xl/workbook.xml", workbook_xml)) {
    error = "no xl/workbook.xml: not a spreadsheet workbook";
    return false;
  }
  pugi::xml_document workbook;
  if (!workbook.load_buffer(workbook_xml.data(), workbook_xml.size())) {
    error = "xl/workbook.xml cannot be read";
    return false;
  }
  // The first sheet in the workbook's list, whatever number its file has. Matching on local-name()
  // accepts documents with or without a namespace prefix.
  pugi::xml_node first = workbook.select_node("//*[local-name()='sheets']/*[local-name()='sheet']").node();
  if (!first) {
    error = "the workbook has no worksheet";
    return false;
  }
  std::string sheet_name = first.attribute("name").value();
  std::string rel_id;
  // The prefix of the relationship attribute is the writing program's choice, so a name ending in
  // ":id" counts too. "sheetId" has no colon and cannot be mistaken for it.
  for (pugi::xml_attribute a : first.attributes()) {
    std::string n = a.name();
    if (n == "r:id" || (n.size() > 3 && n.substr(n.size() - 3) == ":id")) rel_id = a.value();
  }
  // Stays in force when the sheet has no relationship id, the relationships cannot be read, or
  // none of them has that id.
  std::string entry = "xl/worksheets/sheet1.xml";
  std::string rels_xml;
  if (!rel_id.empty() && ReadEntry(archive, "xl/_rels/workbook.xml.rels", rels_xml)) {
    pugi::xml_document rels;
    if (rels.load_buffer(rels_xml.data(), rels_xml.size())) {
      for (pugi::xml_node r : rels.first_child().children()) {
        if (rel_id == r.attribute("Id").value()) entry = SheetEntry(r.attribute("Target").value());
      }
    }
  }

  std::vector<std::string> shared;
  std::string shared_xml;
  // A workbook may do without this part. The list then stays empty, and a cell that refers to it
  // fails the range test below.
  if (ReadEntry(archive, "xl/sharedStrings.xml", shared_xml)) {
    pugi::xml_document doc;
    if (!doc.load_buffer(shared_xml.data(), shared_xml.size())) {
      error = "xl/sharedStrings.xml cannot be read";
      return false;
    }
    for (pugi::xml_node si : doc.first_child().children()) {
      // An empty string is pushed as well: cells refer to these by position, so leaving one out
      // would shift those after it.
      if (LocalName(si) == "si") shared.push_back(JoinedText(si));
    }
  }

  std::string sheet_xml;
  if (!ReadEntry(archive, entry, sheet_xml)) {
    error = "the worksheet " + entry + " is missing";
    return false;
  }
  pugi::xml_document sheet;
  if (!sheet.load_buffer(sheet_xml.data(), sheet_xml.size())) {
    error = "the worksheet " + entry + " cannot be read";
    return false;
  }
  out.name = sheet_name;
  out.rows.clear();
  pugi::xml_node data = sheet.select_node("//*[local-name()='sheetData']").node();
  std::size_t next_row = 0;
  for (pugi::xml_node row : data.children()) {
    if (LocalName(row) != "row") continue;
    // Row numbers count from 1 and rows may be left out: r="5" goes to index 4, and the resize
    // below fills the gap with empty rows. A row without a number follows the one before it.
    long number = row.attribute("r").as_int(0);
    std::size_t index = number > 0 ? static_cast<std::size_t>(number - 1) : next_row;
    // Checked before the resize, so an absurd number cannot ask for a huge grid.
    if (index > 1048575) {
      error = "a row number past the end of a sheet";
      return false;
    }
    if (out.rows.size() <= index) out.rows.resize(index + 1);
    std::vector<std::string>& cells = out.rows[index];
    int next_column = 0;
    for (pugi::xml_node c : row.children()) {
      if (LocalName(c) != "c") continue;
      int column = ColumnOfReference(c.attribute("r").value());
      // A cell without a reference stands right after the previous one: after "C5" (column 2) it
      // lands in column 3.
      if (column < 0) column = next_column;
      next_column = column + 1;
      std::string type = c.attribute("t").value();
      std::string value;
      pugi::xml_node v = c.select_node("./*[local-name()='v']").node();
      if (type == "s") {
        // A cell without a value yields the largest number, which fails the range test instead of
        // silently picking string 0.
        std::size_t i = static_cast<std::size_t>(v.text().as_ullong(~0ull));
        if (i >= shared.size()) {
          error = "a cell names a shared string that does not exist";
          return false;
        }
        value = shared[i];
      } else if (type == "inlineStr") {
        value = JoinedText(c.select_node("./*[local-name()='is']").node());
      } else if (type == "b") {
        value = std::string(v.text().get()) == "1" ? "true" : "false";
      } else {
        value = v.text().get();  // numbers, formula strings, error texts
      }
      if (static_cast<int>(cells.size()) <= column) cells.resize(column + 1);
      cells[column] = std::move(value);
    }
    next_row = index + 1;
  }
  // Trailing empty cells carry no meaning; keep rows as short as their last text.
  for (auto& cells : out.rows) {
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
  }
  return true;
}

bool ReadArchive(zip_source_t* source, Sheet& out, std::string& error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY, &zerr));
  if (!archive) {
    // The message text belongs to zerr, so it is copied before zip_error_fini.
    error = std::string("not a zip archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    // A failed open leaves the source with the caller; after a successful one the archive owns it,
    // so it is freed only here.
    zip_source_free(source);
    return false;
  }
  zip_error_fini(&zerr);
  Sheet sheet;
  if (!ParseWorkbook(archive.get(), sheet, error)) return false;
  out = std::move(sheet);
  return true;
}

}  // namespace

bool ReadFirstSheetFromBytes(const std::string& bytes, Sheet& out, std::string& error) {
  out = Sheet{};
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 tells libzip not to free the buffer. It reads straight from bytes, which must outlive
  // the archive; ReadArchive closes that before it returns.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  zip_error_fini(&zerr);
  if (!source) {
    error = "cannot read the workbook's bytes";
    return false;
  }
  return ReadArchive(source, out, error);
}

bool ReadFirstSheet(const std::string& path, Sheet& out, std::string& error) {
  out = Sheet{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ReadFirstSheetFromBytes(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace brelm::excel
