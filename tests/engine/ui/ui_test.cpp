#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/text/text.h"
#include "engine/ui/effects.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hierarchy.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/sprite_pixels.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_assets.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widgets.h"

namespace brelm::engine {
namespace {

// A picture of distinct texels: a colour ramp, round with a faint outside when `round`.
std::shared_ptr<Sprite> Gradient(int w, int h, bool round) {
  auto pixels = std::make_shared<Bitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = pixels->at(x, y);
      p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = uint8_t((x ^ y) * 3);
      const int dx = 2 * x - w, dy = 2 * y - h;
      p[3] = round ? uint8_t(dx * dx + dy * dy < w * h ? 255 : 40) : 255;
    }
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, float(w), float(h)};
  s->textureWidth = float(w);
  s->textureHeight = float(h);
  s->border = {8, 8, 8, 8};
  s->pixels = pixels;
  return s;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Loop::Get().Reset();
    EventSystem::Get().Reset();
    Loop::Get().SetClock(std::make_shared<VirtualClock>());
    UiScreen::Set(1920, 0, 1080, 1920);
    root = GameObject::Create("UICanvas");
    UiScreen::MakeRootCanvas(root);
  }
  void TearDown() override {
    World::Get().Reset();
    Loop::Get().Reset();
  }
  // A graphic at (x, y) (centre, design units from the lower left) of size w x h.
  template <class T = Image>
  T* Box(const char* name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform* rt = o->transform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return o->AddComponent<T>();
  }
  // A gradient picture over the whole canvas, for region frames to draw over.
  Image* Backdrop() {
    Image* back = Box("Back", root, 540, 960, 1080, 1920);
    back->SetSprite(Gradient(64, 128, false));
    return back;
  }
  void Tap(Vec2 p) {
    EventSystem::Get().PointerDown(p);
    EventSystem::Get().PointerUp(p);
  }
  GameObject* root = nullptr;
};

TEST_F(UiTest, HitTestsFrontToBackRespectingTargetsGroupsAndSorting) {
  Image* a = Box("A", root, 500, 500, 400, 400);
  Image* b = Box("B", root, 500, 500, 200, 200);
  EXPECT_EQ(EventSystem::Get().Raycast({500, 500}).gameObject, b->gameObject());  // later sibling on top
  EXPECT_EQ(EventSystem::Get().Raycast({650, 500}).gameObject, a->gameObject());  // outside B
  auto all = EventSystem::Get().RaycastAll({500, 500});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject, b->gameObject());
  EXPECT_EQ(all[1].gameObject, a->gameObject());

  b->raycastTarget = false;
  EXPECT_EQ(EventSystem::Get().Raycast({500, 500}).gameObject, a->gameObject());
  b->raycastTarget = true;
  b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Get().Raycast({500, 500}).gameObject, a->gameObject());

  // A nested canvas with a higher sorting order wins although it is drawn under A's subtree.
  Image* c = Box("C", a->gameObject(), 200, 200, 50, 50);  // A's local space: lower left at (300,300)
  Canvas* nested = c->gameObject()->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 10;
  RectTransform* bt = b->transform();
  bt->sizeDelta = {400, 400};
  Vec2 c_world = c->transform()->LocalToWorld({0, 0});
  EXPECT_EQ(EventSystem::Get().Raycast(c_world).gameObject, c->gameObject());
  c->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::Get().Raycast(c_world).gameObject, a->gameObject());
}

// The walk leaves out subtrees without UI parts, and finds what they gain later: a graphic
// added to an empty holder, a child made under one, a graphic moved or switched off and on.
TEST_F(UiTest, TheWalkFindsWhatEmptyHoldersGainLater) {
  auto order = [] {
    std::vector<std::string> names;
    UiHierarchy::ForEachGraphicInDrawOrder(
        [&](Graphic* g, int, int) { names.push_back(g->gameObject()->name()); });
    return names;
  };
  using Names = std::vector<std::string>;
  GameObject* outer = GameObject::Create("Outer", root);
  GameObject* inner = GameObject::Create("Inner", outer);
  Image* a = Box("A", root, 100, 100, 10, 10);
  EXPECT_EQ(order(), (Names{"A"}));
  inner->AddComponent<Image>();
  EXPECT_EQ(order(), (Names{"Inner", "A"}));
  Image* b = Box("B", outer, 100, 100, 10, 10);
  EXPECT_EQ(order(), (Names{"Inner", "B", "A"}));
  a->gameObject()->SetParent(inner, false);
  EXPECT_EQ(order(), (Names{"Inner", "A", "B"}));
  a->SetEnabled(false);
  EXPECT_EQ(order(), (Names{"Inner", "B"}));
  a->SetEnabled(true);
  outer->SetActive(false);
  EXPECT_EQ(order(), (Names{}));
  outer->SetActive(true);
  b->gameObject()->SetAsFirstSibling();
  EXPECT_EQ(order(), (Names{"B", "Inner", "A"}));
}

// An object with its own sorting order draws and hit-tests above a later sibling screen, and
// only while its group is enabled; a group on a masked object stays clipped by that mask.
TEST_F(UiTest, SortingGroupLiftsOneObjectAboveLaterScreens) {
  auto r = CreateRenderer(RendererKind::Software, 270, 480);
  ASSERT_TRUE(r);
  UiRenderer ui(*r);
  GameObject* screen = GameObject::Create("Screen", root);
  screen->transform()->StretchToParent();
  Image* spark = Box("Spark", screen, 540, 960, 200, 200);
  spark->color = {1, 0, 0, 1};
  Image* panel = Box("Panel", root, 540, 960, 600, 600);  // a later panel covers the spark
  panel->color = {0, 0, 1, 1};
  auto centre = [&] {
    ui.Draw(true);
    Bitmap shot = r->ReadPixels();
    const uint8_t* px = shot.at(shot.width / 2, shot.height / 2);
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(EventSystem::Get().Raycast({540, 960}).gameObject, panel->gameObject());

  SortingGroup* group = spark->gameObject()->AddComponent<SortingGroup>();
  group->sortingOrder = 5;
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(EventSystem::Get().Raycast({540, 960}).gameObject, spark->gameObject());
  // A child of the lifted object goes up with it.
  Image* child = Box("Child", spark->gameObject(), 100, 100, 50, 50);
  EXPECT_EQ(EventSystem::Get().Raycast(child->transform()->LocalToWorld({0, 0})).gameObject,
            child->gameObject());

  // A nested canvas above the group's order still wins; a disabled group drops back.
  Canvas* over = panel->gameObject()->AddComponent<Canvas>();
  over->overrideSorting = true;
  over->sortingOrder = 6;
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 255}));
  over->sortingOrder = 0;
  group->SetEnabled(false);
  EXPECT_EQ(EventSystem::Get().Raycast({540, 960}).gameObject, panel->gameObject());
  group->SetEnabled(true);

  // A mask above the lifted object still clips it: its part outside the window is not drawn.
  GameObject* window = Box("Window", root, 100, 100, 100, 100)->gameObject();
  window->GetComponent<Image>()->color = {0, 1, 0, 1};
  window->AddComponent<RectMask2D>();
  spark->gameObject()->SetParent(window, false);
  spark->transform()->anchoredPosition = {50, 50};  // centred on the window, twice its size
  ui.Draw(true);
  Bitmap shot = r->ReadPixels();
  auto at = [&](float x, float y) {  // design units from the lower left
    const uint8_t* px = shot.at(int(x / 4), int((1920 - y) / 4));
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  EXPECT_EQ(at(60, 60), (std::array<int, 3>{255, 0, 0}));  // inside the window, beside the child
  EXPECT_NE(at(20, 20), (std::array<int, 3>{255, 0, 0}));
}

// A full-screen overlay that lets touches through a rectangular hole.
class HoleOverlay : public Graphic {
 public:
  Rect hole;
  bool IsRaycastLocationValid(Vec2 p) override { return !hole.Contains(p); }
};

TEST_F(UiTest, TouchFilterHolePassesTapsThrough) {
  Image* under = Box("Under", root, 540, 960, 300, 300);
  Button* button = under->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* overlay = Box<HoleOverlay>("Overlay", root, 540, 960, 1080, 1920);
  overlay->hole = {440, 860, 200, 200};
  Tap({540, 960});  // inside the hole: the button beneath takes it
  EXPECT_EQ(clicks, 1);
  Tap({420, 960});  // on the button but outside the hole: the overlay swallows it
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Get().Raycast({420, 960}).gameObject, overlay->gameObject());
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameObjectAndNoDrag) {
  Image* img = Box("Btn", root, 300, 300, 200, 200);
  Button* b = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  EventSystem::Get().PointerDown({300, 300});
  EventSystem::Get().PointerUp({900, 1500});  // released elsewhere
  EXPECT_EQ(clicks, 0);
  b->SetInteractable(false);
  Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  b->SetInteractable(true);
  img->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  img->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

// Builds a vertical list: a viewport of 400 x 600 with a content of 400 x 2000 anchored at the top.
struct List {
  ScrollRect* scroll;
  RectTransform* content;
};
List MakeList(GameObject* root, ScrollRect::MovementType type) {
  GameObject* view = GameObject::Create("View", root);
  RectTransform* vr = view->transform();
  vr->anchorMin = vr->anchorMax = {0, 0};
  vr->anchoredPosition = {540, 960};
  vr->sizeDelta = {400, 600};
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  GameObject* content = GameObject::Create("Content", view);
  RectTransform* cr = content->transform();
  cr->anchorMin = {0, 1};
  cr->anchorMax = {1, 1};
  cr->pivot = {0.5f, 1};
  cr->anchoredPosition = {0, 0};
  cr->sizeDelta = {0, 2000};
  ScrollRect* s = view->AddComponent<ScrollRect>();
  s->content = Handle<RectTransform>(cr);
  s->horizontal = false;
  s->movementType = type;
  return {s, cr};
}

TEST_F(UiTest, ScrollViewClampsAndNormalisesPosition) {
  List l = MakeList(root, ScrollRect::MovementType::Clamped);
  Loop::Get().RunFrames(1);
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1.0f, 1e-4);  // at the top
  auto& es = EventSystem::Get();
  es.PointerDown({540, 960});
  for (int i = 1; i <= 10; ++i) es.PointerMove({540, 960.f - 30.f * float(i)});  // drag down past the top
  EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 0.0f);  // clamped
  es.PointerUp({540, 660});
  l.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(l.content->anchoredPosition.y, 1400.0f, 1e-3);  // 2000 - 600 hidden
  l.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(l.content->anchoredPosition.y, 700.0f, 1e-3);
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
}

// A view at rest still answers a content moved by a plain write and a view resized under it.
TEST_F(UiTest, ScrollViewAtRestSeesMovedContentAndResizedView) {
  List l = MakeList(root, ScrollRect::MovementType::Clamped);
  std::vector<float> values;
  l.scroll->onValueChanged.AddListener([&](Vec2 v) { values.push_back(v.y); });
  Loop::Get().RunFrames(5);
  ASSERT_EQ(values.size(), 1u);
  l.content->anchoredPosition.y = -100;  // past the top
  Loop::Get().RunFrames(1);
  EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 0.0f);
  l.content->anchoredPosition.y = 1400;  // the bottom
  Loop::Get().RunFrames(3);
  EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
  l.scroll->transform()->sizeDelta.y = 1000;  // the view grows past the content's end
  Loop::Get().RunFrames(1);
  EXPECT_NEAR(l.content->anchoredPosition.y, 1000.0f, 1e-3);
  l.scroll->movementType = ScrollRect::MovementType::Unrestricted;
  l.content->anchoredPosition.y = 1900;
  Loop::Get().RunFrames(2);
  EXPECT_FLOAT_EQ(l.content->anchoredPosition.y, 1900.0f);
  l.scroll->movementType = ScrollRect::MovementType::Clamped;
  Loop::Get().RunFrames(1);
  EXPECT_NEAR(l.content->anchoredPosition.y, 1000.0f, 1e-3);
  EXPECT_EQ(values, (std::vector<float>{1, 0, -0.9f, 0}));
}

TEST_F(UiTest, ScrollViewElasticSpringsBackAndInertiaDecays) {
  List l = MakeList(root, ScrollRect::MovementType::Elastic);
  auto& es = EventSystem::Get();
  // Pull down past the top: the content follows, rubber-banded (less than the pointer moved).
  es.PointerDown({540, 960});
  for (int i = 1; i <= 10; ++i) {
    es.PointerMove({540, 960.f - 20.f * float(i)});
    Loop::Get().RunFrames(1);
  }
  float pulled = l.content->anchoredPosition.y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -180.0f);
  es.PointerUp({540, 760});
  Loop::Get().Advance(1.0);
  EXPECT_NEAR(l.content->anchoredPosition.y, 0.0f, 0.5f);

  // A flick upwards keeps moving after release, slows down and stops inside the bounds.
  es.PointerDown({540, 800});
  for (int i = 1; i <= 6; ++i) {
    es.PointerMove({540, 800.f + 40.f * float(i)});
    Loop::Get().RunFrames(1);
  }
  es.PointerUp({540, 1040});
  float at_release = l.content->anchoredPosition.y;
  EXPECT_GT(l.scroll->velocity().y, 100.0f);
  Loop::Get().Advance(0.2);
  EXPECT_GT(l.content->anchoredPosition.y, at_release + 20.0f);
  Loop::Get().Advance(5.0);
  EXPECT_EQ(l.scroll->velocity().y, 0.0f);
  EXPECT_LE(l.content->anchoredPosition.y, 1400.5f);
}

// A row that scrolls sideways itself but hands vertical drags to the list around it.
class HandOver : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  GameObject* outer = nullptr;
  void OnBeginDrag(PointerEventData& e) override {
    ExecuteEvents::Execute<IBeginDragHandler>(outer, e, &IBeginDragHandler::OnBeginDrag);
  }
  void OnDrag(PointerEventData& e) override {
    ExecuteEvents::Execute<IDragHandler>(outer, e, &IDragHandler::OnDrag);
  }
  void OnEndDrag(PointerEventData& e) override {
    ExecuteEvents::Execute<IEndDragHandler>(outer, e, &IEndDragHandler::OnEndDrag);
  }
};

TEST_F(UiTest, DragHandedToAnotherObjectsHandlers) {
  List l = MakeList(root, ScrollRect::MovementType::Clamped);
  Image* row = Box("Row", l.content->gameObject(), 200, -100, 400, 200);
  row->transform()->anchorMin = row->transform()->anchorMax = {0, 1};  // from the content's top left
  auto* h = row->gameObject()->AddComponent<HandOver>();
  h->outer = l.scroll->gameObject();
  Vec2 start = row->transform()->LocalToWorld({0, 0});
  auto& es = EventSystem::Get();
  es.PointerDown(start);
  EXPECT_EQ(es.pointer().pointerDrag.Get(), row->gameObject());  // the row takes the drag first
  es.PointerMove({start.x, start.y + 100});
  es.PointerMove({start.x, start.y + 250});
  es.PointerUp({start.x, start.y + 250});
  // The list follows the pointer from where the drag began (the first move past the threshold).
  EXPECT_NEAR(l.content->anchoredPosition.y, 150.0f, 1e-3);
  EXPECT_FALSE(l.scroll->isDragging());
}

TEST_F(UiTest, VerticalLayoutAndGridPlaceChildren) {
  GameObject* col = GameObject::Create("Col", root);
  col->transform()->anchorMin = col->transform()->anchorMax = {0, 0};
  col->transform()->sizeDelta = {300, 1000};
  auto* v = col->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  for (int i = 0; i < 3; ++i) {
    GameObject* c = GameObject::Create("c" + std::to_string(i), col);
    c->transform()->sizeDelta = {100, 50};
  }
  LayoutSystem::RunAll();
  for (int i = 0; i < 3; ++i) {
    RectTransform* t = col->GetChild(size_t(i))->transform();
    // Top of child i sits at padding.top + i * (50 + 5) below the top edge.
    Rect r = t->rect();
    Vec2 top_left = t->LocalToWorld({r.x, r.y + r.height});
    Vec2 parent_top_left = col->transform()->LocalToWorld({col->transform()->rect().x, col->transform()->rect().y + 1000});
    EXPECT_NEAR(parent_top_left.y - top_left.y, 20.0f + float(i) * 55.0f, 1e-3) << i;
    EXPECT_NEAR(top_left.x - parent_top_left.x, 10.0f, 1e-3) << i;
  }
  col->GetChild(1)->SetActive(false);
  LayoutSystem::RunAll();
  Rect r2 = col->GetChild(2)->transform()->rect();
  Vec2 tl2 = col->GetChild(2)->transform()->LocalToWorld({r2.x, r2.y + r2.height});
  Vec2 ptl = col->transform()->LocalToWorld({col->transform()->rect().x, col->transform()->rect().y + 1000});
  EXPECT_NEAR(ptl.y - tl2.y, 75.0f, 1e-3);  // the inactive child leaves no gap

  auto* fit = col->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutSystem::RunAll();
  EXPECT_NEAR(col->transform()->sizeDelta.y, 20.0f + 50 + 5 + 50, 1e-3);

  GameObject* grid = GameObject::Create("Grid", root);
  grid->transform()->sizeDelta = {320, 400};
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 80};
  g->spacing2 = {10, 10};
  for (int i = 0; i < 7; ++i) GameObject::Create("g", grid);
  LayoutSystem::RunAll();
  EXPECT_EQ(g->ColumnCount(), 3);  // (320 + 10) / (100 + 10)
  // Child 4 starts the second row, child 5 is beside it.
  RectTransform* g3 = grid->GetChild(3)->transform();
  RectTransform* g4 = grid->GetChild(4)->transform();
  EXPECT_NEAR(g3->anchoredPosition.x, 50.0f, 1e-3);
  EXPECT_NEAR(g3->anchoredPosition.y, -(90.0f + 40.0f), 1e-3);
  EXPECT_NEAR(g4->anchoredPosition.x - g3->anchoredPosition.x, 110.0f, 1e-3);
  EXPECT_NEAR(g->preferredHeight(), 3 * 80.0f + 2 * 10.0f, 1e-3);
}

TEST_F(UiTest, InputFieldTakesTypedTextWithinItsLimit) {
  Image* box = Box("Name", root, 540, 960, 600, 120);
  auto* field = box->gameObject()->AddComponent<InputField>();
  GameObject* label = GameObject::Create("Text", box->gameObject());
  GameObject* hint = GameObject::Create("Placeholder", box->gameObject());
  field->textComponent = Handle<Text>(label->AddComponent<Text>());
  field->placeholder = Handle<GameObject>(hint);
  field->characterLimit = 4;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  Loop::Get().RunFrames(1);
  EXPECT_TRUE(hint->activeSelf());

  field->AppendText("ab");  // what the system text input delivers
  Tap({540, 960});
  EXPECT_TRUE(field->isFocused());
  field->SetComposition("名");
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_NE(label->GetComponent<Text>()->text().find("名"), std::string::npos);
  field->AppendText("名字");  // the IME commits: composition replaced by the text
  EXPECT_EQ(field->text(), "ab名字");
  field->AppendText("x");  // over the limit of four code points
  EXPECT_EQ(field->text(), "ab名字");
  field->Backspace();  // removes one whole code point, not one byte
  EXPECT_EQ(field->text(), "ab名");
  field->DeactivateInputField();
  EXPECT_EQ(ended, "ab名");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(UiTest, InputFieldEditsAtTheCaretAndKeepsItsLimit) {
  Image* box = Box("Edit", root, 540, 960, 600, 120);
  auto* field = box->gameObject()->AddComponent<InputField>();
  auto* label = GameObject::Create("Text", box->gameObject())->AddComponent<Text>();
  field->textComponent = Handle<Text>(label);
  field->characterLimit = 6;
  Loop::Get().RunFrames(1);
  field->ActivateInputField();
  field->AppendText("ac");
  field->MoveCaret(-1);
  field->AppendText("b");  // in the middle, not at the end
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->caret(), 2u);
  EXPECT_EQ(label->text(), std::string("ab") + InputField::kCaret + "c");
  field->Delete();
  EXPECT_EQ(field->text(), "ab");
  field->Home();
  field->Backspace();  // nothing before the caret
  EXPECT_EQ(field->text(), "ab");
  field->End();
  // A paste longer than the room left is cut, line breaks become spaces in a one-line field.
  App::SetClipboard("x\ny😀zzzz");
  field->Paste();
  EXPECT_EQ(field->text(), "abx y😀");
  field->Backspace();  // the emoji goes whole (four bytes)
  EXPECT_EQ(field->text(), "abx y");
  // A committed composition longer than the room is cut too, keeping what follows the caret.
  field->Home();
  field->AppendText("名字");
  EXPECT_EQ(field->text(), "名abx y");
  EXPECT_EQ(field->caret(), 1u);
}

TEST_F(UiTest, InputFieldShowsTypedMarkupAsTypedAndSubmitsOnEnter) {
  Image* box = Box("Chat", root, 540, 960, 600, 120);
  auto* field = box->gameObject()->AddComponent<InputField>();
  auto* label = GameObject::Create("Text", box->gameObject())->AddComponent<Text>();
  label->richText = true;
  field->textComponent = Handle<Text>(label);
  std::vector<std::string> order;
  field->onSubmit.AddListener([&](const std::string& t) { order.push_back("submit:" + t); });
  field->onEndEdit.AddListener([&](const std::string& t) { order.push_back("end:" + t); });
  Loop::Get().RunFrames(1);
  field->ActivateInputField();
  field->AppendText("<b>hi</b>");
  field->SetComposition("にほん");  // an IME composing at the caret
  EXPECT_FALSE(label->richText);
  EXPECT_EQ(label->text(), std::string("<b>hi</b>にほん") + InputField::kCaret);
  field->Backspace();  // the IME owns the keys while composing
  EXPECT_EQ(field->text(), "<b>hi</b>");
  field->AppendText("日本");
  field->Submit();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(label->text(), "<b>hi</b>日本");
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "submit:<b>hi</b>日本");
  EXPECT_EQ(order[1], "end:<b>hi</b>日本");
}

TEST_F(UiTest, InputFieldTakesAHugePasteUpToItsLimit) {
  Image* box = Box("Name", root, 540, 960, 600, 120);
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->characterLimit = 24;
  Loop::Get().RunFrames(1);
  field->ActivateInputField();
  std::string huge;
  for (int i = 0; i < 10000; ++i) huge += "مرحبا";
  App::SetClipboard(huge);
  field->Paste();
  EXPECT_EQ(field->text(), huge.substr(0, 24 * 2));  // Arabic letters are two bytes each
  EXPECT_EQ(field->caret(), 24u);
}

// The same field fed the way a desktop delivers text: SDL's editing (IME composition), text
// and key events through the input poll.
TEST_F(UiTest, InputFieldTakesTheSystemsTextEventsAndKeys) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  auto r = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(r);
  Image* box = Box("Sdl", root, 540, 960, 600, 120);
  auto* field = box->gameObject()->AddComponent<InputField>();
  auto* label = GameObject::Create("Text", box->gameObject())->AddComponent<Text>();
  field->textComponent = Handle<Text>(label);
  field->characterLimit = 10;
  std::string submitted;
  field->onSubmit.AddListener([&](const std::string& t) { submitted = t; });
  Loop::Get().RunFrames(1);
  field->ActivateInputField();
  auto push_text = [](Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
      SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    } else {
      SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    }
    SDL_PushEvent(&e);
  };
  auto push_key = [](SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  push_text(SDL_TEXTEDITING, "ri");
  SdlInput::Poll(*r);
  EXPECT_EQ(field->composition(), "ri");
  EXPECT_EQ(field->text(), "");
  push_text(SDL_TEXTEDITING, "にほ");
  push_text(SDL_TEXTINPUT, "日本");  // the IME commits
  push_text(SDL_TEXTINPUT, "go");
  SdlInput::Poll(*r);
  EXPECT_EQ(field->composition(), "");
  EXPECT_EQ(field->text(), "日本go");
  push_key(SDLK_LEFT);
  push_key(SDLK_LEFT);
  push_key(SDLK_BACKSPACE);  // the caret sits after 本
  App::SetClipboard("<i>");
  push_key(SDLK_v, KMOD_LCTRL);
  push_key(SDLK_END);
  push_key(SDLK_RETURN);
  SdlInput::Poll(*r);
  EXPECT_EQ(submitted, "日<i>go");
  EXPECT_FALSE(field->isFocused());
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A sliced image at fractional design positions and sizes, drawn by the UI renderer onto the
// 540 x 960 headless screenshot over black: its nine pieces must cover every pixel inside its
// rectangle (the picture is opaque everywhere), with no seam between them.
TEST_F(UiTest, SlicedImagesShowNoSeamAtFractionalPositions) {
  auto r = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(r);
  UiRenderer ui(*r);
  ui.clearColor = {0, 0, 0, 1};
  // 20 x 14 texels, 5-texel borders (odd, so the half-size copy splits them): slices in shades
  // of one warm colour, none of them black.
  auto pixels = std::make_shared<Bitmap>(20, 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = pixels->at(x, y);
      const int col = x < 5 ? 0 : x < 15 ? 1 : 2, row = y < 5 ? 0 : y < 9 ? 1 : 2;
      p[0] = uint8_t(140 + 40 * col), p[1] = uint8_t(90 + 50 * row), p[2] = 60, p[3] = 255;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 20, 14};
  sprite->border = {5, 5, 5, 5};
  sprite->textureWidth = 20;
  sprite->textureHeight = 14;
  sprite->pixels = pixels;
  struct Case {
    float x, y, w, h;  // centre and size, design units
    float scale;
  } cases[] = {
      {300.3f, 700.7f, 401.9f, 151.3f, 1},      {541.1f, 1203.35f, 77.77f, 63.31f, 1},
      {402.25f, 333.75f, 500.45f, 41.1f, 1.3f}, {700.49f, 1500.51f, 98.98f, 301.01f, 0.77f},
      {540.6f, 960.4f, 481.1f, 93.3f, 2.1f},
  };
  for (const Case& c : cases) {
    Image* img = Box("Sliced", root, c.x, c.y, c.w, c.h);
    img->SetSprite(sprite);
    img->type = Image::Type::Sliced;
    img->transform()->localScale = {c.scale, c.scale};
    ASSERT_TRUE(ui.Draw(true));
    const Bitmap shot = r->ReadPixels();
    const float px = r->Scale();
    const float hw = c.w * c.scale / 2, hh = c.h * c.scale / 2;
    const float top = 1920 - (c.y + hh), bottom = 1920 - (c.y - hh);
    // Wholly inside, but the last column and row, which a copy may leave short (plain images too).
    const int x0 = int(std::ceil((c.x - hw) * px)), x1 = int(std::floor((c.x + hw) * px)) - 1;
    const int y0 = int(std::ceil(top * px)), y1 = int(std::floor(bottom * px)) - 1;
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= shot.width && y1 <= shot.height) << "off the screen";
    int holes = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot.at(x, y);
        if (p[0] < 100 && ++holes <= 3)
          ADD_FAILURE() << "image at " << c.x << "," << c.y << " x" << c.scale
                        << ": background at pixel " << x << "," << y;
      }
    EXPECT_EQ(holes, 0) << "image at " << c.x << "," << c.y;
    img->gameObject()->SetActive(false);
  }
}

// A destroyed screen's pictures give their textures back; a picture another screen still shows
// keeps its own, and one shown again decodes its file anew into the same pixels.
TEST_F(UiTest, PicturesNoScreenHoldsGiveBackTheirTextures) {
  const auto dir = std::filesystem::temp_directory_path() / ("brelm_ui_release_" + std::to_string(::getpid()));
  Bitmap pic;
  for (const char* name : {"a", "b", "c"}) {
    pic = Bitmap(64, 48);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        uint8_t* p = pic.at(x, y);
        p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = uint8_t(name[0] * 2), p[3] = uint8_t(128 + x);
      }
    ASSERT_TRUE(SaveImagePNG(pic, dir / "Assets/Pic" / (std::string(name) + ".png")));
  }
  AssetStore::Get().SetRoot(dir);
  RegisterUiTypes();
  auto r = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(r);
  UiRenderer ui(*r);
  auto show = [&](const char* name, float x) {
    Image* img = Box(name, root, x, 900, 256, 192);
    img->SetSprite(LoadSpriteNow(std::string("Assets/Pic/") + name + ".png"));
    return img;
  };
  Image* a = show("a", 300);
  Image* b = show("b", 700);
  ASSERT_TRUE(ui.Draw(true));
  const Bitmap first = r->ReadPixels();
  const std::weak_ptr<Sprite> a_sprite = a->sprite;
  ASSERT_TRUE(a->sprite->texture && b->sprite->texture);

  // Loaded and never shown: its decoded pixels go, and come back the same.
  const std::weak_ptr<Sprite> c_sprite = LoadSpriteNow("Assets/Pic/c.png");
  ASSERT_TRUE(c_sprite.lock() && c_sprite.lock()->pixels);
  EXPECT_EQ(ReleaseUnusedSpriteTextures(), 1u) << "a and b are on the screen";
  EXPECT_FALSE(c_sprite.lock()->pixels);
  EXPECT_TRUE(SpritePixels(c_sprite.lock())->pixels == pic.pixels);

  DestroyImmediate(a->gameObject());
  EXPECT_EQ(ReleaseUnusedSpriteTextures(), 1u);
  EXPECT_FALSE(a_sprite.lock()->texture);
  EXPECT_TRUE(b->sprite->texture);
  EXPECT_EQ(ReleaseUnusedSpriteTextures(), 0u);

  // A hidden panel's pictures go too, unless something besides hidden objects holds them.
  b->gameObject()->SetActive(false);
  {
    const std::shared_ptr<Sprite> held = b->sprite;
    EXPECT_EQ(ReleaseUnusedSpriteTextures(), 0u) << "held outside the UI";
    EXPECT_TRUE(b->sprite->texture);
  }
  EXPECT_EQ(ReleaseUnusedSpriteTextures(), 1u);
  EXPECT_FALSE(b->sprite->texture);
  b->gameObject()->SetActive(true);

  Image* again = show("a", 300);
  EXPECT_EQ(again->sprite, a_sprite.lock()) << "the cached sprite, not a new load";
  ASSERT_TRUE(ui.Draw(true));
  EXPECT_TRUE(again->sprite->texture);
  EXPECT_TRUE(r->ReadPixels().pixels == first.pixels);
  AssetStore::Get().Reset();
  std::filesystem::remove_all(dir);
}

TEST_F(UiTest, UnchangedFramesAreNotRedrawn) {
  auto r = CreateRenderer(RendererKind::Software, 270, 480);
  ASSERT_TRUE(r);
  UiRenderer ui(*r);
  Image* img = Box("Img", root, 540, 960, 300, 300);
  img->color = {1, 0, 0, 1};
  EXPECT_TRUE(ui.Draw());
  EXPECT_FALSE(ui.Draw());
  img->transform()->anchoredPosition.x += 10;  // a plain field write is noticed
  EXPECT_TRUE(ui.Draw());
  EXPECT_FALSE(ui.Draw());
  img->color.g = 1;
  EXPECT_TRUE(ui.Draw());
  img->gameObject()->SetActive(false);
  EXPECT_TRUE(ui.Draw());
  EXPECT_EQ(ui.framesDrawn(), 4u);
  // A changed text builds its picture while it is drawn: one frame, not two.
  GameObject* label = GameObject::Create("Label", root);
  label->transform()->sizeDelta = {400, 100};
  Text* text = label->AddComponent<Text>();
  text->SetText("9:59");
  EXPECT_TRUE(ui.Draw());
  EXPECT_FALSE(ui.Draw());
  text->SetText("9:58");
  EXPECT_TRUE(ui.Draw());
  EXPECT_FALSE(ui.Draw());
  EXPECT_EQ(ui.framesDrawn(), 6u);
  label->SetActive(false);
  EXPECT_TRUE(ui.Draw());
  Bitmap shot = r->ReadPixels();
  ASSERT_FALSE(shot.empty());
  // The image is gone: the centre shows the clear colour, not yellow.
  const uint8_t* px = shot.at(shot.width / 2, shot.height / 2);
  EXPECT_FALSE(px[0] > 200 && px[1] > 200 && px[2] < 50);
}

// Changes drawn by screen regions leave the picture a whole frame draws, pixel for pixel: a
// screen of overlapping textured, sliced, rotated, faded, masked and text graphics, changed one
// way after another.
TEST_F(UiTest, RegionFramesLeaveTheWholeFramesPixels) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  auto art = Gradient(96, 96, true), panel = Gradient(40, 40, false);
  Image* back = Backdrop();
  Image* tile = Box("Tile", root, 301.3f, 700.7f, 120, 120);
  tile->SetSprite(art);
  Image* over = Box("Over", root, 350, 760, 90, 90);
  over->SetSprite(art);
  over->color = {1, 1, 1, 0.6f};
  Image* sliced = Box("Sliced", root, 700.4f, 1300.6f, 333.3f, 141.1f);
  sliced->SetSprite(panel);
  sliced->type = Image::Type::Sliced;
  Image* turned = Box("Turned", root, 800, 500, 150, 90);
  turned->SetSprite(art);
  turned->transform()->localRotationZ = 17;
  Image* window = Box("Window", root, 540, 1650, 500, 160);
  window->color = {0.2f, 0.3f, 0.4f, 1};
  window->gameObject()->AddComponent<RectMask2D>();
  Image* inside = Box("Inside", window->gameObject(), 180, 60, 300, 120);
  inside->SetSprite(art);
  auto* group = GameObject::Create("Faded", root)->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  group->transform()->StretchToParent();
  Image* faded = Box("FadedTile", group->gameObject(), 200, 300, 160, 160);
  faded->SetSprite(art);
  // Two levels below the group, pinned to its upper right corner.
  GameObject* nest = GameObject::Create("Nest", group->gameObject());
  nest->transform()->StretchToParent();
  Image* nested = Box("Nested", nest, -150, -420, 110, 70);
  nested->transform()->anchorMin = nested->transform()->anchorMax = {1, 1};
  nested->SetSprite(art);
  Text* label = Box<Text>("Label", root, 540, 1100, 600, 90);
  label->fontSize = 48;
  label->SetText("Level 12 关卡");
  ASSERT_TRUE(ui->Draw(true));

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool small;  // drawn by regions
  } changes[] = {
      {"pulse", [&] { tile->transform()->localScale = {1.07f, 1.07f, 1}; }, true},
      {"pulse back", [&] { tile->transform()->localScale = {1, 1, 1}; }, true},
      {"move by a fraction", [&] { over->transform()->anchoredPosition.x += 13.37f; }, true},
      {"recolour", [&] { sliced->color = {1, 0.5f, 0.5f, 1}; }, true},
      {"turn", [&] { turned->transform()->localRotationZ = 31; }, true},
      {"scroll inside the mask", [&] { inside->transform()->anchoredPosition.x += 90; }, true},
      {"fade the group", [&] { group->alpha = 0.8f; }, true},
      {"move the group", [&] { group->transform()->anchoredPosition.x += 20.5f; }, true},
      {"shrink the group", [&] { group->transform()->sizeDelta = {-40, -60}; }, true},
      {"fade inside the group", [&] {
         nest->AddComponent<CanvasGroup>()->alpha = 0.5f;
       }, true},
      {"new text", [&] { label->SetText("Level 13 ✓"); }, true},
      {"hide", [&] { over->gameObject()->SetActive(false); }, true},
      {"show", [&] { over->gameObject()->SetActive(true); }, true},
      {"two far apart", [&] {
         tile->color = {0.7f, 1, 0.7f, 1};
         turned->color = {1, 1, 0.6f, 1};
       }, true},
      {"bring to front", [&] { tile->gameObject()->SetAsLastSibling(); }, false},
      {"move the mask", [&] { window->transform()->anchoredPosition.y -= 41.5f; }, true},
      {"swap the background", [&] { back->color = {0.9f, 0.9f, 1, 1}; }, false},
  };
  for (const Change& c : changes) {
    const uint64_t regions = ui->regionFrames();
    c.apply();
    ASSERT_TRUE(ui->Draw()) << c.what;
    EXPECT_EQ(ui->regionFrames() > regions, c.small) << c.what;
    const Bitmap by_regions = renderer->ReadPixels();
    ASSERT_TRUE(ui->Draw(true));
    const Bitmap whole = renderer->ReadPixels();
    ASSERT_EQ(by_regions.pixels.size(), whole.pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i) differ += whole.pixels[i] != by_regions.pixels[i];
    EXPECT_EQ(differ, 0u) << c.what;
    EXPECT_FALSE(ui->Draw()) << c.what << ": drawn again with nothing changed";
  }
}

// A graphic every vertex of which reaches the back-end clear (a full-screen tap catcher, a dim at
// the start of its fade) leaves the pixels as they were: it is neither drawn nor a change, and
// the first alpha that shows draws it as before.
TEST_F(UiTest, AClearGraphicIsNotDrawnAndTheFirstVisibleAlphaIs) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  Image* tile = Box("Tile", root, 300, 700, 120, 120);
  tile->SetSprite(Gradient(96, 96, true));
  ASSERT_TRUE(ui->Draw(true));
  const Bitmap before = renderer->ReadPixels();

  Image* catcher = Box("Catcher", root, 540, 960, 1080, 1920);
  catcher->color = {0, 0, 0, 0};
  auto* group = GameObject::Create("Fading", root)->AddComponent<CanvasGroup>();
  group->transform()->StretchToParent();
  group->alpha = 0.0015f;  // 0.38 of a step: rounds to clear
  Image* dim = Box("Dim", group->gameObject(), 540, 960, 1080, 1920);
  dim->SetSprite(Gradient(8, 8, false));
  dim->type = Image::Type::Sliced;
  dim->color = {0, 0, 0, 1};
  EXPECT_FALSE(ui->Draw()) << "nothing shows";
  ASSERT_TRUE(ui->Draw(true));
  const Bitmap clear = renderer->ReadPixels();
  EXPECT_EQ(clear.pixels, before.pixels);

  group->alpha = 0.003f;  // 0.77 of a step: shows
  ASSERT_TRUE(ui->Draw());
  const Bitmap faint = renderer->ReadPixels();
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(renderer->ReadPixels().pixels, faint.pixels) << "as a whole frame draws it";
  EXPECT_NE(faint.pixels, before.pixels);
}

// A label as it was drawn before labels kept only their ink: one picture the size of its box.
size_t Differ(const Bitmap& a, const Bitmap& b);

class WholeBoxLabel : public Graphic {
 public:
  Text* of = nullptr;
  std::string TypeName() const override { return "WholeBoxLabel"; }
  std::unique_ptr<Component> Clone() const override { return nullptr; }
  std::shared_ptr<Texture> mainTexture() const override { return tex_; }
  void PrepareTextures(Renderer& r) override {
    const float scale = r.Scale();
    const Vec2 size = of->transform()->size();
    text::TextRequest req;
    req.text = of->text();
    req.size = int(std::lround(of->fontSize * scale));
    req.color = {uint8_t(std::lround(of->color.r * 255)), uint8_t(std::lround(of->color.g * 255)),
                 uint8_t(std::lround(of->color.b * 255)), 255};
    req.alignment = static_cast<text::TextAnchor>(int(of->alignment));
    req.box_width = int(std::lround(size.x * scale));
    req.box_height = int(std::lround(size.y * scale));
    req.wrap = of->wrap;
    text::RenderedText out = text::TextService::Get().Render(req);
    tex_ = r.CreateTexture(out.bitmap);
    const Rect rc = transform()->rect();
    const float left = rc.x - float(out.layout.text_box.x) / scale;
    const float top = rc.y + rc.height + float(out.layout.text_box.y) / scale;
    const float h = float(out.bitmap.height) / scale;
    local_ = {left, top - h, float(out.bitmap.width) / scale, h};
  }
  void OnPopulateMesh(VertexHelper& vh) override {
    vh.Clear();
    if (tex_) vh.AddQuad({local_.x, local_.y}, {local_.x + local_.width, local_.y + local_.height}, {1, 1, 1, color.a});
  }

 private:
  TexturePtr tex_;
  Rect local_{};
};

// Labels drawn texel for pixel keep only the pixels their ink covers, and every label, moved by
// fractions, scaled, turned or faded, shows the pixels its whole box's picture showed.
TEST_F(UiTest, LabelsKeepOnlyTheirInkAndDrawTheSamePixels) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  auto* group = GameObject::Create("Group", root)->AddComponent<CanvasGroup>();
  group->transform()->StretchToParent();
  struct Case {
    const char* what;
    float x, y, w, h;
    TextAnchor align;
    std::function<void(RectTransform*, Graphic*)> shape;
    bool ink_only;  // its picture keeps just the ink
  } cases[] = {
      {"centred", 540, 1500, 800, 120, TextAnchor::MiddleCenter, {}, true},
      {"at fractions", 300.5f, 1300.25f, 500, 90, TextAnchor::UpperLeft, {}, true},
      {"right, wrapped", 600, 1000, 420, 260, TextAnchor::LowerRight, {}, true},
      {"faded", 540, 800, 700, 100, TextAnchor::MiddleCenter,
       [](RectTransform*, Graphic* g) { g->color.a = 0.45f; }, true},
      {"in a faded group", 540, 650, 700, 100, TextAnchor::MiddleLeft,
       [&](RectTransform*, Graphic*) { group->alpha = 0.6f; }, true},
      {"scaled", 540, 500, 600, 110, TextAnchor::MiddleCenter,
       [](RectTransform* rt, Graphic*) { rt->localScale = {1.27f, 1.27f, 1}; }, false},
      {"turned", 500, 300, 600, 110, TextAnchor::MiddleCenter,
       [](RectTransform* rt, Graphic*) { rt->localRotationZ = 21; }, false},
      {"at an odd place", 377.3f, 1720.7f, 500, 90, TextAnchor::MiddleCenter, {}, false},
  };
  for (const Case& c : cases) {
    group->alpha = 1;
    Text* label = Box<Text>("Label", group->gameObject(), c.x, c.y, c.w, c.h);
    label->fontSize = 46;
    label->alignment = c.align;
    label->color = {0.95f, 0.9f, 0.2f, 1};
    label->SetText("Level 12 关卡 — ٣ نجوم, and a line that wraps");
    WholeBoxLabel* before = Box<WholeBoxLabel>("Before", group->gameObject(), c.x, c.y, c.w, c.h);
    before->of = label;
    before->color = label->color;
    if (c.shape) {
      c.shape(label->transform(), label);
      c.shape(before->transform(), before);
    }
    before->gameObject()->SetActive(false);
    ASSERT_TRUE(ui->Draw(true));
    const Bitmap now = renderer->ReadPixels();
    ASSERT_TRUE(label->mainTexture()) << c.what;
    const int box_w = int(std::lround(c.w * renderer->Scale()));
    EXPECT_EQ(label->mainTexture()->width() < box_w, c.ink_only) << c.what;
    label->gameObject()->SetActive(false);
    before->gameObject()->SetActive(true);
    ASSERT_TRUE(ui->Draw(true));
    EXPECT_EQ(Differ(now, renderer->ReadPixels()), 0u) << c.what;
    DestroyImmediate(label->gameObject());
    DestroyImmediate(before->gameObject());
  }

  // A label scaled (a popup's opening) keeps its whole box, and once at rest keeps its ink again.
  Text* label = Box<Text>("Popup", root, 540, 960, 800, 120);
  label->fontSize = 50;
  label->alignment = TextAnchor::MiddleCenter;
  label->SetText("Play");
  label->transform()->localScale = {0.6f, 0.6f, 1};
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(label->mainTexture()->width(), 400);
  label->transform()->localScale = {1, 1, 1};
  ASSERT_TRUE(ui->Draw());
  EXPECT_LT(label->mainTexture()->width(), 200);
  const Bitmap by_regions = renderer->ReadPixels();
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(Differ(by_regions, renderer->ReadPixels()), 0u);

  // Moved off the fine grid by a plain write, the same label goes back to its whole box.
  label->transform()->anchoredPosition.x += 0.3f;
  ASSERT_TRUE(ui->Draw());
  EXPECT_EQ(label->mainTexture()->width(), 400);
  const Bitmap moved = renderer->ReadPixels();
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(Differ(moved, renderer->ReadPixels()), 0u);
}

// Pages side by side, one in view: the labels and pictures wholly beside the canvas give back
// their pixels and draw nothing meanwhile (a picture also in view keeps its own); a swipe brings
// them back as they were.
TEST_F(UiTest, PicturesBesideTheCanvasGiveThemBackUntilTheyComeIntoView) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("brelm_ui_beside_" + std::to_string(::getpid()));
  for (const char* name : {"page", "shared"}) {
    Bitmap pic(64, 48);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        uint8_t* p = pic.at(x, y);
        p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = uint8_t(name[0]),
        p[3] = uint8_t(128 + x);
      }
    ASSERT_TRUE(SaveImagePNG(pic, dir / "Assets/Pic" / (std::string(name) + ".png")));
  }
  AssetStore::Get().SetRoot(dir);
  RegisterUiTypes();
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  Image* strip = Box("Content", root, 1080, 960, 2160, 1920);
  strip->color.a = 0;
  auto label = [&](const char* name, float x, float y, float w) {
    Text* t = Box<Text>(name, strip->gameObject(), x, y, w, 120);
    t->fontSize = 48;
    t->alignment = TextAnchor::MiddleCenter;
    t->SetText(std::string(name) + " 关卡 ٣");
    return t;
  };
  Text* shown = label("Shown", 540, 1400, 700);
  Text* beside = label("Beside", 1620, 1000, 700);
  Text* across = label("Across", 1080, 600, 500);  // half in view
  Text* below = label("Below", 540, -200, 700);
  auto picture = [&](const char* name, const char* file, float x, float y) {
    Image* img = Box(name, strip->gameObject(), x, y, 256, 192);
    img->SetSprite(LoadSpriteNow(std::string("Assets/Pic/") + file + ".png"));
    return img;
  };
  Image* page = picture("Page", "page", 1620, 1400);
  Image* shared_beside = picture("SharedBeside", "shared", 1620, 600);
  Image* shared_shown = picture("SharedShown", "shared", 540, 900);
  auto slide = [&](float x) {
    strip->transform()->anchoredPosition.x = 1080 + x;
    ASSERT_TRUE(ui->Draw(true));
  };
  slide(0);
  slide(-1080);
  const Bitmap next_page = renderer->ReadPixels();
  slide(0);
  const Bitmap home = renderer->ReadPixels();
  ASSERT_TRUE(beside->mainTexture() && below->mainTexture());
  const int64_t beside_bytes =
      int64_t(beside->mainTexture()->width()) * beside->mainTexture()->height() * 4;
  const int64_t below_bytes =
      int64_t(below->mainTexture()->width()) * below->mainTexture()->height() * 4;

  ASSERT_TRUE(page->sprite->texture && shared_shown->sprite->texture);
  const int64_t page_bytes = int64_t(64) * 48 * 4;  // the sprite's texture

  EXPECT_EQ(ReleaseOffCanvasPictures(), beside_bytes + below_bytes + page_bytes);
  EXPECT_FALSE(beside->mainTexture());
  EXPECT_FALSE(below->mainTexture());
  EXPECT_FALSE(page->mainTexture());
  EXPECT_TRUE(shown->mainTexture() && across->mainTexture());
  EXPECT_TRUE(shared_beside->mainTexture()) << "its sprite is in view too";
  EXPECT_EQ(ReleaseOffCanvasPictures(), 0);
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_FALSE(beside->mainTexture()) << "made again while still out of view";
  EXPECT_FALSE(page->mainTexture()) << "decoded again while still out of view";
  EXPECT_EQ(Differ(home, renderer->ReadPixels()), 0u);

  // A new text while out of view is drawn once it comes into view; so is a swipe.
  below->SetText("Below again");
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_TRUE(below->mainTexture());
  strip->transform()->anchoredPosition.x = 0;
  ASSERT_TRUE(ui->Draw());
  EXPECT_TRUE(beside->mainTexture() && page->mainTexture());
  EXPECT_EQ(Differ(next_page, renderer->ReadPixels()), 0u);
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(Differ(next_page, renderer->ReadPixels()), 0u);
  AssetStore::Get().Reset();
  std::filesystem::remove_all(dir);
}

// Big scaled pictures under a small change are copied from kept copies of them as SDL scaled
// them: stretched backgrounds, a picture reaching past the output's edges, one cut by a mask, a
// sliced panel and one at fractions of a pixel, each with a pulse over it, again and again.
TEST_F(UiTest, RegionFramesCopyKeptScaledPicturesPixelForPixel) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  auto art = Gradient(96, 96, true);
  Backdrop();
  Image* veil = Box("Veil", root, 540, 960, 1000, 1800);
  veil->SetSprite(Gradient(50, 70, true));
  veil->color = {1, 0.9f, 0.8f, 0.55f};
  Image* spill = Box("Spill", root, 1000, 150, 500, 420);  // past the right and bottom edges
  spill->SetSprite(Gradient(33, 47, true));
  Image* panel = Box("Panel", root, 540, 1300, 900.5f, 500.3f);
  panel->SetSprite(Gradient(40, 40, false));
  panel->type = Image::Type::Sliced;
  Image* window = Box("Window", root, 300, 700, 400, 300);
  window->gameObject()->AddComponent<RectMask2D>();
  Image* masked = Box("Masked", window->gameObject(), 250, 100, 600, 500);  // cut by the mask
  masked->SetSprite(Gradient(70, 60, false));
  Image* odd = Box("Odd", root, 777.3f, 1702.6f, 431.7f, 285.9f);
  odd->SetSprite(Gradient(45, 31, true));
  Image* tile = Box("Tile", root, 540, 960, 90, 90);
  tile->SetSprite(art);
  ASSERT_TRUE(ui->Draw(true));

  const Vec2 spots[] = {{540, 960}, {1040, 40}, {540, 1540}, {170, 1300}, {300, 700}, {420, 580}, {777, 1702}};
  float scale = 1;
  for (int round = 0; round < 3; ++round)
    for (Vec2 at : spots) {
      tile->transform()->anchoredPosition = at;
      ui->Draw();  // the tile's move
      for (int pulse = 0; pulse < 3; ++pulse) {
        scale = scale > 1.05f ? 0.96f : scale + 0.03f;
        tile->transform()->localScale = {scale, scale, 1};
        const uint64_t regions = ui->regionFrames();
        ASSERT_TRUE(ui->Draw());
        ASSERT_GT(ui->regionFrames(), regions) << at.x << "," << at.y;
        const Bitmap by_regions = renderer->ReadPixels();
        ASSERT_TRUE(ui->Draw(true));
        const Bitmap whole = renderer->ReadPixels();
        ASSERT_EQ(by_regions.pixels.size(), whole.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differ += whole.pixels[i] != by_regions.pixels[i];
        EXPECT_EQ(differ, 0u) << "pulse at " << at.x << "," << at.y << ", round " << round;
      }
    }
  // The stretched pictures under the pulses came from their kept copies.
  EXPECT_GE(renderer->ScaledCopyDraws(), 3u * std::size(spots));
  EXPECT_GT(renderer->ScaledCopyBytes(), 0);
}

// Region frames keep only what they need: of a stretched background under a small pulse, the
// part around the pulse; of the scratch picture, the rows down to what the frame draws. A pulse
// far down then deepens the scratch, which a whole frame lets go, and all give a whole frame's
// pixels.
TEST_F(UiTest, RegionFramesKeepOnlyThePartsTheyNeed) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  Image* tile = Box("Tile", root, 300, 1800, 60, 60);
  tile->SetSprite(Gradient(32, 32, true));
  Image* turned = Box("Turned", root, 700, 1500, 120, 400);  // drawn whole, reaching far lower
  turned->SetSprite(Gradient(40, 30, true));
  turned->transform()->localRotationZ = 12;
  ASSERT_TRUE(ui->Draw(true));
  const int64_t whole = 540 * 960 * 4;
  auto pulse = [&](const char* where) {
    for (float scale : {1.05f, 0.97f, 1.02f}) {
      tile->transform()->localScale = {scale, scale, 1};
      const uint64_t regions = ui->regionFrames();
      ASSERT_TRUE(ui->Draw()) << where;
      ASSERT_GT(ui->regionFrames(), regions) << where;
      const Bitmap by_regions = renderer->ReadPixels();
      ASSERT_TRUE(ui->Draw(true));
      EXPECT_EQ(Differ(by_regions, renderer->ReadPixels()), 0u) << where << " at " << scale;
    }
  };
  pulse("near the top");
  EXPECT_GT(renderer->ScaledCopyDraws(), 0u);
  EXPECT_GT(renderer->ScaledCopyBytes(), 0);
  EXPECT_LT(renderer->ScaledCopyBytes(), whole / 8) << "the part around the pulse only";
  EXPECT_GT(renderer->RegionScratchBytes(), 0);
  EXPECT_LT(renderer->RegionScratchBytes(), whole / 4);
  tile->transform()->anchoredPosition = {700, 1660};  // on the turned picture's top
  ASSERT_TRUE(ui->Draw());
  pulse("under a turned picture");
  tile->transform()->anchoredPosition = {500, 200};
  ASSERT_TRUE(ui->Draw());
  pulse("near the bottom");
  tile->transform()->localScale = {1.1f, 1.1f, 1};
  const uint64_t regions = ui->regionFrames();
  ASSERT_TRUE(ui->Draw());
  ASSERT_GT(ui->regionFrames(), regions);
  EXPECT_GT(renderer->RegionScratchBytes(), whole / 2);
  // A whole frame lets a scratch that deep go (the pulses above made it again each time).
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(renderer->RegionScratchBytes(), 0);
}

size_t Differ(const Bitmap& a, const Bitmap& b) {
  if (a.pixels.size() != b.pixels.size()) return size_t(-1);
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// A picture pulsing in the middle of a stack: its region frames start from the kept pixels of
// what lies beneath it, drawing only what lies above, until something beneath changes. Each
// frame gives a whole frame's pixels, through changes beneath, above and of the stack's order.
TEST_F(UiTest, APulseInAStackRedrawsOnlyWhatLiesAboveIt) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  std::vector<Image*> below;
  for (int i = 0; i < 4; ++i) {
    Image* t = Box("Below", root, 480.5f + 30 * i, 900.3f + 17 * i, 150, 160);
    t->SetSprite(Gradient(96, 96, true));
    t->color = {1, 1 - 0.1f * i, 1, 0.9f};
    below.push_back(t);
  }
  Image* pulse = Box("Pulse", root, 540, 960, 110, 110);
  pulse->SetSprite(Gradient(128, 128, true));
  Image* above = Box("Above", root, 600, 1010, 120, 120);
  above->SetSprite(Gradient(70, 70, true));
  above->color = {1, 1, 1, 0.7f};
  ASSERT_TRUE(ui->Draw(true));

  struct Step {
    const char* what;
    std::function<void()> apply;
  } steps[] = {
      {"below changes", [&] { below[1]->color = {0.6f, 1, 1, 0.9f}; }},
      {"above changes", [&] { above->color = {1, 0.8f, 1, 0.7f}; }},
      {"one below goes", [&] { below[2]->gameObject()->SetActive(false); }},
      {"it comes back", [&] { below[2]->gameObject()->SetActive(true); }},
      {"above moves", [&] { above->transform()->anchoredPosition.x -= 15; }},
      {"the pulse goes on top", [&] { pulse->gameObject()->SetAsLastSibling(); }},
  };
  float scale = 1;
  int frame = 0;
  auto pulse_frames = [&](const char* what) {
    for (int i = 0; i < 8; ++i, ++frame) {
      scale = scale >= 1.12f ? 0.94f : scale + 0.045f;
      pulse->transform()->localScale = {scale, scale, 1};
      ASSERT_TRUE(ui->Draw()) << what << ", frame " << frame;
      const Bitmap by_regions = renderer->ReadPixels();
      ASSERT_TRUE(ui->Draw(true));
      EXPECT_EQ(Differ(by_regions, renderer->ReadPixels()), 0u) << what << ", frame " << frame;
    }
  };
  pulse_frames("pulsing");
  const uint64_t restores = ui->underRestores();
  EXPECT_GT(restores, 4u) << "the pulse's frames start from the kept pixels beneath it";
  EXPECT_GT(renderer->KeptRegionBytes(), 0);
  for (const Step& s : steps) {
    s.apply();
    pulse_frames(s.what);
  }
  EXPECT_GT(ui->underRestores(), restores + 20);
}

// Pulses side by side, their regions apart but near enough that the margins kept around them
// overlap: each keeps the pixels beneath it, frame after frame, instead of pushing out its
// neighbour's.
TEST_F(UiTest, PulsesSideBySideEachKeepThePixelsBeneathThem) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  std::vector<Image*> pulses;
  for (int i = 0; i < 3; ++i) {
    const float x = 380 + 162 * i, y = 900 + 66 * (i % 2);
    Image* under = Box("Under", root, x, y, 140, 150);
    under->SetSprite(Gradient(96, 96, true));
    under->color = {1, 1, 1, 0.9f};
    Image* p = Box("Pulse", root, x, y, 110, 110);
    p->SetSprite(Gradient(128, 128, true));
    pulses.push_back(p);
  }
  ASSERT_TRUE(ui->Draw(true));
  float scale = 1;
  uint64_t restores = 0;
  for (int frame = 0; frame < 24; ++frame) {
    if (frame == 4) restores = ui->underRestores();
    scale = scale >= 1.12f ? 0.94f : scale + 0.045f;
    for (Image* p : pulses) p->transform()->localScale = {scale, scale, 1};
    ASSERT_TRUE(ui->Draw()) << "frame " << frame;
    const Bitmap by_regions = renderer->ReadPixels();
    ASSERT_TRUE(ui->Draw(true));
    EXPECT_EQ(Differ(by_regions, renderer->ReadPixels()), 0u) << "frame " << frame;
  }
  // Once each has its picture, every pulse's region starts from it in every frame.
  EXPECT_EQ(ui->underRestores() - restores, 3u * 20u);
}

// A move or scale that puts no edge on another whole pixel draws nothing; one that does draws
// its region; and every frame is a whole frame's, pixel for pixel.
TEST_F(UiTest, ChangesBelowAPixelStepDrawNothing) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  Backdrop();
  // 60 x 60 output pixels from (120.25, 579.75): every edge between two whole pixels.
  Image* tile = Box("Tile", root, 300.5f, 700.5f, 120, 120);
  tile->SetSprite(Gradient(96, 96, true));
  Image* turned = Box("Turned", root, 800, 500, 150, 90);
  turned->SetSprite(Gradient(96, 96, true));
  turned->transform()->localRotationZ = 17;
  ASSERT_TRUE(ui->Draw(true));
  struct Case {
    const char* what;
    std::function<void()> apply;
    bool drawn;
  } cases[] = {
      {"a fifth of a pixel right", [&] { tile->transform()->anchoredPosition.x += 0.4f; }, false},
      {"on to the next pixel", [&] { tile->transform()->anchoredPosition.x += 1.8f; }, true},
      {"a hair bigger", [&] { tile->transform()->localScale = {1.004f, 1.004f, 1}; }, false},
      {"a pixel bigger", [&] { tile->transform()->localScale = {1.04f, 1.04f, 1}; }, true},
      {"a turned picture a hair on", [&] { turned->transform()->anchoredPosition.x += 0.1f; }, true},
      {"a hair of colour", [&] { tile->color = {1, 1, 1, 0.999f}; }, true},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(ui->Draw(), c.drawn) << c.what;
    const Bitmap now = renderer->ReadPixels();
    ASSERT_TRUE(ui->Draw(true));
    EXPECT_EQ(Differ(now, renderer->ReadPixels()), 0u) << c.what;
  }
}

// A picture that fills the whole screen with full alpha hides what lies beneath it (a loading
// screen over the home screen being built): that is not drawn, and its changes draw nothing,
// while the frames keep the pixels of a frame that drew everything.
TEST_F(UiTest, AnOpaqueScreenHidesWhatLiesBeneath) {
  auto renderer = CreateRenderer(RendererKind::Software, 540, 960);
  ASSERT_TRUE(renderer);
  auto ui = std::make_unique<UiRenderer>(*renderer);
  GameObject* home = GameObject::Create("Home", root);
  home->transform()->StretchToParent();
  Image* tile = Box("Tile", home, 301.3f, 700.7f, 120, 120);
  tile->SetSprite(Gradient(96, 96, true));
  Image* turned = Box("Turned", home, 800, 500, 150, 90);
  turned->SetSprite(Gradient(40, 40, false));
  turned->transform()->localRotationZ = 17;
  Text* label = Box<Text>("Label", home, 540, 1100, 600, 90);
  label->fontSize = 48;
  label->SetText("Level 12");
  auto cover_art = Gradient(64, 128, false);
  cover_art->opaque = true;
  Image* cover = Box("Cover", root, 540, 960, 1080, 1920);
  cover->SetSprite(cover_art);
  Image* bar = Box("Bar", root, 540, 300, 700, 40);
  bar->SetSprite(Gradient(40, 40, false));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.2f;

  // The same screen with nothing trusted to cover: everything is drawn.
  auto everything = [&] {
    cover_art->opaque = false;
    EXPECT_TRUE(ui->Draw(true));
    Bitmap b = renderer->ReadPixels();
    cover_art->opaque = true;
    EXPECT_TRUE(ui->Draw(true));
    return b;
  };
  ASSERT_TRUE(ui->Draw(true));
  EXPECT_EQ(Differ(renderer->ReadPixels(), everything()), 0u) << "first frame";

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool draws;
  } changes[] = {
      {"beneath: move", [&] { tile->transform()->anchoredPosition.x += 40; }, false},
      {"beneath: new text", [&] { label->SetText("Level 13"); }, false},
      {"beneath: a new picture", [&] { Box("New", home, 200, 200, 80, 80)->color = {1, 0, 0, 1}; }, false},
      {"beneath: hide", [&] { turned->gameObject()->SetActive(false); }, false},
      {"beneath: brought to front", [&] { tile->gameObject()->SetAsLastSibling(); }, false},
      {"above: the bar fills", [&] { bar->fillAmount = 0.6f; }, true},
      {"above: the bar moves", [&] { bar->transform()->anchoredPosition.y += 25; }, true},
      {"out from beneath", [&] { tile->gameObject()->SetParent(root, false); }, true},
      {"back beneath", [&] { tile->gameObject()->SetParent(home, false); tile->gameObject()->SetAsFirstSibling(); }, true},
      {"the cover fades", [&] { cover->color.a = 0.9f; }, true},
      {"beneath a faded cover", [&] { label->SetText("Level 14"); }, true},
      {"the cover is whole again", [&] { cover->color.a = 1; }, true},
      {"the cover is sliced", [&] { cover->type = Image::Type::Sliced; }, true},
      {"beneath a sliced cover", [&] { label->SetText("Level 15"); }, true},
      {"the cover is plain again", [&] { cover->type = Image::Type::Simple; }, true},
      {"the cover leaves a line free", [&] { cover->transform()->sizeDelta.y = 1916; }, true},
      {"beneath a short cover", [&] { tile->transform()->anchoredPosition.x -= 40; }, true},
      {"the cover is tilted", [&] {
         cover->transform()->sizeDelta.y = 1920;
         cover->transform()->localRotationZ = 0.5f;
       }, true},
      {"beneath a tilted cover", [&] { label->SetText("Level 16"); }, true},
      {"the cover stands straight", [&] { cover->transform()->localRotationZ = 0; }, true},
      {"beneath again: recolour", [&] { tile->color = {0.5f, 1, 0.5f, 1}; }, false},
      {"the cover goes", [&] { cover->gameObject()->SetActive(false); }, true},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(ui->Draw(), c.draws) << c.what;
    const Bitmap drawn = renderer->ReadPixels();
    EXPECT_EQ(Differ(drawn, everything()), 0u) << c.what;
  }
}

// A decoded picture knows whether every pixel has full alpha; one decoded ahead on a worker
// thread loads as the same sprite, and a broken one still fails its load.
TEST_F(UiTest, DecodedPicturesKnowWhetherTheyAreOpaqueAndMayBeDecodedAhead) {
  RegisterUiTypes();
  const auto dir = std::filesystem::temp_directory_path() / ("brelm_opaque_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Assets");
  Bitmap solid(8, 8);
  for (size_t i = 0; i < solid.pixels.size(); ++i) solid.pixels[i] = i % 4 == 3 ? 255 : uint8_t(i);
  Bitmap holed = solid;
  holed.at(5, 6)[3] = 254;
  ASSERT_TRUE(SaveImagePNG(solid, dir / "Assets/solid.png"));
  ASSERT_TRUE(SaveImagePNG(holed, dir / "Assets/holed.png"));
  AssetStore::Get().SetRoot(dir);
  auto a = LoadSpriteNow("Assets/solid.png"), b = LoadSpriteNow("Assets/holed.png");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->opaque);
  EXPECT_FALSE(b->opaque);

  AssetStore::Get().Reset();
  AssetStore::Get().SetRoot(dir);
  {
    std::ofstream broken(dir / "Assets/broken.png", std::ios::binary);
    broken << "\x89PNG\r\n\x1a\n not really";
  }
  for (const char* address : {"Assets/solid.png", "Assets/holed.png", "Assets/broken.png",
                              "Assets/../Assets/solid.png", "solid.png", "Assets/none.png"})
    PrefetchSprite(address);
  PrefetchSprite("Assets/solid.png");  // already on its way: not decoded twice
  auto a2 = LoadSpriteNow("Assets/solid.png"), b2 = LoadSpriteNow("Assets/holed.png");
  ASSERT_TRUE(a2 && b2);
  EXPECT_TRUE(a2->opaque);
  EXPECT_FALSE(b2->opaque);
  ASSERT_TRUE(a2->pixels && b2->pixels);
  EXPECT_EQ(a2->pixels->pixels, solid.pixels);
  EXPECT_EQ(b2->pixels->pixels, holed.pixels);
  EXPECT_EQ(LoadSpriteNow("Assets/broken.png"), nullptr);
  EXPECT_EQ(LoadSpriteNow("Assets/none.png"), nullptr);
  AssetStore::Get().Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brelm::engine
