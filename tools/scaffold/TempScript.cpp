/*
 * Creates a new UI panel from a class name: a header and source pair, a JSON template with the
 * panel attached, a hook header and an entry in the panel registry. OnStart runs these steps in
 * order and stops at the first one that reports failure. Nothing is rolled back, so files from
 * earlier steps stay, and a second run with the same name is refused while either source file
 * exists. The text comes from templates whose #...# markers are replaced, and files go through
 * WriteAtomic.
 */
#include "tools/scaffold/TempScript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

namespace brelm::scaffold {

namespace fs = std::filesystem;

// Fill() replaces the markers. The class name returned by TypeName() is the same string that
// AttachPanel writes as the component type and that keys the registry, so the three must stay
// equal.
const char* TempScript::UIClassHeader = R"(// ============================================================
// File: #SCRIPTNAME#.h
// Author: #AuthorName#
// Created: #CreateTime#
// Email: #AuthorEmail#
// Version: #Version#
// Company: #registeredorganization#
// Copyright (c) #year# #registeredorganization#. All rights reserved.
// Description:
// ============================================================
#pragma once
#include <string>

#include "src/app/UIEffectPanel.h"

namespace brelm {

class #类名# : public UIEffectPanel {
 public:
  static constexpr const char* kName = "#类名#";
  std::string TypeName() const override { return kName; }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace brelm
)";

// The include path is fixed text, so it only resolves when scriptPath puts the header under
// src/Script/UIScript/.
const char* TempScript::UIClassSource = R"(// ============================================================
// File: #SCRIPTNAME#.cpp
// Author: #AuthorName#
// Created: #CreateTime#
// Email: #AuthorEmail#
// Version: #Version#
// Company: #registeredorganization#
// Copyright (c) #year# #registeredorganization#. All rights reserved.
// Description:
// ============================================================
#include "src/Script/UIScript/#类名#.h"

#include "engine/core/core.h"

namespace brelm {

BRELM_REGISTER_COMPONENT(#类名#);

void #类名#::Start() {}

void #类名#::Update() {}

}  // namespace brelm
)";

// Its two markers are filled in OnStart directly, not by Fill(), which does not know the path
// marker.
const char* TempScript::UIPrefabStr = R"(#pragma once
// Written by the panel scaffold: the last panel template it attached its class to. The scaffold
// does the attaching itself when it makes the template; the game has nothing to attach.
namespace brelm {

struct AutoSetPrefab {
  static constexpr const char* kPrefabPath = "#路径#";
  static constexpr const char* kClassName = "#类名#";
  static void LoadPrefabAndReset() {}
};

}  // namespace brelm
)";

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the marker is not
  // replaced again and the loop ends. The marker itself must not be empty, as an empty one matches
  // everywhere.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Writes a neighbouring .tmp file first and renames it over the target, so a write that fails
// half-way leaves the old file as it was. With bom set, a UTF-8 byte order mark goes in front of
// the text.
bool WriteAtomic(const fs::path& path, const std::string& text, bool bom) {
  std::error_code ec;
  // The error is not checked here: if the folder is missing, opening the temporary file fails and
  // returns false.
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (bom) out << "\xEF\xBB\xBF";
    out << text;
    // Buffered output can fail as late as the flush, for instance on a full disk, so it is checked
    // before the rename. The block then closes the stream while the file still has its temporary
    // name.
    if (!out.flush()) return false;
  }
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

// A file that cannot be opened reads as an empty string, which the JSON parsing below then
// rejects.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WithoutBom(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

// The panel's template: a stretched object with a canvas group, a clear image and the panel.
std::string PanelTemplate(const std::string& name) {
  // Anchors from 0,0 to 1,1 with no size delta make the panel fill its parent. The panel's own
  // component is left out; AttachPanel adds it.
  nlohmann::ordered_json doc = {
      {"name", name},
      {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 0.5}},
                {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}}},
      {"components", {{{"type", "CanvasGroup"}}, {{"type", "Image"}, {"color", "#00000000"}}}},
  };
  return doc.dump(1) + "\n";
}

// The editor's attach step: the template gets a component of the panel class when it has none.
bool AttachPanel(const fs::path& prefab, const std::string& name) {
  // The last argument turns parse exceptions off; broken text gives a discarded value instead.
  auto doc = nlohmann::ordered_json::parse(WithoutBom(ReadAll(prefab)), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  // Indexing creates a null entry when the key is absent, and the next line turns that into an
  // empty array.
  auto& components = doc["components"];
  if (!components.is_array()) components = nlohmann::ordered_json::array();
  for (const auto& c : components) {
    // Already attached: the file is left untouched, so repeated runs do not pile up components.
    if (c.is_object() && c.value("type", "") == name) return true;
  }
  components.push_back({{"type", name}});
  return WriteAtomic(prefab, doc.dump(1) + "\n", false);
}

}  // namespace

// One to 64 letters, digits or underscores, not starting with a digit. The name goes unescaped
// into file paths, C++ code and JSON, so slashes, quotes and spaces must be kept out here.
bool TempScript::IsValidClassName(const std::string& name) {
  static const std::regex kName("[A-Za-z_][A-Za-z0-9_]{0,63}");
  return std::regex_match(name, kName);
}

std::string TempScript::FormatTime(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

// Replacements run one after another over the whole text, so a value that itself holds a later
// marker gets that one filled too. tm_year counts from 1900: 126 gives 2026.
std::string TempScript::Fill(std::string text, const std::string& className, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  text = ReplaceAll(text, "#SCRIPTNAME#", className);
  text = ReplaceAll(text, "#AuthorName#", AuthorName);
  text = ReplaceAll(text, "#AuthorEmail#", AuthorEmail);
  text = ReplaceAll(text, "#registeredorganization#", registeredorganization);
  text = ReplaceAll(text, "#Version#", Version);
  text = ReplaceAll(text, "#year#", std::to_string(tm.tm_year + 1900));
  text = ReplaceAll(text, "#CreateTime#", FormatTime(now));
  return ReplaceAll(text, "#类名#", className);
}

// Parses the registry only to check it, then splices the entry into the original text, so existing
// entries keep their order and layout. On failure text is unchanged and why holds the reason.
bool TempScript::AddRegistryEntry(std::string& text, const std::string& className, std::string& why) {
  auto doc = nlohmann::ordered_json::parse(WithoutBom(text), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "the registry is not a JSON object";
    return false;
  }
  // The exact key: "UIGameFail" is not registered because "UIGameFail2" is.
  if (doc.contains(className)) {
    why = "添加UI预制体路径到json已存在";
    return false;
  }
  // The byte order mark is dropped because OnStart writes the registry with one; keeping it would
  // double it.
  std::string body = WithoutBom(text);
  auto first = body.find_first_not_of(" \t\r\n");
  auto last = body.find_last_not_of(" \t\r\n");
  // Both positions are valid and the last character is the closing brace, since the text has just
  // parsed as an object.
  body = body.substr(first, last - first + 1);
  body.erase(body.size() - 1);  // the closing brace of the registry
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) body.pop_back();
  std::string entry = "\"" + className + "\":{\"Path\":\"Assets/UIPrefab/" + className +
                      ".prefab\",\"LoadType\":1}";
  // {"A":1} is cut to {"A":1 and then gets a comma, the entry and a closing brace. An empty {}
  // gets no comma, which would be invalid JSON.
  text = body + (doc.empty() ? "" : ",") + entry + "}";
  return true;
}

bool TempScript::OnStart(const ScaffoldPaths& paths, const std::string& className, const Log& log_in,
                         std::time_t now) {
  Log log = log_in ? log_in : [](bool error, const std::string& line) {
    std::fprintf(error ? stderr : stdout, "%s%s\n", error ? "error: " : "", line.c_str());
  };
  // Zero stands for the current time. It is read once, so the header and the source carry the same
  // stamp.
  if (now == 0) now = std::time(nullptr);
  if (!IsValidClassName(className)) {
    log(true, "\"" + className + "\" cannot name a panel class");
    return false;
  }
  CustomName = className;
  // Plain string joining adds no separator, so scriptPath must bring its own slashes; the same
  // goes for prefabPath.
  fs::path header = paths.source + scriptPath + className + ".h";
  fs::path source = paths.source + scriptPath + className + ".cpp";
  if (fs::exists(header) || fs::exists(source)) {
    log(true, "创建脚本已存在 请重新命名");
    return false;
  }
  // 1-2. The panel's source pair.
  if (!WriteAtomic(header, Fill(UIClassHeader, className, now), true) ||
      !WriteAtomic(source, Fill(UIClassSource, className, now), true)) {
    log(true, "cannot write " + source.string());
    return false;
  }
  log(false, "创建脚本 " + source.string() + "成功!");

  // 3. The template, with the panel attached (the editor step the game's hook stands for).
  fs::path prefab = paths.data + prefabPath + className + ".prefab";
  // An existing template is kept with its contents; it only gets the panel component in the next
  // step if that is missing.
  if (!fs::exists(prefab) && !WriteAtomic(prefab, PanelTemplate(className), false)) {
    log(true, "cannot write " + prefab.string());
    return false;
  }
  if (!AttachPanel(prefab, className)) {
    log(true, prefab.string() + " is not a template the scaffold can attach to");
    return false;
  }

  // 4. The hook.
  fs::path hook = paths.source + "/PluginTool/Scripts/AutoSetPrefab.h";
  // Only a notice: unlike the source pair, the hook is overwritten on each run and names just the
  // latest panel.
  if (fs::exists(hook)) log(false, "创建脚本已存在");
  std::string hook_text = ReplaceAll(UIPrefabStr, "#路径#", "Assets/UIPrefab/" + className + ".prefab");
  if (!WriteAtomic(hook, ReplaceAll(hook_text, "#类名#", className), false)) {
    log(true, "cannot write " + hook.string());
    return false;
  }
  log(false, "替换脚本 " + hook.string() + "成功!");

  // 5. The registry, and the generator's list so a regenerated registry keeps the panel.
  fs::path registry = paths.resources + "/UIPathInfo.json";
  // The registry is never created here; it has to exist already.
  if (!fs::exists(registry)) {
    log(true, "添加UI预制体路径找不到");
    return false;
  }
  std::string text = ReadAll(registry);
  std::string why;
  if (!AddRegistryEntry(text, className, why)) {
    log(true, why);
    return false;
  }
  if (!WriteAtomic(registry, text, true)) {
    log(true, "cannot write " + registry.string());
    return false;
  }
  if (!paths.panel_lists.empty()) {
    fs::path list = fs::path(paths.panel_lists) / "scaffold.json";
    nlohmann::ordered_json panels = nlohmann::ordered_json::object();
    if (fs::exists(list)) {
      panels = nlohmann::ordered_json::parse(ReadAll(list), nullptr, false);
      // A list that is broken or not an object is replaced by a fresh one holding just this panel.
      if (!panels.is_object()) panels = nlohmann::ordered_json::object();
    }
    panels[className] = "Assets/UIPrefab/" + className + ".prefab";
    WriteAtomic(list, panels.dump(1) + "\n", false);
  }
  log(false, "添加UI预制体路径完成");
  return true;
}

}  // namespace brelm::scaffold
