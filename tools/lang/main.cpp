// brelm-lang-check [repository root]: checks the language tables against the source and the
// templates; prints every problem and exits 1 when there is one.
#include <filesystem>
#include <iostream>
#include <vector>

#include "src/ui/LangController.h"
#include "tools/lang/lang_check.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace brelm::langcheck;
  fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(BRELM_SOURCE_ROOT);
  fs::path tables = root / "assets" / brelm::LangController::kTableFolder;
  std::vector<std::string> languages(brelm::LangController::LangType.begin(), brelm::LangController::LangType.end());
  auto problems = CheckTables(tables, languages);
  auto found = ScanSource(root / "src");
  auto templates = ScanTemplates(root / "assets");
  found.insert(found.end(), templates.begin(), templates.end());
  auto more = CheckFound(found, tables / "Chinese.json");
  problems.insert(problems.end(), more.begin(), more.end());
  std::cout << found.size() << " Chinese texts checked against " << languages.size() << " tables\n";
  std::cout << Describe(problems);
  return problems.empty() ? 0 : 1;
}
