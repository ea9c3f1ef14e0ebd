#pragma once
// One tile type of the catalogue. "type" and "num" live in the editor's custom properties;
// setting the property list picks them out (a later entry of a name wins, a missing one is 1).
#include <cstdint>
#include <vector>

#include "engine/json/json.h"
#include "src/level/LvItemProperty.h"

namespace brelm {

class LvItemType {
 public:
  int32_t id = 0;
  LvItemProperty ItemType = Default("type");
  LvItemProperty ItemNum = Default("num");

  const std::vector<LvItemProperty>& properties() const { return properties_; }
  void SetProperties(std::vector<LvItemProperty> list) {
    properties_ = std::move(list);
    bool haveNum = false, haveType = false;
    for (const LvItemProperty& p : properties_) {
      if (p.name == "num") {
        ItemNum = p;
        haveNum = true;
      } else if (p.name == "type") {
        ItemType = p;
        haveType = true;
      }
    }
    if (!haveNum) ItemNum = Default("num");
    if (!haveType) ItemType = Default("type");
  }

  static LvItemProperty Default(const char* name) { return LvItemProperty{name, "int", 1}; }

  BRELM_JSON_FIELDS(LvItemType, BRELM_FIELD(id),
                    (::brelm::engine::json::Property<LvItemType, std::vector<LvItemProperty>>(
                        "properties",
                        [](const LvItemType& t) { return t.properties_; },
                        [](LvItemType& t, const std::vector<LvItemProperty>& v) {
                          t.SetProperties(v);
                        })))

 private:
  std::vector<LvItemProperty> properties_;
};

}  // namespace brelm
