#pragma once
// What the asset store hands out: immutable, shared, cached for the run.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace brelm::engine {

// Ordered, so tables keep their members in file order (language tables depend on it).
using Json = nlohmann::ordered_json;

class Asset {
 public:
  virtual ~Asset() = default;
  // Unique for the run, never 0; the same cached asset always answers the same id.
  uint32_t id() const { return id_; }
  // The address or resource path it was requested by.
  const std::string& address() const { return address_; }
  // The file name without folders and extension ("ShopCnf", "UIPathInfo").
  const std::string& name() const { return name_; }
  // The kind it was loaded as ("text", "json", "template", ...).
  const std::string& kind() const { return kind_; }

 private:
  friend class AssetStore;
  uint32_t id_ = 0;
  std::string address_;
  std::string name_;
  std::string kind_;
};

// Plain text; a UTF-8 byte-order mark is dropped.
class TextAsset : public Asset {
 public:
  std::string text;
};

// A JSON document; `text` keeps the source for readers that map it themselves.
class JsonAsset : public TextAsset {
 public:
  Json value;
};

}  // namespace brelm::engine
