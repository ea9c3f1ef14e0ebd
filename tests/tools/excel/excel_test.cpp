// The table converters over sheets held in memory, a real workbook round trip, and the committed
// workbooks against the committed tables.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/excel/BuildExcel.h"
#include "tools/excel/TableManifest.h"
#include "tools/excel/WorkbookWriter.h"

namespace brelm::excel {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

Sheet MakeSheet(Rows rows) {
  Sheet s;
  s.name = "Sheet1";
  s.rows = std::move(rows);
  return s;
}

// One list shared by every sink that Capture() hands out. Asking for a new sink empties it, so a
// check on captured sees only lines logged since the latest Capture() call, even if an older
// converter is still alive. The log level is dropped.
std::vector<std::string> captured;
LogSink Capture() {
  captured.clear();
  return [](LogLevel, const std::string& line) { captured.push_back(line); };
}

// Opened in binary so that the byte order mark and line ends survive for byte comparisons. A file
// that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Owns one scratch directory and removes the whole tree when it goes out of scope, also when an
// ASSERT leaves the test early. Process id plus object address keep parallel test processes and
// objects alive at the same time apart.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("brelm_excel_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// ---- flat tables ----

const Rows kFlatHeader = {{"名字", "编号", "价格"}, {"Name", "ID", "Price"}, {"string", "int", "float"}};

// The head is taken by value, so the shared header constants stay unchanged. Data rows follow it
// directly: behind the three rows of kFlatHeader the first data row is sheet row 4, which the
// places in the error tests count on.
Rows With(Rows head, const Rows& data) {
  head.insert(head.end(), data.begin(), data.end());
  return head;
}

// An empty cell still yields a value here: "" in a string column, -1 in an int column. Thus {"",
// "", "2"} stays a row because one cell is filled, while a row with no filled cell is left out
// wherever it stands, without ending the table.
TEST(BuildExcel1, FlatTablesAsTheGameReadsThem) {
  struct Case {
    const char* what;
    Rows data;
    const char* json;
  } cases[] = {
      {"header only", {}, "[]"},
      {"numbers unquoted, texts quoted", {{"锤子", "10001", "1.5"}}, R"([{"Name":"锤子","ID":10001,"Price":1.5}])"},
      {"empty number -1, empty text \"\"", {{"", "", "2"}}, R"([{"Name":"","ID":-1,"Price":2}])"},
      {"trailing empty rows", {{"a", "1", "1"}, {}, {"", "", ""}}, R"([{"Name":"a","ID":1,"Price":1}])"},
      {"an empty row between", {{"a", "1", "1"}, {}, {"b", "2", "2"}},
       R"([{"Name":"a","ID":1,"Price":1},{"Name":"b","ID":2,"Price":2}])"},
      {"quote, backslash, line break escaped", {{"say \"hi\"\\\nnow", "1", "true"}},
       R"([{"Name":"say \"hi\"\\\nnow","ID":1,"Price":true}])"},
  };
  for (const Case& c : cases) {
    BuildExcel1 b(Capture());
    // Only ObjString is checked here. The tests that look at StrField leave this flag at its
    // default and set a FileName.
    b.IsCreateDB = false;
    ASSERT_TRUE(b.Convert(MakeSheet(With(kFlatHeader, c.data)))) << c.what << ": " << b.Error();
    // Comparing text instead of parsed JSON also pins key order, spacing and number form. The
    // accept() check below guards the expected strings themselves, as a wrong escape could
    // otherwise be agreed on by both sides.
    EXPECT_EQ(b.ObjString, c.json) << c.what;
    EXPECT_TRUE(nlohmann::json::accept(b.ObjString)) << c.what;
  }
}

TEST(BuildExcel1, HeaderWalkStopsAtTheFirstEmptyFieldName) {
  BuildExcel1 b(Capture());
  b.IsCreateDB = false;
  // The third name cell is empty, so the walk ends after A and B. Column D has a name, a type and
  // the value 4, yet none of it is reached: DataColumn is 2 and the row holds two keys.
  ASSERT_TRUE(b.Convert(MakeSheet({{"a", "b", "c", "d"}, {"A", "B", "", "D"}, {"int", "int", "int", "int"}, {"1", "2", "3", "4"}})));
  EXPECT_EQ(b.DataColumn, 2);
  EXPECT_EQ(b.ObjString, R"([{"A":1,"B":2}])");
}

// Places are counted from 1 and include the header rows. With three of those, the second data row
// is row 5, and its "12x" under ID gives B5; "NaN" is no JSON number and gives C4. The last sheet
// has an empty name row, so the fault is put at A2.
TEST(BuildExcel1, CellsThatAreNotJsonStopTheRunNamingThePlace) {
  struct Case {
    Rows sheet;
    const char* place;
  } cases[] = {
      {With(kFlatHeader, {{"a", "1", "1"}, {"b", "12x", "1"}}), "row 5, column 2 (B5)"},
      {With(kFlatHeader, {{"a", "1", "NaN"}}), "row 4, column 3 (C4)"},
      {{{"comment"}, {}, {"int"}}, "row 2, column 1 (A2)"},  // no header
  };
  for (const Case& c : cases) {
    BuildExcel1 b(Capture());
    b.IsCreateDB = false;
    EXPECT_FALSE(b.Convert(MakeSheet(c.sheet)));
    EXPECT_NE(b.Error().find(c.place), std::string::npos) << b.Error();
    // The sheet name comes from MakeSheet, so both must change together.
    EXPECT_NE(b.Error().find("\"Sheet1\""), std::string::npos) << b.Error();
  }
}

TEST(BuildExcel1, RowClassListsEveryColumnWithItsComment) {
  BuildExcel1 b(Capture());
  // The folder part does not reach the class name: "shop/PropsCnf" with the postfix "Row" becomes
  // PropsCnfRow.
  b.FileName = "shop/PropsCnf";
  b.Postfix = "Row";
  // The header rows alone are enough to build the class; no data row is needed.
  ASSERT_TRUE(b.Convert(MakeSheet(kFlatHeader)));
  EXPECT_NE(b.StrField.find("struct PropsCnfRow {"), std::string::npos);
  // A string column becomes an optional member, while int and float columns are plain members with
  // a zero default. The text of the comment row goes above the member.
  EXPECT_NE(b.StrField.find("  /// 名字\n  std::optional<std::string> Name{};"), std::string::npos);
  EXPECT_NE(b.StrField.find("  int32_t ID{};"), std::string::npos);
  EXPECT_NE(b.StrField.find("  float Price{};"), std::string::npos);
  EXPECT_NE(b.StrField.find("BRELM_JSON_FIELDS(PropsCnfRow, BRELM_FIELD(Name), BRELM_FIELD(ID), BRELM_FIELD(Price))"),
            std::string::npos);
  // A field name that cannot name a member stops the run.
  EXPECT_FALSE(b.Convert(MakeSheet({{"x"}, {"two words"}, {"int"}})));
}

// ---- nested tables ----

// A gift row: three plain fields, then a list of up to two items.
const Rows kGiftHeader = {
    {"名字", "折扣", "价格", "道具", "", "", "", "", ""},
    {"", "", "", "PropsClass", "", "", "", "", ""},
    {"Name", "Discount", "Price", "PropsName", "PropsId", "PropsNum", "PropsName", "PropsId", "PropsNum"},
    {"string", "string", "float", "string", "int", "int", "string", "int", "int"},
};

// Four header rows here: comments, list names, field names, types. A list begins at the column
// that names it and runs to the next named one, so in the gift table columns 4-6 and 7-9 become
// two objects of PropsClass. Unlike BuildExcel1, an empty plain cell drops its key instead of
// writing "", and an empty first cell ends the table: row "c" behind the gap is lost.
TEST(BuildExcel2, NestedListsAsTheGameReadsThem) {
  // The comment row marks every used column.
  Rows header = kGiftHeader;
  // kGiftHeader leaves the comment cells from column 5 on empty. All nine are filled here so that
  // both items count as used columns.
  header[0] = {"名字", "折扣", "价格", "道具名", "道具", "数量", "道具名", "道具", "数量"};
  struct Case {
    const char* what;
    Rows header;
    Rows data;
    const char* json;
  } cases[] = {
      {"two items", header, {{"礼包", "0.5", "1.99", "金币", "10000", "100", "锤子", "10001", "2"}},
       R"([{"Name":"礼包","Discount":"0.5","Price":1.99,"PropsClass":[{"PropsName":"金币","PropsId":10000,"PropsNum":100},{"PropsName":"锤子","PropsId":10001,"PropsNum":2}]}])"},
      {"second item empty", header, {{"礼包", "0.5", "1.99", "金币", "10000", "100"}},
       R"([{"Name":"礼包","Discount":"0.5","Price":1.99,"PropsClass":[{"PropsName":"金币","PropsId":10000,"PropsNum":100}]}])"},
      {"discount empty", header, {{"礼包", "", "1.99", "金币", "10000", "100"}},
       R"([{"Name":"礼包","Price":1.99,"PropsClass":[{"PropsName":"金币","PropsId":10000,"PropsNum":100}]}])"},
      {"header only", header, {}, "[]"},
      {"rows stop before the first empty first cell", header,
       {{"a", "", "1", "x", "1", "1"}, {"b", "", "2", "y", "2", "2"}, {}, {"c", "", "3", "z", "3", "3"}},
       R"([{"Name":"a","Price":1,"PropsClass":[{"PropsName":"x","PropsId":1,"PropsNum":1}]},{"Name":"b","Price":2,"PropsClass":[{"PropsName":"y","PropsId":2,"PropsNum":2}]}])"},
      {"a row of one list only",
       {{"名", "号", "数"}, {"PropsClass", "", ""}, {"PropsName", "PropsId", "PropsNum"}, {"string", "int", "int"}},
       {{"金币", "10000", "5"}}, R"([{"PropsClass":[{"PropsName":"金币","PropsId":10000,"PropsNum":5}]}])"},
      {"a plain field and two lists",
       {{"关", "目标", "数", "收集", "数"}, {"", "LevelTargetCnf", "", "FinishTargetCnf", ""}, {"lv", "id", "num", "id", "num"},
        {"int", "int", "int", "int", "int"}},
       {{"7", "1001", "3", "2001", "6"}},
       R"([{"lv":7,"LevelTargetCnf":[{"id":1001,"num":3}],"FinishTargetCnf":[{"id":2001,"num":6}]}])"},
      {"first list's second element empty before the second list",
       {{"关", "目标", "数", "目标", "数", "收集", "数"},
        {"", "LevelTargetCnf", "", "", "", "FinishTargetCnf", ""},
        {"lv", "id", "num", "id", "num", "id", "num"},
        {"int", "int", "int", "int", "int", "int", "int"}},
       {{"7", "1001", "3", "", "", "2001", "6"}},
       R"([{"lv":7,"LevelTargetCnf":[{"id":1001,"num":3}],"FinishTargetCnf":[{"id":2001,"num":6}]}])"},
  };
  for (const Case& c : cases) {
    BuildExcel2 b(Capture());
    b.IsCreateDB = false;
    ASSERT_TRUE(b.Convert(MakeSheet(With(c.header, c.data)))) << c.what << ": " << b.Error();
    // In the last case columns 2-5 all belong to LevelTargetCnf. Its second pair is empty and
    // dropped, and column 6 still opens FinishTargetCnf with id 2001.
    EXPECT_EQ(b.ObjString, c.json) << c.what;
    EXPECT_TRUE(nlohmann::json::accept(b.ObjString)) << c.what;
  }
}

TEST(BuildExcel2, AnEmptyCellInsideAListBeforeAFilledOneStops) {
  Rows header = kGiftHeader;
  header[0] = {"名字", "折扣", "价格", "道具名", "道具", "数量", "道具名", "道具", "数量"};
  // The first row lacks PropsId between a filled name and a filled number; the second leaves the
  // whole first item empty in front of a filled one. Both are errors, since a gap is accepted only
  // where nothing filled follows it in the same list.
  for (Rows data : {Rows{{"礼包", "", "1", "金币", "", "100"}}, Rows{{"礼包", "", "1", "", "", "", "锤子", "1", "1"}}}) {
    BuildExcel2 b(Capture());
    b.IsCreateDB = false;
    EXPECT_FALSE(b.Convert(MakeSheet(With(header, data))));
    EXPECT_NE(b.Error().find("inside a list"), std::string::npos) << b.Error();
  }
}

TEST(BuildExcel2, RowClassHoldsPlainFieldsAndOneMemberPerList) {
  Rows header = kGiftHeader;
  // The list's first column carries the comment 奖励 here, unlike the later name column, so the
  // check on StrField can tell that the list member takes its comment from the first column.
  header[0] = {"名字", "折扣", "价格", "奖励", "道具", "数量", "道具名", "道具", "数量"};
  BuildExcel2 b(Capture());
  b.FileName = "shop/ShopCnf";
  ASSERT_TRUE(b.Convert(MakeSheet(header)));
  EXPECT_NE(b.StrField.find("#include \"src/Script/Config/model/PropsClass.h\""), std::string::npos);
  // The member has the same name as its element type. The full qualification keeps the type name
  // from being looked up inside the class, where the member would change its meaning.
  EXPECT_NE(b.StrField.find("  /// 奖励\n  std::optional<std::vector<::brelm::PropsClass>> PropsClass{};"), std::string::npos);
  EXPECT_EQ(b.StrField.find("PropsId{}"), std::string::npos);  // list columns get no member
  EXPECT_NE(b.StrField.find("BRELM_FIELD(Name), BRELM_FIELD(Discount), BRELM_FIELD(Price), BRELM_FIELD(PropsClass))"),
            std::string::npos);
}

// ---- language and one file per row ----

TEST(BuildExcel3, PairsUpToTheFirstEmptyKey) {
  BuildExcel3 b(Capture());
  // The first column is the key, the second the value, starting at row 4. An empty value is kept
  // as "", but an empty key ends the table, so tips_c behind the blank row is not written.
  ASSERT_TRUE(b.Convert(MakeSheet({{"键"}, {"key"}, {"string"}, {"tips_a", "Hello \"you\""}, {"tips_b", ""}, {}, {"tips_c", "x"}})));
  EXPECT_EQ(b.ObjString, R"({"tips_a":"Hello \"you\"","tips_b":""})");
  // The same converter is used again: the earlier pairs must not show up, and a sheet without data
  // gives an empty object.
  ASSERT_TRUE(b.Convert(MakeSheet({{"键"}, {"key"}, {"string"}})));
  EXPECT_EQ(b.ObjString, "{}");
}

// Leading characters are removed as long as each is one of the letters in "Assets". "Assetsets/x"
// therefore loses all nine letters up to the slash, while "AssetsSet/x" stops at the capital S,
// which is not among them. The slash also stops it, so "setup" keeps its start.
TEST(BuildExcel4, AssetPrefixTakesCharactersNotTheWord) {
  EXPECT_EQ(TrimAssetPrefix("Assets/Config/JsonCnf/level"), "/Config/JsonCnf/level");
  EXPECT_EQ(TrimAssetPrefix("Assets/setup"), "/setup");
  EXPECT_EQ(TrimAssetPrefix("Assetsets/x"), "/x");
  EXPECT_EQ(TrimAssetPrefix("AssetsSet/x"), "Set/x");
}

TEST(BuildExcel4, ARealWorkbookGivesOneNumberedFilePerRow) {
  TempDir dir;
  ProjectPaths paths{(dir.path / "Assets").string(), (dir.path / "src").string()};
  auto info = nlohmann::ordered_json::parse(R"({"lv":1,"coin":10,"Scale":1.5,"LevelTargetCnf":[{"id":1001,"num":2},{"id":1002,"num":1}]})");
  Grid grid;
  std::string error;
  // The object is parsed as ordered JSON, so lv, its first key, becomes the first column. The rows
  // added below rely on that when they change cell 0.
  ASSERT_TRUE(LayoutTable(info, TableKind::Rows, grid, error)) << error;
  for (int lv = 2; lv <= 3; ++lv) {
    // Each new row copies the last one and changes only lv, giving three rows with lv 1, 2 and 3
    // and the same lists.
    grid.push_back(grid.back());
    grid.back()[0].text = std::to_string(lv);
  }
  fs::create_directories(dir.path / "Assets/PluginTool");
  ASSERT_TRUE(WriteWorkbook((dir.path / "Assets/PluginTool/levelInfo.xlsx").string(), "levelInfo", grid, error)) << error;

  BuildExcel4 b(Capture());
  // paths.data already ends in "Assets" and the folders passed here start with it too. The files
  // are still expected under a single Assets folder.
  ASSERT_TRUE(b.OnStart(paths, "levelInfo", "Assets/Config/Info", "Assets/PluginTool/levelInfo.xlsx")) << b.Error();
  for (int n = 1; n <= 3; ++n) {
    std::string text = ReadFile(dir.path / "Assets/Config/Info" / ("levelInfo" + std::to_string(n) + ".json"));
    // A missing file reads as empty, and substr(3) would then throw. The ASSERT ends the test with
    // a plain failure first.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    auto doc = nlohmann::json::parse(text.substr(3));
    // File numbers start at 1 and follow row order, so file n must hold the row whose lv is n.
    EXPECT_EQ(doc["lv"], n);
    EXPECT_EQ(doc["LevelTargetCnf"].size(), 2u);
    EXPECT_DOUBLE_EQ(doc["Scale"].get<double>(), 1.5);
  }
  EXPECT_FALSE(fs::exists(dir.path / "Assets/Config/Info/levelInfo4.json"));
  EXPECT_EQ(captured.back(), "完成转换============");
  EXPECT_TRUE(fs::exists(dir.path / "Assets/PluginTool/levelInfo.xlsx"));  // never deleted
}

// ---- whole runs on files ----

TEST(ExcelRuns, MissingBrokenAndRepeatedRuns) {
  // The runs below build on each other in one directory: no workbook, then a broken one beside an
  // old table, then a good one, then a repeat.
  TempDir dir;
  ProjectPaths paths{(dir.path / "Assets").string(), (dir.path / "src").string()};
  fs::path workbook = dir.path / "src/PluginTool/ExcelFile/shop/PropsCnf.xlsx";
  fs::path table = dir.path / "Assets/Config/JsonCnf/shop/PropsCnf.json";

  BuildExcel1 missing(Capture());
  EXPECT_FALSE(missing.OnStart(paths, "shop/PropsCnf", false));
  // Comparing the whole list shows that nothing else was logged before the run gave up.
  EXPECT_EQ(captured, std::vector<std::string>{"请选中xlsx"});

  // Not a zip: a clear message, the earlier table kept.
  fs::create_directories(workbook.parent_path());
  fs::create_directories(table.parent_path());
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // converter opens the file.
  std::ofstream(workbook) << "name,id\nhammer,1\n";
  std::ofstream(table) << "[old]";
  BuildExcel1 broken(Capture());
  EXPECT_FALSE(broken.OnStart(paths, "shop/PropsCnf", false));
  EXPECT_NE(broken.Error().find("not a zip"), std::string::npos) << broken.Error();
  EXPECT_EQ(ReadFile(table), "[old]");

  Grid grid;
  std::string error;
  auto rows = nlohmann::ordered_json::parse(R"([{"Name":"锤子","ID":10001,"Price":300},{"Name":"彩球","ID":10004,"Price":450.5}])");
  ASSERT_TRUE(LayoutTable(rows, TableKind::Flat, grid, error)) << error;
  ASSERT_TRUE(WriteWorkbook(workbook.string(), "PropsCnf", grid, error)) << error;
  BuildExcel1 first(Capture());
  ASSERT_TRUE(first.OnStart(paths, "shop/PropsCnf", true)) << first.Error();
  std::string once = ReadFile(table);
  // The mark stands in its own literal because a raw string does not process escapes. 300 stays
  // 300 and 450.5 keeps its fraction.
  EXPECT_EQ(once, "\xEF\xBB\xBF" R"([{"Name":"锤子","ID":10001,"Price":300},{"Name":"彩球","ID":10004,"Price":450.5}])");
  EXPECT_TRUE(fs::exists(dir.path / "src/Script/Config/model/PropsCnf.h"));

  BuildExcel1 second(Capture());
  second.IsDeleteFile = true;
  ASSERT_TRUE(second.OnStart(paths, "shop/PropsCnf", false));
  // The table now exists from the first run, so this run begins by reporting an update.
  EXPECT_EQ(captured.front(), "更新Json");
  EXPECT_EQ(ReadFile(table), once);
  EXPECT_FALSE(fs::exists(workbook));  // deleted once its table was written
}

// Every table kept as a workbook converts back to the committed table, byte for byte (a "rows"
// workbook to every one of its numbered files), and no table of the game's JsonCnf folder is
// missing from the list; only the level layouts and the tile catalogue come from the map editor.
TEST(CommittedWorkbooks, ReproduceTheCommittedTables) {
  ProjectPaths paths{BRELM_ASSET_ROOT "/Assets", BRELM_SOURCE_ROOT "/src"};
  std::vector<TableEntry> entries;
  std::string error;
  ASSERT_TRUE(LoadManifest(BRELM_SOURCE_ROOT "/tools/excel/tables.json", entries, error)) << error;
  // Names of the tables covered by the manifest, relative to JsonCnf, with forward slashes and no
  // extension: shop/PropsCnf.json is kept as "shop/PropsCnf". The folder walk at the end builds
  // its names the same way, or the lookup would miss.
  std::set<std::string> listed;
  fs::path root = paths.data + "/Config/JsonCnf";
  for (const TableEntry& entry : entries) {
    Sheet sheet;
    ASSERT_TRUE(ReadFirstSheet(WorkbookPath(paths, entry), sheet, error)) << error;
    if (entry.kind == TableKind::Rows) {
      std::vector<std::string> files;
      ASSERT_TRUE(ConvertRows(sheet, files, error)) << entry.name << ": " << error;
      const std::vector<std::string> committed = RowFilePaths(paths, entry);
      EXPECT_EQ(files.size(), committed.size()) << entry.name << ": one numbered file per row";
      // The shorter count bounds the loop, so a difference in number is reported above without
      // reading past either list.
      for (std::size_t i = 0; i < std::min(files.size(), committed.size()); ++i) {
        EXPECT_EQ(files[i], ReadFile(committed[i])) << committed[i] << " differs from its workbook";
        listed.insert(fs::relative(committed[i], root).replace_extension("").generic_string());
      }
      continue;
    }
    std::string bytes;
    ASSERT_TRUE(ConvertSheet(sheet, entry, bytes, error)) << entry.name << ": " << error;
    EXPECT_EQ(bytes, ReadFile(TablePath(paths, entry))) << entry.name << " differs from its workbook";
    listed.insert(fs::relative(TablePath(paths, entry), root).replace_extension("").generic_string());
  }
  // The opposite direction: the loop above finds listed tables that differ, this one finds JSON
  // files that no entry accounts for.
  for (const auto& file : fs::recursive_directory_iterator(root)) {
    if (!file.is_regular_file() || file.path().extension() != ".json") continue;
    std::string rel = fs::relative(file.path(), root).replace_extension("").generic_string();
    // The relative name has no leading slash, so "/Layout/" matches only a Layout folder that lies
    // inside another folder.
    if (rel == "level/types" || rel.find("/Layout/") != std::string::npos) continue;
    EXPECT_TRUE(listed.count(rel)) << rel << ".json has no workbook in tools/excel/tables.json";
  }
}

// A tool that writes one numbered file itself writes the bytes its workbook converts to.
TEST(CommittedWorkbooks, OneObjectInTheFourthConvertersForm) {
  // Ordered JSON keeps the keys as written, which the byte comparison needs. Scale goes in as 1.0
  // and comes out as 1, while 0.5 is unchanged.
  const auto object = nlohmann::ordered_json::parse(
      R"({"lv":7,"Scale":1.0,"Location":0.5,"name":"a \"b\"","T":[{"id":1,"num":2},{"id":3,"num":4}],"F":[{"id":5,"num":1}]})");
  std::string bytes, error;
  ASSERT_TRUE(RowFileBytes(object, bytes, error)) << error;
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" R"({"lv":7,"Scale":1,"Location":0.5,"name":"a \"b\"","T":[{"id":1,"num":2},{"id":3,"num":4}],"F":[{"id":5,"num":1}]})");
}

}  // namespace
}  // namespace brelm::excel
