// The null back-end: keeps sizes, the canvas mapping and the clip stack so logic that depends on
// them behaves as with a real back-end, and draws nothing.
#include "engine/render/backends.h"

namespace brelm::engine::render_detail {

namespace {

class NullTexture final : public Texture {
 public:
  NullTexture(int w, int h) : Texture(w, h) {}
  bool Update(const Bitmap& bitmap) override {
    if (bitmap.empty()) return false;
    width_ = bitmap.width;
    height_ = bitmap.height;
    return true;
  }
};

class NullRenderer final : public Renderer {
 public:
  NullRenderer(int w, int h) : w_(w), h_(h) { SetOutputSize(w, h); }
  RendererKind kind() const override { return RendererKind::Null; }
  TexturePtr CreateTexture(const Bitmap& bitmap) override {
    if (bitmap.empty()) return nullptr;
    return std::make_shared<NullTexture>(bitmap.width, bitmap.height);
  }
  Bitmap ReadPixels() override { return {}; }

 protected:
  void QueryOutputSize(int& w, int& h) override {
    w = w_;
    h = h_;
  }
  void DoClear(ColorF, ColorF) override {}
  void DoClip(int, int, int, int) override {}
  void DoGeometry(Texture*, const Mesh&, BlendMode) override {}
  void DoPresent() override {}

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width_px, int height_px) {
  return std::make_unique<NullRenderer>(width_px, height_px);
}

}  // namespace brelm::engine::render_detail
